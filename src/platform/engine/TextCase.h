#pragma once
// Letter case of UTF-8 text by the invariant culture's rules: the Unicode
// simple case mappings (through the C library's UTF-8 character tables; plain
// ASCII mapping where those tables are missing). Bytes that are not valid
// UTF-8 pass through unchanged.
#include <string>
#include <string_view>

namespace engine {

class TextCase {
public:
    static std::string ToLower(std::string_view text);
    static std::string ToUpper(std::string_view text);
    // Upper case for the first letter of each word, the word's other letters
    // unchanged. Words are separated by white space, punctuation and symbols;
    // digits and apostrophes belong to the word ("1st", "don't").
    static std::string ToTitleCase(std::string_view text);
};

}  // namespace engine
