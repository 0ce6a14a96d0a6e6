#include "foundation/util/Encoding.h"

namespace Zintar {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Walks the UTF-8 text, calling visit(codePoint, valid) per character.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
                      (value >= 0xD800 && value <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            visit(Replacement, false);
            ++i;
        } else {
            visit(value, true);
            i += length;
        }
    }
}

void PutUtf8(char32_t c, std::vector<std::uint8_t>& out) {
    if (c < 0x80) {
        out.push_back(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
}

void PutUtf16(char32_t c, std::vector<std::uint8_t>& out) {
    auto unit = [&out](char32_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>((u >> 8) & 0xFF));
    };
    if (c < 0x10000) {
        unit(c);
    } else {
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
    out.reserve(text.size());
    ForEachCodePoint(text, [this, &out](char32_t c, bool valid) {
        switch (kind_) {
            case Kind::ASCII: out.push_back(valid && c < 0x80 ? static_cast<std::uint8_t>(c) : '?'); break;
            case Kind::UTF8: PutUtf8(c, out); break;
            case Kind::Unicode: PutUtf16(c, out); break;
        }
    });
    return out;
}

}  // namespace Zintar
