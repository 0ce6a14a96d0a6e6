/*
 * Turns floating-point numbers into locale-independent text and reads such text back. Both Exact
 * overloads build on General: they format at a short precision, parse the result, and format again
 * with more digits when the value did not survive. ParseDouble first scans the text itself, for
 * its grammar and its magnitude, and then leaves the conversion to from_chars.
 */
#include "foundation/tree/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Zintar::Data::NumberText {

std::string General(double value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    char buf[64];
    // Scientific form puts one digit before the point, so precision - 1 after it gives precision
    // significant digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    std::string s(buf, res.ptr);  // "-d.ddde+XX"
    bool negative = s[0] == '-';
    std::size_t ePos = s.find('e');
    int exponent = std::atoi(s.c_str() + ePos + 1);
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.') digits.push_back(s[i]);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // 1E20 at precision 15 has digits "1" and exponent 20, so it goes scientific. 0.00015 has
    // digits "15" and exponent -4, giving "0." with three zeros and "15". 1234.5 has digits
    // "12345" and exponent 3, so the point goes after four digits.
    if (exponent < -4 || exponent >= precision) {
        out += digits[0];
        if (digits.size() > 1) out.append(".").append(digits, 1);
        int e = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (e < 10) out += '0';
        out += std::to_string(e);
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

std::string Exact(double value) {
    std::string s = General(value, 15);
    if (!std::isfinite(value)) return s;
    double back = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), back);
    // 0.1 survives at 15 digits. The sum 0.1 + 0.2 shortens to "0.3", which is another double, so
    // it is written as 0.30000000000000004.
    if (res.ec == std::errc() && back == value) return s;
    return General(value, 17);
}

std::string Exact(float value) {
    std::string s = General(static_cast<double>(value), 7);
    if (!std::isfinite(value)) return s;
    // Read back as a float, since the test is whether the 32-bit value survives: 16777216 at 7
    // digits becomes "1.677722E+07", which differs, so 9 digits are used.
    float back = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), back);
    if (res.ec == std::errc() && back == value) return s;
    return General(static_cast<double>(value), 9);
}

}  // namespace Zintar::Data::NumberText

namespace Zintar::Data::NumberText {

// Writes `out` only when the result is Ok; on Format and Overflow the caller's value stays as it
// was.
ParseResult ParseDouble(std::string_view text, double& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // from_chars accepts no leading plus, so the sign is taken off here and applied to the result
    // at the end.
    std::size_t mantissaStart = i;
    long long leadingExponent = 0;  // decimal exponent of the first non-zero digit, relative to the point
    bool seenNonZero = false, anyDigit = false, seenPoint = false;
    long long intDigits = 0, fracZeros = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!seenPoint) {
                if (seenNonZero || c != '0') ++intDigits;
            } else if (!seenNonZero && c == '0') {
                ++fracZeros;
            }
            if (c != '0' && !seenNonZero) {
                seenNonZero = true;
                // For "0.005" two zeros follow the point, so the first non-zero digit has exponent
                // -3.
                leadingExponent = seenPoint ? -(fracZeros + 1) : 0;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return ParseResult::Format;
    // Leading zeros are not in intDigits, so "0012.5" counts two digits and gets exponent 1.
    if (seenNonZero && intDigits > 0) leadingExponent = intDigits - 1;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        bool anyExp = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            anyExp = true;
            // Further digits are read but no longer added, which keeps a very long exponent from
            // overflowing while it stays far outside a double's range.
            if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (!anyExp) return ParseResult::Format;
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return ParseResult::Format;
    // Zero is settled before the exponent can matter, so "0e999" is zero and not an overflow.
    if (!seenNonZero) {
        out = negative ? -0.0 : 0.0;
        return ParseResult::Ok;
    }
    double v = 0;
    auto res = std::from_chars(text.data() + mantissaStart, text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same error, so the decimal exponent
        // tells them apart: "1e400" gives 400 and overflows, "1e-400" gives -400 and becomes zero.
        if (leadingExponent + exponent > 0) return ParseResult::Overflow;
        out = negative ? -0.0 : 0.0;
        return ParseResult::Ok;
    }
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return ParseResult::Format;
    if (std::isinf(v)) return ParseResult::Overflow;
    out = negative ? -v : v;
    return ParseResult::Ok;
}

}  // namespace Zintar::Data::NumberText
