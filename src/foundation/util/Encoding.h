#pragma once
// Text encodings for turning the program's UTF-8 strings into bytes.
// Characters an encoding cannot hold become '?' (ASCII); byte sequences that
// are not UTF-8 count as one unknown character per byte and become '?'
// (ASCII) or U+FFFD (UTF-8, UTF-16).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Zintar {

class Encoding {
public:
    enum class Kind { ASCII, UTF8, Unicode };

    static const Encoding& ASCII();
    static const Encoding& UTF8();
    // UTF-16, little-endian, without a byte-order mark.
    static const Encoding& Unicode();

    Kind kind() const { return kind_; }
    const char* Name() const;
    std::vector<std::uint8_t> GetBytes(std::string_view text) const;

private:
    explicit Encoding(Kind kind) : kind_(kind) {}
    Kind kind_;
};

}  // namespace Zintar
