/*
 * Breaks a text into lines by measured width, picks its size and places the lines in a box. LayOut
 * looks the text up in kept_ and calls Make on a miss; Make runs Wrap for each size it tries and
 * once more for the final lines. Kept lines are relative to the box's corner, and LayOut shifts a
 * copy to the box's place. EndFrame has to run between frames, or kept_ grows with every new text,
 * size or box.
 */
#include "platform/window/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

namespace {

// At least 1, so a tiny scale never asks for letters of size 0.
int Pixels(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

// Which part of the box a line and the block of lines take: 0 start, 1 middle, 2 end.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
// Relies on the enum counting row by row, three to a row: value 5 gives row 1 and column 2.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

// Greedy: a word joins the line while the result still measures within the width. Runs of spaces
// shrink to one, and those at a paragraph's ends vanish. An empty text or paragraph still yields
// one empty line, so blank lines keep their height.
bool TextLayouts::Wrap(const std::string& text, int pixelSize, float boxW, float boxH,
                       std::vector<TextLayout::Line>& lines) {
    lines.clear();
    bool fits = true;
    auto close = [&](std::string line) {
        const int width = art_->TextWidth(line, pixelSize);
        if (width > boxW + 0.5f) fits = false;
        lines.push_back({std::move(line), {0, 0, static_cast<float>(width), 0}});
    };
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            const std::size_t wordStart = paragraph.find_first_not_of(' ', at);
            if (wordStart == std::string::npos) break;
            const std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
            const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
            at = wordEnd;
            // Taken unmeasured: a word wider than the box stays whole on its own line, and close
            // then clears fits.
            if (line.empty()) {
                line = word;
                continue;
            }
            const std::string longer = line + " " + word;
            if (art_->TextWidth(longer, pixelSize) <= boxW + 0.5f) {
                line = longer;
            } else {
                close(std::move(line));
                line = word;
            }
        }
        close(std::move(line));
        if (end >= text.size()) break;
        start = end + 1;
    }
    const int lineHeight = art_->LineHeight(pixelSize);
    if (static_cast<float>(lineHeight) * static_cast<float>(lines.size()) > boxH + 0.5f) fits = false;
    return fits;
}

TextLayout TextLayouts::Make(const Text& text, float boxW, float boxH, float scale) {
    TextLayout layout;
    std::vector<TextLayout::Line> lines;
    if (text.resizeTextForBestFit) {
        // The largest size that fits: fitting is taken to shrink with the size, so halve the range.
        int low = text.resizeTextMinSize, high = std::max(text.resizeTextMaxSize, low);
        // Stands when no size fits.
        layout.size = static_cast<float>(low);
        // With sizes 10 to 20 where 16 is the largest that fits, it tries 15 (fits), 18 (not), 16
        // (fits), 17 (not) and keeps 16.
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            if (Wrap(text.text, Pixels(static_cast<float>(mid), scale), boxW, boxH, lines)) {
                layout.size = static_cast<float>(mid);
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    } else {
        layout.size = static_cast<float>(text.fontSize);
    }
    layout.pixelSize = Pixels(layout.size, scale);
    // Wraps again because the search may have ended on a size that did not fit.
    layout.fits = Wrap(text.text, layout.pixelSize, boxW, boxH, layout.lines);
    layout.lineHeight = art_->LineHeight(layout.pixelSize);
    const float blockH = static_cast<float>(layout.lineHeight) * static_cast<float>(layout.lines.size());
    const int row = Row(text.alignment), column = Column(text.alignment);
    // Negative when the lines are taller than the box: 60 in 40, centred, starts at -10 and spills
    // equally above and below.
    const float top = row == 0 ? 0 : row == 1 ? (boxH - blockH) / 2 : boxH - blockH;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        SDL_FRect& r = layout.lines[i].rect;
        const float left = column == 0 ? 0 : column == 1 ? (boxW - r.w) / 2 : boxW - r.w;
        r = {std::round(left), std::round(top) + static_cast<float>(i) * static_cast<float>(layout.lineHeight), r.w,
             static_cast<float>(layout.lineHeight)};
    }
    return layout;
}

TextLayout TextLayouts::LayOut(const Text& text, const SDL_FRect& box, float scale) {
    const int first = text.resizeTextForBestFit ? Pixels(static_cast<float>(text.resizeTextMinSize), scale)
                                                : Pixels(static_cast<float>(text.fontSize), scale);
    const int last = text.resizeTextForBestFit ? Pixels(static_cast<float>(text.resizeTextMaxSize), scale) : first;
    // The minus sign keeps best fit apart from a fixed size with the same numbers. The box's
    // position is left out, so a moving text reuses its layout.
    const Key key{text.text, text.resizeTextForBestFit ? -first : first, last, static_cast<int>(std::lround(box.w)),
                  static_cast<int>(std::lround(box.h)), static_cast<int>(text.alignment)};
    auto it = kept_.find(key);
    // Made from the rounded box, as in the key, so boxes sharing a key get the same layout.
    if (it == kept_.end())
        it = kept_.emplace(key, Kept{Make(text, std::round(box.w), std::round(box.h), scale), true}).first;
    it->second.used = true;
    TextLayout placed = it->second.layout;
    const float x = std::round(box.x), y = std::round(box.y);
    for (auto& line : placed.lines) line.rect.x += x, line.rect.y += y;
    return placed;
}

void TextLayouts::EndFrame() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (!it->second.used) {
            it = kept_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine::window
