#pragma once
// The UI text input: the text the player has typed (tests set it), at most
// characterLimit characters when that is above 0.
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class InputField final : public CopyableComponent<InputField> {
public:
    std::string text;
    int characterLimit = 0;
};

}  // namespace engine
