/*
 * Screens text for encoding and nesting before nlohmann's parser reads it, and turns each refusal
 * into a short message. Parse calls TryParse, which calls Check, which runs FirstInvalidUtf8 and
 * then TooDeepAt; the parser runs only when both find nothing. Reasons travel back through the
 * optional error pointer, and Parse alone turns them into an exception. No state is kept between
 * calls.
 */
#include "platform/engine/OutsideJson.h"

#include <algorithm>

namespace engine {

namespace {

// The offset of the first bracket that opens level MaxDepth + 1, or none.
// Only brackets outside strings count; the text is UTF-8 already.
std::optional<std::size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                // A backslash hides exactly one character, so in "a\\" the second backslash is
                // spent here and the quote after it closes the string.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With MaxDepth 256, the 256th nested bracket passes and the 257th returns its
                // offset.
                if (++depth > OutsideJson::MaxDepth) return i;
                break;
            case ']':
            case '}':
                // Stray closers must not push the depth below zero, or they would buy extra levels
                // for later openers.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> OutsideJson::FirstInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // overlong
            if (b == 0xED) high = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;   // overlong
            if (b == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            // A continuation byte without a lead, C0 and C1 (overlong only), or F5 and above.
            return i;
        }
        // Must come before the reads below: for a text of 2 bytes ending in C3, i is 1 and 1 + 2 >
        // 2, so the cut-off lead byte is reported.
        if (i + length > size) return i;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return i;
        i += length;
    }
    return std::nullopt;
}

std::string OutsideJson::Excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    const std::size_t take = std::min(text.size(), limit);
    for (std::size_t i = 0; i < take; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Works byte by byte, so a two-byte character becomes two question marks and a line break
        // cannot split a log line.
        out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    if (text.size() > take) out += "...";
    return out;
}

bool OutsideJson::Check(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (auto bad = FirstInvalidUtf8(text)) return fail("the text is not UTF-8 (byte " + std::to_string(*bad) + ")");
    if (auto deep = TooDeepAt(text))
        return fail("the text nests deeper than " + std::to_string(MaxDepth) + " levels (byte " +
                    std::to_string(*deep) + ")");
    return true;
}

std::optional<nlohmann::json> OutsideJson::TryParse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Check has already filled *error.
    if (!Check(text, error)) return std::nullopt;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann quotes the token it last read, which may be most of the text.
        return fail("the text is not valid JSON (byte " + std::to_string(e.byte) + "): " + Excerpt(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // Errors without a byte offset, such as a number too large for a double; parse_error
        // derives from this type, so its handler has to stand first.
        return fail("the text is not valid JSON: " + Excerpt(e.what()));
    }
}

nlohmann::json OutsideJson::Parse(std::string_view text) {
    std::string error;
    auto document = TryParse(text, &error);
    if (!document) throw OutsideJsonError(error);
    // Returning *document without the move would copy the whole tree.
    return std::move(*document);
}

std::string OutsideJson::Dump(const nlohmann::json& document, int indent) {
    // The default strict handler would throw on bad UTF-8; the false keeps non-ASCII characters
    // unescaped.
    return document.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
