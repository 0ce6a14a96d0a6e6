#include "foundation/tree/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <tuple>

#include "foundation/tree/DataErrors.h"

namespace Zintar::Data {

namespace {

__extension__ typedef unsigned __int128 U128;

// 79228162514264337593543950335, a number of 29 digits, which is where the 29 in the parser comes
// from.
constexpr U128 MaxMagnitude = (static_cast<U128>(1) << 96) - 1;

// Callers pass a scale of at most 28; 128 bits would hold powers up to 10^38.
U128 Pow10(int n) {
    U128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Collects digits lowest first and reverses them. Zero needs its own case, as the loop would leave
// the text empty.
std::string MagnitudeDigits(U128 m) {
    if (m == 0) return "0";
    std::string s;
    while (m != 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

enum class ParseFault { None, Format, Overflow };

}  // namespace

// Friend of Decimal that joins and splits its private words, so the 128-bit type stays out of the
// header.
struct DecimalAccess {
    static U128 Magnitude(const Decimal& d) { return (static_cast<U128>(d.hi_) << 64) | d.lo_; }
    static Decimal Make(U128 magnitude, int scale, bool negative) {
        Decimal d;
        d.lo_ = static_cast<std::uint64_t>(magnitude);
        d.hi_ = static_cast<std::uint32_t>(magnitude >> 64);
        d.scale_ = static_cast<std::uint8_t>(scale);
        d.negative_ = negative;
        return d;
    }

    // Collects sign, digits and exponent, reduces them to an integer and a scale, then rounds
    // until the integer fits. out is written only on success.
    static ParseFault Parse(std::string_view text, Decimal& out) {
        std::size_t b = 0, e = text.size();
        while (b < e && IsSpace(text[b])) ++b;
        while (e > b && IsSpace(text[e - 1])) --e;
        std::string_view t = text.substr(b, e - b);
        std::size_t i = 0;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
        std::string digits;  // significant digits, leading zeros dropped
        int fracDigits = 0;
        bool anyDigit = false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            anyDigit = true;
            // Leading zeros are not stored, but those after the point still count in fracDigits:
            // "0.05" gives digits "5" and a scale of 2.
            if (!(digits.empty() && t[i] == '0')) digits.push_back(t[i]);
            ++i;
        }
        if (i < t.size() && t[i] == '.') {
            ++i;
            while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
                anyDigit = true;
                ++fracDigits;
                if (!(digits.empty() && t[i] == '0')) digits.push_back(t[i]);
                ++i;
            }
        }
        // "5." and ".5" both pass; a lone "." or an empty text does not.
        if (!anyDigit) return ParseFault::Format;
        long long exponent = 0;
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            ++i;
            bool expNegative = false;
            if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
            bool anyExp = false;
            while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
                anyExp = true;
                // Stops growing once past a million, so a very long exponent cannot overflow; the
                // remaining digits are still consumed and checked.
                if (exponent < 1000000) exponent = exponent * 10 + (t[i] - '0');
                ++i;
            }
            if (!anyExp) return ParseFault::Format;
            if (expNegative) exponent = -exponent;
        }
        if (i != t.size()) return ParseFault::Format;

        // value = digits * 10^-scale
        long long scale = static_cast<long long>(fracDigits) - exponent;
        // Zero never overflows, whatever its exponent. It keeps its scale within 0..28, so "0.00"
        // stays "0.00" and "0e5" becomes "0".
        if (digits.empty()) {
            out = Make(0, static_cast<int>(std::clamp<long long>(scale, 0, Decimal::MaxScale)), negative);
            return ParseFault::None;
        }
        if (scale < 0) {
            // Tested before the zeros are appended, which bounds the string to 29 digits: "1e28"
            // passes, "1e29" would need 30.
            if (static_cast<long long>(digits.size()) - scale > 29) return ParseFault::Overflow;
            digits.append(static_cast<std::size_t>(-scale), '0');
            scale = 0;
        }
        // Keep as many digits as the scale limit and the 96 bits allow; the
        // dropped ones round half to even. Integer digits are never dropped.
        long long size = static_cast<long long>(digits.size());
        // The largest of the needs to cut: places beyond scale 28, or digits beyond 29.
        long long drop = std::max<long long>({0, scale - Decimal::MaxScale, size - 29});
        // Each pass starts again from the original digits, so a value is rounded once and not
        // twice. With 29 nines at scale 28 the first pass exceeds 96 bits; the second keeps 28
        // nines, rounds up to 10^28 and stores scale 27, the value 10.
        for (;; ++drop) {
            // Dropping more digits than the scale has would cut into the integer part.
            if (drop > scale) return ParseFault::Overflow;
            long long keep = size - drop;
            U128 m = 0;
            for (long long k = 0; k < keep; ++k) m = m * 10 + static_cast<unsigned>(digits[static_cast<std::size_t>(k)] - '0');
            // keep is negative for tiny values: "1e-40" has one digit and drops 12. The first
            // dropped place is then an implied zero, so nothing rounds up and the result is 0.
            if (drop > 0 && keep >= 0) {
                char first = digits[static_cast<std::size_t>(keep)];
                bool restNonZero = std::any_of(digits.begin() + keep + 1, digits.end(), [](char c) { return c != '0'; });
                if (first > '5' || (first == '5' && (restNonZero || (m % 2) == 1))) ++m;
            }
            if (m <= MaxMagnitude) {
                out = Make(m, static_cast<int>(scale - drop), negative);
                return ParseFault::None;
            }
        }
    }
};

Decimal::Decimal(std::int64_t value) {
    negative_ = value < 0;
    // Unsigned negation, so INT64_MIN yields 2^63 without signed overflow.
    std::uint64_t magnitude = negative_ ? (~static_cast<std::uint64_t>(value) + 1) : static_cast<std::uint64_t>(value);
    lo_ = magnitude;
}

Decimal::Decimal(std::uint64_t value) : lo_(value) {}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    Decimal d;
    if (DecimalAccess::Parse(text, d) != ParseFault::None) return std::nullopt;
    return d;
}

Decimal Decimal::Parse(std::string_view text) {
    Decimal d;
    switch (DecimalAccess::Parse(text, d)) {
        case ParseFault::None:
            return d;
        case ParseFault::Overflow:
            throw OverflowError("Value was either too large or too small for a Decimal.");
        case ParseFault::Format:
            break;
    }
    throw FormatError("The text '" + std::string(text) + "' is not a valid Decimal.");
}

Decimal Decimal::FromDouble(double value, int significantDigits) {
    // NaN is the one value unequal to itself. The limits are 2^96 as a double; that value passes,
    // because rounding to 15 digits brings it down to 7.92281625142643e28.
    if (!(value == value) || value > 7.9228162514264338e28 || value < -7.9228162514264338e28)
        throw OverflowError("Value was either too large or too small for a Decimal.");
    char buf[64];
    // The precision counts digits after the point, hence the minus one.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significantDigits - 1);
    std::string s(buf, res.ptr);
    // Trailing zeros of the mantissa would become scale digits; the double has none.
    std::size_t ePos = s.find('e');
    std::string mantissa = s.substr(0, ePos);
    std::string exponent = s.substr(ePos);
    // Only zeros after a point may go. 0.1 prints as "1.00000000000000e-01" and is parsed as
    // "1e-01", giving scale 1.
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    auto d = TryParse(mantissa + exponent);
    if (!d) throw OverflowError("Value was either too large or too small for a Decimal.");
    return *d;
}

std::string Decimal::ToString() const {
    std::string digits = MagnitudeDigits(DecimalAccess::Magnitude(*this));
    if (scale_ > 0) {
        // Pads so that one digit stands before the point: magnitude 5 at scale 2 becomes "005",
        // then "0.05".
        if (digits.size() <= scale_) digits.insert(0, scale_ - digits.size() + 1, '0');
        digits.insert(digits.size() - scale_, 1, '.');
    }
    // IsNegative is false for zero, so a parsed "-0.0" prints without the sign.
    if (IsNegative()) digits.insert(0, 1, '-');
    return digits;
}

double Decimal::ToDouble() const {
    std::string s = ToString();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

namespace {

// Magnitude rounded half to even at the scale.
U128 RoundedMagnitude(U128 m, int scale) {
    if (scale == 0) return m;
    U128 p = Pow10(scale);
    U128 q = m / p, r = m % p;
    U128 half = p / 2;
    // 2.5 has q = 2 and r equal to half, so it stays 2; 3.5 goes to 4.
    if (r > half || (r == half && (q % 2) == 1)) ++q;
    return q;
}

}  // namespace

std::optional<std::int64_t> Decimal::ToInt64() const {
    U128 q = RoundedMagnitude(DecimalAccess::Magnitude(*this), scale_);
    if (IsNegative()) {
        // The negative side reaches one further, to -2^63.
        if (q > (static_cast<U128>(1) << 63)) return std::nullopt;
        return static_cast<std::int64_t>(~static_cast<std::uint64_t>(q) + 1);
    }
    if (q > static_cast<U128>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(q);
}

std::optional<std::uint64_t> Decimal::ToUInt64() const {
    U128 q = RoundedMagnitude(DecimalAccess::Magnitude(*this), scale_);
    // Tested after rounding, so -0.4 becomes 0 and is accepted.
    if (IsNegative() && q != 0) return std::nullopt;
    if (q > static_cast<U128>(UINT64_MAX)) return std::nullopt;
    return static_cast<std::uint64_t>(q);
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Strips trailing zeros down to a common form: magnitude 150 at scale 2 and 15 at scale 1 both
    // end as 15 and 1.
    auto normal = [](const Decimal& d) {
        U128 m = DecimalAccess::Magnitude(d);
        int s = d.scale_;
        while (s > 0 && m % 10 == 0) {
            m /= 10;
            --s;
        }
        return std::tuple<bool, U128, int>(d.IsNegative(), m, m == 0 ? 0 : s);
    };
    return normal(a) == normal(b);
}

}  // namespace Zintar::Data
