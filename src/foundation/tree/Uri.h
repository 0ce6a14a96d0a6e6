#pragma once
// An absolute URI a data-tree primitive can hold ("scheme:rest"), kept as text.
#include <optional>
#include <string>
#include <string_view>

namespace Zintar::Data {

class Uri {
public:
    // Throws std::invalid_argument when the text has no scheme.
    explicit Uri(std::string text);
    static std::optional<Uri> TryCreate(std::string_view text);

    const std::string& ToString() const { return text_; }

    friend bool operator==(const Uri&, const Uri&) = default;

private:
    struct Unchecked {};
    Uri(std::string text, Unchecked) : text_(std::move(text)) {}
    static bool HasScheme(std::string_view text);

    std::string text_;
};

}  // namespace Zintar::Data
