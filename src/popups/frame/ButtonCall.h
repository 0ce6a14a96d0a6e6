#pragma once
// Scene data's way to bind a popup's button: on the button's object it
// names a method, and when created it binds the button's click to that
// method of the nearest component above (the object itself first) whose
// message table has it. A name that nothing above answers is logged.
#include <string>

#include "platform/engine/Component.h"

namespace Zintar {

class ButtonCall final : public engine::CopyableComponent<ButtonCall> {
public:
    std::string method;

    ButtonCall() = default;
    ButtonCall(const ButtonCall& other) : CopyableComponent(other), method(other.method), bound_(other.bound_) {}

    // "ButtonCall" with the setting "method".
    static void RegisterComponentType();

protected:
    void OnCreate() override;

private:
    bool bound_ = false;
};

}  // namespace Zintar
