#pragma once
// A particle system as plain state: particles are emitted with a lifetime and
// age by game time in the system's update; nothing is drawn. Tests emit,
// step frames and read what is alive.
//
// Playing: Play() starts a run of `duration` game seconds (endless with
// `loop`) during which the system emits `emission.rateOverTime` particles a
// second while `emission.enabled`, each living `startLifetime`. isPlaying holds
// from Play until the run has stopped emitting (its end, or Stop) and its last
// particle is gone; isStopped is its opposite. Stop(StopEmittingAndClear)
// also removes the particles. Emit() adds particles whether or not the
// system plays. With withChildren, Play and Stop also act on the particle
// systems of the object's descendants. playOnAwake plays at creation.
// The update runs only while the component is enabled on an active object.
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem final : public CopyableComponent<ParticleSystem> {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 0;
    };

    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    float startLifetime = 1;
    EmissionModule emission;

    // Adds `count` particles that live `lifetime` game seconds (none for a
    // count or lifetime of 0 or less).
    void Emit(int count, float lifetime);
    // Adds `count` particles of `startLifetime`.
    void Emit(int count) { Emit(count, startLifetime); }
    // Removes every particle at once.
    void Clear() { lifetimes_.clear(); }
    int particleCount() const { return static_cast<int>(lifetimes_.size()); }
    // Whether this system has a live particle, or (withChildren) any particle
    // system on this object's descendants, active or not, has one.
    bool HasLiveParticles(bool withChildren = true) const;

    // Restarts the run unless one is emitting already.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing, or with live particles (withChildren: here or below).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current run.
    float time() const { return time_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    template <class F>
    void ForSystems(bool withChildren, F&& f);

    std::vector<float> lifetimes_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
};

}  // namespace engine
