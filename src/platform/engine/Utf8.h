#pragma once
// UTF-8 decoding and encoding, the one decoder the program's text code uses.
// Rules: only well-formed UTF-8 decodes. Overlong forms (a character written
// in more bytes than it needs, such as C0 80 for U+0000), surrogates
// (U+D800..U+DFFF), values above U+10FFFF, stray continuation bytes and
// truncated sequences are invalid; an invalid sequence counts as one invalid
// unit of its first byte alone, and decoding resumes at the next byte.
#include <string>
#include <string_view>
#include <vector>

namespace engine::Utf8 {

struct CodePoint {
    char32_t value;          // 0 when invalid
    bool valid;
    std::string_view bytes;  // the character's bytes; the one byte when invalid
};

// The character at the start of `text`, which must not be empty.
CodePoint DecodeFirst(std::string_view text);
// Every character of `text`, in order.
std::vector<CodePoint> Decode(std::string_view text);
// Appends the UTF-8 form of `c` (a valid code point) to `out`.
void Append(char32_t c, std::string& out);

}  // namespace engine::Utf8
