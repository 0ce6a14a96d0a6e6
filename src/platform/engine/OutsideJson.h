#pragma once
// The one reader of JSON that comes from outside the program: downloaded and
// cached bundles, the catalogue, configuration documents, preferences, the
// secret file, binding rows and server replies.
//
// Rules:
// - Text that is not UTF-8, or that nests arrays and objects deeper than
//   MaxDepth, is refused before nlohmann's parser sees it, so no later code
//   (dump, copies, conversions) can recurse past the stack or meet bad text.
// - Every refusal is an OutsideJsonError whose message says what is wrong and
//   where (a byte offset); it quotes at most a short excerpt, never the
//   document.
// - Dump never throws: bytes that are not UTF-8 in a value made by code are
//   written as U+FFFD.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class OutsideJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OutsideJson {
public:
    static constexpr int MaxDepth = 256;
    // The longest excerpt of the text an error message quotes.
    static constexpr std::size_t MaxExcerpt = 160;

    // The document; OutsideJsonError when the text is refused or is not JSON.
    static nlohmann::json Parse(std::string_view text);
    // The document, or nothing with the reason in *error.
    static std::optional<nlohmann::json> TryParse(std::string_view text, std::string* error = nullptr);

    // The checks alone, for readers that build their own tree from the text
    // (the data tree): true when the text is UTF-8 and nests at most MaxDepth.
    static bool Check(std::string_view text, std::string* error = nullptr);

    // The offset of the first byte that breaks UTF-8 (overlong forms,
    // surrogates and code points past U+10FFFF included), or none.
    static std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);
    static bool IsUtf8(std::string_view text) { return !FirstInvalidUtf8(text); }

    // Compact (indent < 0) or indented text of a document; never throws.
    static std::string Dump(const nlohmann::json& document, int indent = -1);
    // A short, printable excerpt of the text for a log line.
    static std::string Excerpt(std::string_view text, std::size_t limit = MaxExcerpt);
};

}  // namespace engine
