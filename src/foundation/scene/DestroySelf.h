#pragma once
// Lets an animation event or a button destroy the object it sits on:
// "KillPopup" is callable by name.
#include "platform/engine/Component.h"

namespace Zintar {

class DestroySelf : public engine::CopyableComponent<DestroySelf> {
public:
    // Destroys this component's object at the end of the frame.
    void KillPopup();
    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
