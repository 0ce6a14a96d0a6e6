#pragma once
// The UI text input as state: its text, and the notice raised with the text
// when editing ends (a test raises it as typing would).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/UIEvent.h"

namespace engine {

class InputField final : public CopyableComponent<InputField> {
public:
    std::string text;
    UIEvent<std::string> onEndEdit;
};

}  // namespace engine
