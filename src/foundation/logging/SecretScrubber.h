#pragma once
// The one scrubber of text that came from outside the program (server
// replies, captured log text) before it is logged, shown or mailed. It reads
// the text once, left to right, with no recursion and no backtracking: time
// and memory grow with the length of the text alone, whatever it holds, so a
// hostile reply cannot stall or crash a log line. Text that is not JSON, or
// not valid in any way, is scrubbed like any other.
//
// Rules:
//   - A secret name is a word of letters, digits, "_" and "-" that ends in
//     "token" in any case ("token", "pushToken", "access_token",
//     "X-Auth-Token"), not preceded by such a character (nor by a masked
//     address). When it is followed
//     by an optional closing quote (" or \"), blanks, ":" or "=", and blanks,
//     its value is masked:
//       * a quoted value ("..." with its escapes, or \"...\" inside a quoted
//         text) becomes "***" (in the same quotes); an unclosed one masks the
//         rest of the text;
//       * an object or array value becomes "***" as a whole (brackets
//         counted, quoted text inside skipped), to the end of the text when
//         unclosed;
//       * any other value is masked up to a blank or one of & " , ; ) } ] \.
//     The name and its separator are kept as they stand.
//   - An e-mail address (local part of letters, digits and . _ % + -, "@",
//     a domain of letters, digits, "." and "-" ending in "." and two or more
//     letters) becomes ***.
//   - Everything else is kept byte for byte, and scrubbed text scrubs to itself.
#include <string>
#include <string_view>

namespace Zintar {

class SecretScrubber {
public:
    static constexpr std::string_view Mask = "***";

    // The text with every secret value and e-mail address masked.
    static std::string Scrub(std::string_view text);
};

}  // namespace Zintar
