#pragma once
// A click hook for buttons, as a view of the main context; it plays no sound.
#include "platform/engine/Component.h"
#include "platform/ioc/View.h"

namespace Zintar {

class ButtonClickSound final : public engine::CopyableComponent<ButtonClickSound>, public ioc::View {
public:
    ButtonClickSound() = default;
    // A copy is a new view, not joined.
    ButtonClickSound(const ButtonClickSound& other) : CopyableComponent(other), ioc::View() {}

protected:
    void OnCreate() override;
};

}  // namespace Zintar
