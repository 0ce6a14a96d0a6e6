#pragma once
// A particle system as plain state: particles are emitted with a lifetime and
// age by game time in the system's update; nothing is drawn. Tests emit,
// step frames and read what is alive.
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class ParticleSystem final : public CopyableComponent<ParticleSystem> {
public:
    // Adds `count` particles that live `lifetime` game seconds (none for a
    // count or lifetime of 0 or less).
    void Emit(int count, float lifetime);
    // Removes every particle at once.
    void Clear() { lifetimes_.clear(); }
    int particleCount() const { return static_cast<int>(lifetimes_.size()); }
    // Whether this system has a live particle, or (withChildren) any particle
    // system on this object's descendants, active or not, has one.
    bool HasLiveParticles(bool withChildren = true) const;

protected:
    void OnUpdate() override;

private:
    std::vector<float> lifetimes_;
};

}  // namespace engine
