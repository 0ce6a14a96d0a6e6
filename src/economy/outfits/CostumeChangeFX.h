#pragma once
// The one-shot effect shown when the hero puts a costume on or takes it off:
// it removes its own scene object once its particles have all died.
#include "platform/engine/Component.h"
#include "platform/engine/ParticleSystem.h"

namespace Zintar {

class CostumeChangeFX final : public engine::CopyableComponent<CostumeChangeFX> {
protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::ParticleSystem> particles_;
};

}  // namespace Zintar
