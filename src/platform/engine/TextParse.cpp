/*
 * Converts text to float or double in two steps. Canonical checks the syntax by hand and rewrites
 * the text into a plain form, and Parse feeds that form to std::from_chars, which ignores the
 * locale. The words for NaN and the infinities skip the conversion and come back through out
 * parameters. When from_chars reports a value out of range, DecimalExponent works out from the
 * text whether it was too large or too small. Malformed input leaves through Fail, which throws.
 */
#include "platform/engine/TextParse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace {

[[noreturn]] void Fail(std::string_view text) {
    throw FormatException("Input string was not in a correct format.: \"" + std::string(text) + "\"");
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values other than EOF, and a
        // plain char may be negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Checks the invariant number syntax and returns it without group separators
// (and without a leading '+'), ready for from_chars. Special words are
// answered through `special`.
std::string Canonical(std::string_view original, double& special, bool& isSpecial) {
    // Only this view is trimmed; the original is kept so that the error message quotes the input
    // as it was given.
    std::string_view text = original;
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // When a word matches, the returned string is empty and must not be parsed, so the caller has
    // to test isSpecial first.
    isSpecial = false;
    if (EqualsIgnoreCase(text, "NaN")) {
        isSpecial = true;
        special = std::numeric_limits<double>::quiet_NaN();
        return {};
    }
    if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "+Infinity")) {
        isSpecial = true;
        special = std::numeric_limits<double>::infinity();
        return {};
    }
    if (EqualsIgnoreCase(text, "-Infinity")) {
        isSpecial = true;
        special = -std::numeric_limits<double>::infinity();
        return {};
    }

    std::string out;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out.push_back('-');
        ++i;
    }
    bool digits = false;
    // Commas are dropped wherever they follow a digit, without checking group sizes: "1,234" and
    // "12,34" both become "1234". One before the first digit, as in ",5", fails.
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ',')) {
        if (text[i] != ',') {
            out.push_back(text[i]);
            digits = true;
        } else if (!digits) {
            Fail(original);
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        out.push_back('.');
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            out.push_back(text[i]);
            digits = true;
            ++i;
        }
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass, while "", "-" and "."
    // fail.
    if (!digits) Fail(original);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.push_back(text[i++]);
        bool expDigits = false;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            out.push_back(text[i++]);
            expDigits = true;
        }
        if (!expDigits) Fail(original);
    }
    // Characters left over, such as a second point or a comma in the fraction, make the whole text
    // invalid.
    if (i != text.size()) Fail(original);
    return out;
}

// The power of ten of the first significant digit of a canonical number text
// (0 for "1.5", -3 for "0.0012", 7 for "1e7"); decides whether a value out of
// range is too large or too small.
long long DecimalExponent(const std::string& canonical) {
    const auto e = canonical.find('e');
    const std::string mantissa = canonical.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::string_view exp(canonical);
        exp.remove_prefix(e + 1);
        if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
        const auto r = std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
        if (r.ec == std::errc::result_out_of_range) exponent = exp.front() == '-' ? -(1LL << 40) : (1LL << 40);
    }
    const auto point = mantissa.find('.');
    const std::string integer = mantissa.substr(0, point);
    long long position = 0;
    bool found = false;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (integer[i] >= '1' && integer[i] <= '9') {
            // Counted from the right end, so a leading '-' does not shift the result: "-150" has
            // its '1' at index 1 of 4, giving 2.
            position = static_cast<long long>(integer.size() - i) - 1;
            found = true;
            break;
        }
    }
    if (!found && point != std::string::npos) {
        for (std::size_t i = point + 1; i < mantissa.size(); ++i) {
            if (mantissa[i] >= '1' && mantissa[i] <= '9') {
                // For "0.0012" the point is at index 1 and the '1' at index 4, giving -3.
                position = -static_cast<long long>(i - point);
                break;
            }
        }
    }
    return position + exponent;
}

template <typename F>
F Parse(std::string_view text) {
    double special = 0;
    bool isSpecial = false;
    const std::string canonical = Canonical(text, special, isSpecial);
    if (isSpecial) return static_cast<F>(special);
    F value{};
    const char* begin = canonical.data();
    const char* end = begin + canonical.size();
    const auto result = std::from_chars(begin, end, value);
    // from_chars leaves value untouched in this case, so the result has to be built from the text.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, each with its sign.
        const bool negative = canonical.front() == '-';
        // As a double, "1e400" has exponent 400 and gives infinity, while "-1e-400" has -400 and
        // gives negative zero.
        const F magnitude = DecimalExponent(canonical) < 0 ? F(0) : std::numeric_limits<F>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (result.ec != std::errc{} || result.ptr != end) Fail(text);
    return value;
}

}  // namespace

float TextParse::ParseSingle(std::string_view text) { return Parse<float>(text); }
double TextParse::ParseDouble(std::string_view text) { return Parse<double>(text); }

}  // namespace engine
