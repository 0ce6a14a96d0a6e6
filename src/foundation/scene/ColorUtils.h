#pragma once
// Colours as hexadecimal text ("RRGGBB" or "RRGGBBAA", upper case) and back.
#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/engine/Texture.h"

namespace Zintar {

class ColorUtils {
public:
    // Red, green and blue as two upper-case hex digits each, then alpha when asked.
    static std::string ColorToHex(engine::Color32 color, bool alpha);
    // Characters 0-1, 2-3, 4-5 are red, green and blue, and 6-7 alpha when
    // the text is longer than six (else alpha is 255); digits in either case,
    // no "#". Throws std::out_of_range for text shorter than six characters
    // (or of seven) and engine::FormatException for a pair that is not hexadecimal.
    static engine::Color HexToColor(std::string_view hex);
    // Every pixel set to the colour (not uploaded). Throws std::invalid_argument for nullptr.
    static void SetTextureColor(engine::Texture2D* texture, engine::Color color);
};

class ColorExtensions {
public:
    // The colour in 8-bit channels (each clamped to [0, 1], times 255,
    // truncated), as ColorUtils.ColorToHex.
    static std::string ToHex(engine::Color color, bool alpha);
};

}  // namespace Zintar
