/*
 * Accepts a text as a URI when it starts with a scheme and a colon; what follows the first colon
 * is not examined. The constructor throws on failure, while TryCreate returns nullopt.
 */
#include "foundation/tree/Uri.h"

#include <cctype>
#include <stdexcept>

namespace Zintar::Data {

bool Uri::HasScheme(std::string_view text) {
    // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':') return true;
        // "a/b:c" fails at the slash, before its colon is reached.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

Uri::Uri(std::string text) : text_(std::move(text)) {
    // Tests the member because the parameter has already been moved from.
    if (!HasScheme(text_)) throw std::invalid_argument("not an absolute URI: '" + text_ + "'");
}

std::optional<Uri> Uri::TryCreate(std::string_view text) {
    if (!HasScheme(text)) return std::nullopt;
    // The text has just passed the check, so the unchecked constructor avoids a second scan.
    return Uri(std::string(text), Unchecked{});
}

}  // namespace Zintar::Data
