/*
 * Converts UTF-8 text to bytes in one of three encodings. GetBytes decodes the text into code
 * points, puts the replacement character in place of invalid ones, and appends each in the form
 * its kind asks for. Each accessor returns the same object on every call, so callers can keep its
 * address.
 */
#include "foundation/util/Encoding.h"

#include "platform/engine/Utf8.h"

namespace Zintar {

namespace {

constexpr char32_t Replacement = 0xFFFD;

void PutUtf8(char32_t c, std::vector<std::uint8_t>& out) {
    std::string bytes;
    engine::Utf8::Append(c, bytes);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutUtf16(char32_t c, std::vector<std::uint8_t>& out) {
    // Low byte first, which makes the output little-endian.
    auto unit = [&out](char32_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>((u >> 8) & 0xFF));
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        // Code points from 0x10000 up need a surrogate pair: U+1F600 leaves 0xF600, whose upper
        // bits give 0xD83D and lower ten bits 0xDE00.
        const char32_t v = c - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    }
}

}  // namespace

const Encoding& Encoding::ASCII() {
    static const Encoding encoding(Kind::ASCII);
    return encoding;
}
const Encoding& Encoding::UTF8() {
    static const Encoding encoding(Kind::UTF8);
    return encoding;
}
const Encoding& Encoding::Unicode() {
    static const Encoding encoding(Kind::Unicode);
    return encoding;
}

const char* Encoding::Name() const {
    switch (kind_) {
        case Kind::ASCII: return "us-ascii";
        case Kind::UTF8: return "utf-8";
        case Kind::Unicode: return "utf-16";
    }
    return "?";
}

std::vector<std::uint8_t> Encoding::GetBytes(std::string_view text) const {
    std::vector<std::uint8_t> out;
    // Only a starting size: UTF-16 output of plain ASCII text takes twice as many bytes.
    out.reserve(text.size());
    for (const engine::Utf8::CodePoint& cp : engine::Utf8::Decode(text)) {
        const char32_t c = cp.valid ? cp.value : Replacement;
        switch (kind_) {
            case Kind::ASCII: out.push_back(cp.valid && c < 0x80 ? static_cast<std::uint8_t>(c) : '?'); break;
            case Kind::UTF8: PutUtf8(c, out); break;
            case Kind::Unicode: PutUtf16(c, out); break;
        }
    }
    return out;
}

}  // namespace Zintar
