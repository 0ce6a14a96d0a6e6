#pragma once
// String helpers of the framework. Lengths and cuts count characters (UTF-8
// code points), so a cut never splits a character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/Encoding.h"

namespace Zintar {

class StringExtensions {
public:
    // The encoding of ToByteArray(s); process-wide, ASCII from the start.
    static const Encoding& DefaultEncoding();
    static void SetDefaultEncoding(const Encoding& encoding);
    // Back to ASCII.
    static void ResetForTests();

    static std::vector<std::uint8_t> ToByteArray(std::string_view s, const Encoding& encoding);
    static std::vector<std::uint8_t> ToByteArray(std::string_view s);

    // True for an absent or empty string.
    static bool IsNullOrEmpty(const char* s);
    static bool IsNullOrEmpty(std::string_view s);
    static bool IsNullOrEmpty(const std::string& s);
    static bool IsNullOrEmpty(const std::optional<std::string>& s);

    // Short number text: "999", "1.000K", "12.3K", "2.500M", "12.3M", "1.000G".
    static std::string KiloFormat(int n);
    // KiloFormat of the number rounded towards minus infinity; values beyond
    // the int range count as the nearest int; NaN throws std::invalid_argument.
    static std::string KiloFormat(float n);

    // `str` itself when it has at most maxSize characters; otherwise its first
    // maxSize characters followed by "... TRUNCATED". An absent string or a
    // negative maxSize throws std::invalid_argument.
    static std::string SSubstring(std::string_view str, int maxSize);
    static std::string SSubstring(const char* str, int maxSize);

    // Lower case, then the first letter of each word upper case.
    static std::string ToTitle(std::string_view value);
};

}  // namespace Zintar
