#pragma once
// The UI text: a string shown in a font size and a colour, laid out in its
// rectangle.
//
// Layout (as the window draws it): the text is wrapped into lines no wider
// than its rectangle, breaking only between words (a line break in the text
// always starts a line; a word wider than the rectangle stands on a line of
// its own, whole); each line is placed by the horizontal part of `alignment`,
// the block of lines by its vertical part. With `resizeTextForBestFit` the
// size is the largest from `resizeTextMaxSize` down to `resizeTextMinSize`
// at which the lines fit the rectangle (the smallest when none does), and
// `fontSize` is not used.
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public CopyableComponent<Text> {
public:
    std::string text;
    int fontSize = 14;
    Color color{50.0f / 255, 50.0f / 255, 50.0f / 255, 1};
    // Centred unless stated: most of the game's texts are labels of buttons and badges.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
};

}  // namespace engine
