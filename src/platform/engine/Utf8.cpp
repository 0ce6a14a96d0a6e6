/*
 * Converts between UTF-8 bytes and code points. Decode repeats DecodeFirst over the remaining
 * text, and the `bytes` views in the results point into the caller's text, which must outlive
 * them. Append goes the other way, one code point at a time.
 */
#include "platform/engine/Utf8.h"

namespace engine::Utf8 {

CodePoint DecodeFirst(std::string_view text) {
    const CodePoint invalid{0, false, text.substr(0, 1)};
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;  // the smallest value its length may carry; below is overlong
    if (lead < 0x80) {
        return {lead, true, text.substr(0, 1)};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return invalid;
    }
    // The sequence is cut off by the end of the text; checked first so that the loop stays within
    // the view.
    if (length > text.size()) return invalid;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return invalid;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return invalid;
    return {value, true, text.substr(0, length)};
}

std::vector<CodePoint> Decode(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    while (!text.empty()) {
        out.push_back(DecodeFirst(text));
        // Valid or not, a result covers at least one byte, so the loop always ends.
        text.remove_prefix(out.back().bytes.size());
    }
    return out;
}

// Does not check `c`. The lead byte carries the length and the high bits: U+00E9 becomes C3 A9.
void Append(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace engine::Utf8
