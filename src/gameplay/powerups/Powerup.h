#pragma once
// A power-up: a pickup of one kind that, once taken, stays active for
// `duration` seconds. The manager keeps inactive copies of the scene's
// templates and only ever places, activates and hides those copies.
// A template names its parts by child path ("bodyR": "body"); an unset part
// is the renderer of that child, found when the component is created.
#include <memory>
#include <string>

#include "gameplay/pickups/Pickup.h"
#include "gameplay/powerups/PowerupConfigData.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

namespace Zintar {

class Powerup final : public engine::CopyableComponent<Powerup, Pickup> {
public:
    using Type = Zintar::PowerupConfigData::Type;

    Type powerType = Type::NONE;
    // Seconds active once taken; set at the level's start.
    float duration = 7.0f;
    // Weight in the random choice of the next power-up.
    float weight = 0.0f;
    // Switched off and on while the lying power-up blinks.
    engine::Ref<engine::Renderer> bodyR;
    engine::Ref<engine::Renderer> shadowR;
    // Its object is shown while the power-up lies on a seat, toggled while it blinks.
    engine::Ref<engine::Renderer> glitter;
    std::string bodyPath, shadowPath, glitterPath;

    void RemapReferences(const engine::CloneMap& map) override;

    // A shared handle for the power-up signals; it does not own the component.
    std::shared_ptr<Powerup> handle() { return std::shared_ptr<Powerup>(std::shared_ptr<void>(), this); }

protected:
    void OnCreate() override;
};

}  // namespace Zintar
