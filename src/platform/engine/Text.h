#pragma once
// The UI text: a string shown in a font size and a colour.
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace engine {

class Text final : public CopyableComponent<Text> {
public:
    std::string text;
    int fontSize = 14;
    Color color{50.0f / 255, 50.0f / 255, 50.0f / 255, 1};
};

}  // namespace engine
