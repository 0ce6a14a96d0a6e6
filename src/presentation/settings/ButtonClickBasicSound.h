#pragma once
// A click hook for buttons with a clip set in the scene; it plays no sound.
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace Zintar {

class ButtonClickBasicSound final : public engine::CopyableComponent<ButtonClickBasicSound> {
public:
    std::shared_ptr<const engine::AudioClip> sound;

protected:
    void OnCreate() override;
};

}  // namespace Zintar
