/*
 * Changes letter case by decoding UTF-8 into code points, mapping each one and encoding it again.
 * Lower and upper case share MapAll, which takes the mapping as a parameter. Title case runs its
 * own loop, because whether a letter is raised depends on what came before it. The character tests
 * share one locale handle and fall back to ASCII ranges when it is null.
 */
#include "platform/engine/TextCase.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

#include "platform/engine/Utf8.h"

namespace engine {

namespace {

// The UTF-8 character tables, independent of the process's own locale.
locale_t Utf8Tables() {
    // Created once on first use and then kept, since the handle is needed by later calls.
    static const locale_t tables = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return tables;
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
    // Tested before the tables, which would class an apostrophe as punctuation and turn "don't"
    // into "Don'T".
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
    for (const Utf8::CodePoint& cp : Utf8::Decode(text)) {
        if (cp.valid) {
            Utf8::Append(map(cp.value), out);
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
    for (const Utf8::CodePoint& cp : Utf8::Decode(text)) {
        if (!cp.valid) {
            out += cp.bytes;
            // Undecodable bytes count as part of a word, so a letter right after them is not
            // raised.
            inWord = true;
            continue;
        }
        char32_t c = cp.value;
        if (IsSeparator(c)) {
            inWord = false;
        } else {
            // In "1st" the digit has already opened the word, so the "s" stays lower case.
            if (!inWord && IsLetter(c)) c = Upper(c);
            inWord = true;
        }
        Utf8::Append(c, out);
    }
    return out;
}

}  // namespace engine
