#pragma once
// A base-10 number with a 96-bit magnitude and a scale of 0 to 28 digits: the
// data tree's exact number type. It keeps the digits of its scale (1.50 stays
// 1.50) and holds integers too large for 64 bits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zintar::Data {

class Decimal {
public:
    static constexpr int MaxScale = 28;

    Decimal() = default;
    Decimal(std::int64_t value);   // NOLINT: numbers convert implicitly
    Decimal(std::uint64_t value);  // NOLINT
    Decimal(int value) : Decimal(static_cast<std::int64_t>(value)) {}  // NOLINT

    // Parses an invariant number text: optional sign, digits, optional '.' and
    // fraction, optional exponent. Extra fraction digits round half to even;
    // nullopt when the text is not a number or the value does not fit.
    static std::optional<Decimal> TryParse(std::string_view text);
    // As TryParse, but tells why: throws FormatError or OverflowError.
    static Decimal Parse(std::string_view text);
    // The double rounded to 15 significant digits (7 for a float source);
    // throws OverflowError for NaN, infinities and values beyond the range.
    static Decimal FromDouble(double value, int significantDigits = 15);

    bool IsNegative() const { return negative_ && !IsZero(); }
    bool IsZero() const { return lo_ == 0 && hi_ == 0; }
    int Scale() const { return scale_; }

    // Digits with the scale kept, '-' when negative, '.' as decimal point.
    std::string ToString() const;
    double ToDouble() const;
    // Rounded to the nearest integer, a half to the even neighbour; nullopt when
    // the rounded value does not fit.
    std::optional<std::int64_t> ToInt64() const;
    std::optional<std::uint64_t> ToUInt64() const;

    // Compares values: 1.5 equals 1.50.
    friend bool operator==(const Decimal& a, const Decimal& b);

private:
    // Magnitude = hi_ * 2^64 + lo_, below 2^96.
    std::uint64_t lo_ = 0;
    std::uint32_t hi_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;

    friend struct DecimalAccess;
};

}  // namespace Zintar::Data
