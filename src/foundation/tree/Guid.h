#pragma once
// A 128-bit identifier a data-tree primitive can hold. The bytes are kept in
// the order of their text form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zintar::Data {

class Guid {
public:
    constexpr Guid() = default;  // the all-zero GUID
    constexpr explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}
    static constexpr Guid Empty() { return Guid(); }
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (hex digits, any case); nullopt otherwise.
    static std::optional<Guid> TryParse(std::string_view text);

    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
    // Lower-case hex in groups 8-4-4-4-12.
    std::string ToString() const;

    friend constexpr bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Zintar::Data
