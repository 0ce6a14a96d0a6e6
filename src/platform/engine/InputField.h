#pragma once
// The UI text input as state: the text the player has typed (tests set it),
// at most characterLimit characters when that is above 0, and the notice
// raised with the text when editing ends (a test raises it as typing would).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/UIEvent.h"

namespace engine {

class InputField final : public CopyableComponent<InputField> {
public:
    std::string text;
    int characterLimit = 0;
    UIEvent<std::string> onEndEdit;
};

}  // namespace engine
