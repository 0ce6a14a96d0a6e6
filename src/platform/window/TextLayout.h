#pragma once
// How the window lays a UI text out in its rectangle: the lines, their size
// and where each stands, as Text.h describes (wrapped between words within
// the box, aligned, best fit between the sizes where set).
//
// Sizes are canvas units times the canvas's scale, rounded to whole pixels;
// a line's rectangle is where its letters are drawn (SDL pixels, top-left
// origin), on whole pixels so letters stay sharp. Layouts are kept while
// they are asked for: EndFrame forgets those not asked for since the
// previous EndFrame, so a text that stays as it is is measured once.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Text.h"
#include "platform/window/ArtLibrary.h"

namespace engine::window {

struct TextLayout {
    struct Line {
        std::string text;
        SDL_FRect rect;
    };
    int pixelSize = 0;   // the letters' size in pixels
    float size = 0;      // the same in canvas units (the best fit's choice, else the font size)
    int lineHeight = 0;  // pixels from one line to the next
    std::vector<Line> lines;
    // Every line within the box's width and the lines within its height.
    bool fits = true;
};

class TextLayouts {
public:
    explicit TextLayouts(ArtLibrary& art) : art_(&art) {}

    // The text laid out in the box (SDL pixels) of a canvas of `scale` pixels a unit.
    TextLayout LayOut(const Text& text, const SDL_FRect& box, float scale);
    void EndFrame();

private:
    struct Kept {
        TextLayout layout;  // lines placed from the box's corner
        bool used = true;
    };
    // text, sizes in pixels (best fit: min and max; else the size twice), box size, alignment
    using Key = std::tuple<std::string, int, int, int, int, int>;
    TextLayout Make(const Text& text, float boxW, float boxH, float scale);
    // The lines of the text at the pixel size, wrapped at the width; false when they overflow the box.
    bool Wrap(const std::string& text, int pixelSize, float boxW, float boxH, std::vector<TextLayout::Line>& lines);

    ArtLibrary* art_;
    std::map<Key, Kept> kept_;
};

}  // namespace engine::window
