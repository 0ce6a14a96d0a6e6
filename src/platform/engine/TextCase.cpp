#include "platform/engine/TextCase.h"

#include <clocale>
#include <cstdint>
#include <cwctype>
#include <locale.h>
#include <vector>
#include <wctype.h>

namespace engine {

namespace {

// The UTF-8 character tables, independent of the process's own locale.
locale_t Utf8Tables() {
    static const locale_t tables = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return tables;
}

struct CodePoint {
    char32_t value;
    bool valid;
    std::string_view bytes;
};

std::vector<CodePoint> Decode(std::string_view text) {
    std::vector<CodePoint> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                value = (value << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            out.push_back({0, false, text.substr(i, 1)});
            ++i;
            continue;
        }
        out.push_back({value, true, text.substr(i, length)});
        i += length;
    }
    return out;
}

void Encode(char32_t c, std::string& out) {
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

char32_t Lower(char32_t c) {
    if (locale_t t = Utf8Tables()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), t));
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

char32_t Upper(char32_t c) {
    if (locale_t t = Utf8Tables()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), t));
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

bool IsLetter(char32_t c) {
    if (locale_t t = Utf8Tables()) return iswalpha_l(static_cast<wint_t>(c), t) != 0;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsSeparator(char32_t c) {
    if (c == '\'' || c == U'\u2019') return false;
    if (locale_t t = Utf8Tables()) {
        const auto w = static_cast<wint_t>(c);
        return iswspace_l(w, t) != 0 || iswpunct_l(w, t) != 0 || iswcntrl_l(w, t) != 0;
    }
    return c < 0x80 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

template <typename Map>
std::string MapAll(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (const CodePoint& cp : Decode(text)) {
        if (cp.valid) {
            Encode(map(cp.value), out);
        } else {
            out += cp.bytes;
        }
    }
    return out;
}

}  // namespace

std::string TextCase::ToLower(std::string_view text) { return MapAll(text, Lower); }
std::string TextCase::ToUpper(std::string_view text) { return MapAll(text, Upper); }

std::string TextCase::ToTitleCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inWord = false;
    for (const CodePoint& cp : Decode(text)) {
        if (!cp.valid) {
            out += cp.bytes;
            inWord = true;
            continue;
        }
        char32_t c = cp.value;
        if (IsSeparator(c)) {
            inWord = false;
        } else {
            if (!inWord && IsLetter(c)) c = Upper(c);
            inWord = true;
        }
        Encode(c, out);
    }
    return out;
}

}  // namespace engine
