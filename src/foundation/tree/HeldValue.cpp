/*
 * Names, prints and converts the value held in a tree leaf. All three visit the variant;
 * ConvertHeld picks its rule at compile time for each pair of source and target type and hands the
 * work to the small helpers above it. Those helpers report trouble in three ways: a value out of
 * range is an overflow, a text that cannot be read is a format error, and a pair of types with no
 * conversion is an invalid cast.
 */
#include "foundation/tree/HeldValue.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/tree/DataErrors.h"
#include "foundation/tree/NumberText.h"
#include "platform/engine/Utf8.h"

namespace Zintar::Data {

namespace {

// Merges several lambdas into one callable whose overload is chosen by the held type.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// bool and char16_t are integral types in C++, but they follow conversion rules of their own and
// are kept out.
template <class T>
constexpr bool IsInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>;

// Types that convert to nothing but themselves.
template <class T>
constexpr bool IsOpaque = std::is_same_v<T, DateTime> || std::is_same_v<T, DateTimeOffset> ||
                          std::is_same_v<T, Guid> || std::is_same_v<T, TimeSpan> || std::is_same_v<T, Uri>;

// Returns a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Folds the ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class T>
[[noreturn]] void ThrowOverflow() {
    throw OverflowError(std::string("Value was either too large or too small for ") +
                        (std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::uint8_t> ? "a" : "an") + " " +
                        HeldTypeName<T>() + ".");
}

template <class T>
[[noreturn]] void ThrowFormat(std::string_view text) {
    throw FormatError("The text '" + std::string(text) + "' is not a valid " + HeldTypeName<T>() + ".");
}

// T is the target and S the source; the message names the source first.
template <class T, class S>
[[noreturn]] void ThrowCast() {
    throw InvalidCastError(std::string("Invalid cast from '") + HeldTypeName<S>() + "' to '" + HeldTypeName<T>() + "'.");
}

// Integer from integer, range checked.
template <class T, class S>
T IntegerFromInteger(S v) {
    // in_range compares the mathematical values, so -1 is refused for an unsigned target instead
    // of wrapping to a large number.
    if (!std::in_range<T>(v)) ThrowOverflow<T>();
    return static_cast<T>(v);
}

template <class T>
T IntegerFromDouble(double v) {
    // NaN and the infinities are reported as overflow, not as a bad format.
    if (!std::isfinite(v)) ThrowOverflow<T>();
    // Rounding comes before the range test: for an 8-bit unsigned target 255.4 gives 255, while
    // 255.5 rounds to 256 and overflows.
    double r = std::nearbyint(v);  // the default rounding mode: a half goes to the even neighbour
    if constexpr (std::is_signed_v<T>) {
        // -2^(n-1) <= r < 2^(n-1), both bounds exact in a double.
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (!(r >= -limit && r < limit)) ThrowOverflow<T>();
        return static_cast<T>(static_cast<std::int64_t>(r));
    } else {
        // For 64 bits this is 2^64, exact in a double, whereas the largest integer itself is not;
        // hence the strict comparison. -0.5 rounds to negative zero, passes and gives 0.
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (!(r >= 0 && r < limit)) ThrowOverflow<T>();
        return static_cast<T>(static_cast<std::uint64_t>(r));
    }
}

// Rounds to 64 bits first, then narrows with a second range check, so either step can report the
// overflow.
template <class T>
T IntegerFromDecimal(const Decimal& d) {
    if constexpr (std::is_signed_v<T>) {
        auto v = d.ToInt64();
        if (!v) ThrowOverflow<T>();
        return IntegerFromInteger<T>(*v);
    } else {
        auto v = d.ToUInt64();
        if (!v) ThrowOverflow<T>();
        return IntegerFromInteger<T>(*v);
    }
}

// Accepts blanks around the text, one sign and decimal digits. A point or an exponent is a format
// error, so "1.5" fails here although a held double of 1.5 converts to 2.
template <class T>
T IntegerFromText(std::string_view text) {
    std::string_view t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) ThrowFormat<T>(text);
    std::uint64_t magnitude = 0;
    // Overflow is only noted during the scan, so a bad character later in a long text is still
    // reported as a format error.
    bool tooLarge = false;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') ThrowFormat<T>(text);
        unsigned digit = static_cast<unsigned>(t[i] - '0');
        // Asks whether magnitude * 10 + digit would pass the 64-bit limit without computing it.
        if (magnitude > (UINT64_MAX - digit) / 10) tooLarge = true;
        else magnitude = magnitude * 10 + digit;
    }
    if (tooLarge) ThrowOverflow<T>();
    if (negative) {
        // "-0" is valid for unsigned targets too; other negative values are refused for them by
        // the range check at the end.
        if (magnitude == 0) return 0;
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) ThrowOverflow<T>();
        // 2^63 cannot be negated as a signed value, so INT64_MIN is chosen directly.
        std::int64_t v = magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1
                             ? INT64_MIN
                             : -static_cast<std::int64_t>(magnitude);
        return IntegerFromInteger<T>(v);
    }
    return IntegerFromInteger<T>(magnitude);
}

// Recognises the special names itself and leaves ordinary numbers to NumberText. isFloatTarget
// only selects the type named in an error; the range of a float is checked later, in
// FloatFromDouble.
double DoubleFromText(std::string_view text, bool isFloatTarget) {
    std::string_view t = Trim(text);
    if (EqualsIgnoreCase(t, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (EqualsIgnoreCase(t, "Infinity") || EqualsIgnoreCase(t, "+Infinity"))
        return std::numeric_limits<double>::infinity();
    if (EqualsIgnoreCase(t, "-Infinity")) return -std::numeric_limits<double>::infinity();
    double v = 0;
    switch (NumberText::ParseDouble(t, v)) {
        case NumberText::ParseResult::Ok:
            return v;
        case NumberText::ParseResult::Overflow:
            if (isFloatTarget) ThrowOverflow<float>();
            ThrowOverflow<double>();
        case NumberText::ParseResult::Format:
            break;
    }
    if (isFloatTarget) ThrowFormat<float>(text);
    ThrowFormat<double>(text);
}

float FloatFromDouble(double v) {
    // Only finite values are tested, so NaN and the infinities pass through to the float.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) ThrowOverflow<float>();
    return static_cast<float>(v);
}

// Decodes text as UTF-8 into exactly one UTF-16 unit.
char16_t CharFromText(std::string_view text) {
    // Throws on every call, so each use below ends the function.
    auto fail = [] { throw FormatError("String must be exactly one character long."); };
    if (text.empty()) fail();
    auto b0 = static_cast<unsigned char>(text[0]);
    char32_t cp = 0;
    std::size_t len = 0;
    if (b0 < 0x80) {
        cp = b0;
        len = 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        len = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        len = 3;
    } else {
        fail();  // four-byte sequences are two UTF-16 units
    }
    // The text must be exactly as long as its first byte announces, which rules out a second
    // character.
    if (text.size() != len) fail();
    for (std::size_t i = 1; i < len; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) fail();
        // Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    return static_cast<char16_t>(cp);
}

}  // namespace

const char* HeldTypeName(const HeldValue& value) {
    return std::visit([](const auto& v) { return HeldTypeName<std::decay_t<decltype(v)>>(); }, value);
}

std::string DefaultText(const HeldValue& value) {
    // A lambda for an exact type wins over the generic one at the end, so bool and char16_t do not
    // reach std::to_string and print as numbers.
    return std::visit(
        Overloaded{
            [](std::monostate) { return std::string(); },
            [](bool v) { return std::string(v ? "True" : "False"); },
            [](char16_t v) {
                std::string s;
                // Half of a surrogate pair has no UTF-8 form of its own, so the replacement
                // character U+FFFD is written instead.
                engine::Utf8::Append(v >= 0xD800 && v <= 0xDFFF ? char32_t{0xFFFD} : char32_t{v}, s);
                return s;
            },
            [](const Decimal& v) { return v.ToString(); },
            [](double v) { return NumberText::Exact(v); },
            [](float v) { return NumberText::Exact(v); },
            [](const std::string& v) { return v; },
            [](const DateTime& v) { return v.ToString(); },
            [](const DateTimeOffset& v) { return v.ToString(); },
            [](const Guid& v) { return v.ToString(); },
            [](const TimeSpan& v) { return v.ToString(); },
            [](const Uri& v) { return v.ToString(); },
            [](auto v) { return std::to_string(v); },  // the integer types
        },
        value);
}

// Returns the held value as T or throws. The first branches settle the cases common to all
// targets: same type, opaque target, no value, opaque source. The rest are grouped by target, and
// their order matters, since each relies on the earlier ones having removed its exceptions.
template <class T>
T ConvertHeld(const HeldValue& value) {
    return std::visit(
        [&](const auto& v) -> T {
            using S = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<S, T>) {
                return v;
            } else if constexpr (IsOpaque<T>) {
                // These are taken out only as themselves; a text is not parsed for them.
                ThrowCast<T, S>();
            } else if constexpr (std::is_same_v<S, std::monostate>) {
                // No value converts to zero, false or U+0000. Opaque targets were handled before
                // this, so asking an empty leaf for a date or GUID throws a cast error instead.
                return T{};
            } else if constexpr (IsOpaque<S>) {
                ThrowCast<T, S>();
            } else if constexpr (std::is_same_v<T, bool>) {
                // A character has no truth value. Numbers are true when not zero, which includes
                // NaN, and text must be one of two words: "1" is a format error.
                if constexpr (std::is_same_v<S, char16_t>) ThrowCast<T, S>();
                else if constexpr (std::is_same_v<S, std::string>) {
                    std::string_view t = Trim(v);
                    if (EqualsIgnoreCase(t, "True")) return true;
                    if (EqualsIgnoreCase(t, "False")) return false;
                    throw FormatError("String '" + v + "' was not recognized as a valid Boolean.");
                } else if constexpr (std::is_same_v<S, Decimal>) return !v.IsZero();
                else return v != 0;
            } else if constexpr (std::is_same_v<T, char16_t>) {
                // Only integers and one-character texts convert to a character; bool,
                // floating-point and Decimal values are cast errors.
                if constexpr (IsInteger<S>) {
                    // Checked against uint16_t because std::in_range does not accept character
                    // types. 65 gives 'A', 65536 overflows.
                    if (!std::in_range<std::uint16_t>(v)) ThrowOverflow<char16_t>();
                    return static_cast<char16_t>(v);
                }
                else if constexpr (std::is_same_v<S, std::string>) return CharFromText(v);
                else ThrowCast<T, S>();
            } else if constexpr (IsInteger<T>) {
                // A character converts to its code unit and not to the digit it shows: '7' gives
                // 55.
                if constexpr (std::is_same_v<S, bool>) return static_cast<T>(v ? 1 : 0);
                else if constexpr (std::is_same_v<S, char16_t>) return IntegerFromInteger<T>(static_cast<std::uint16_t>(v));
                else if constexpr (IsInteger<S>) return IntegerFromInteger<T>(v);
                else if constexpr (std::is_same_v<S, double> || std::is_same_v<S, float>)
                    return IntegerFromDouble<T>(static_cast<double>(v));
                else if constexpr (std::is_same_v<S, Decimal>) return IntegerFromDecimal<T>(v);
                else return IntegerFromText<T>(v);
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                constexpr bool isFloat = std::is_same_v<T, float>;
                // Both floating targets are computed as a double first, and the float is narrowed
                // at the end. Integers beyond 2^53 may lose low digits here.
                double d = 0;
                if constexpr (std::is_same_v<S, bool>) d = v ? 1 : 0;
                else if constexpr (std::is_same_v<S, char16_t>) ThrowCast<T, S>();
                else if constexpr (std::is_same_v<S, Decimal>) d = v.ToDouble();
                else if constexpr (std::is_same_v<S, std::string>) d = DoubleFromText(v, isFloat);
                else d = static_cast<double>(v);
                if constexpr (isFloat) return FloatFromDouble(d);
                else return d;
            } else if constexpr (std::is_same_v<T, Decimal>) {
                // A double is cut to 15 significant digits and a float to 7, so a float 0.1, which
                // widens to about 0.100000001, still gives 0.1. Signed and unsigned integers take
                // separate constructors so that neither negative values nor those above INT64_MAX
                // change.
                if constexpr (std::is_same_v<S, bool>) return Decimal(v ? 1 : 0);
                else if constexpr (std::is_same_v<S, char16_t>) ThrowCast<T, S>();
                else if constexpr (std::is_same_v<S, double>) return Decimal::FromDouble(v, 15);
                else if constexpr (std::is_same_v<S, float>) return Decimal::FromDouble(static_cast<double>(v), 7);
                else if constexpr (std::is_same_v<S, std::string>) return Decimal::Parse(v);
                else if constexpr (std::is_signed_v<S>) return Decimal(static_cast<std::int64_t>(v));
                else return Decimal(static_cast<std::uint64_t>(v));
            } else {
                // The condition depends on T, so it fails only when an unsupported target such as
                // std::string is instantiated.
                static_assert(sizeof(T) == 0, "not a conversion target");
            }
        },
        value);
}

// The template body lives in this source file, so other files can link only against the targets
// instantiated here; a new target needs its own line.
template bool ConvertHeld<bool>(const HeldValue&);
template std::uint8_t ConvertHeld<std::uint8_t>(const HeldValue&);
template char16_t ConvertHeld<char16_t>(const HeldValue&);
template Decimal ConvertHeld<Decimal>(const HeldValue&);
template double ConvertHeld<double>(const HeldValue&);
template float ConvertHeld<float>(const HeldValue&);
template std::int32_t ConvertHeld<std::int32_t>(const HeldValue&);
template std::int64_t ConvertHeld<std::int64_t>(const HeldValue&);
template std::int8_t ConvertHeld<std::int8_t>(const HeldValue&);
template std::int16_t ConvertHeld<std::int16_t>(const HeldValue&);
template std::uint32_t ConvertHeld<std::uint32_t>(const HeldValue&);
template std::uint64_t ConvertHeld<std::uint64_t>(const HeldValue&);
template std::uint16_t ConvertHeld<std::uint16_t>(const HeldValue&);
// For these five the conversion amounts to a typed read: the held value comes back unchanged, or a
// cast error is thrown.
template DateTime ConvertHeld<DateTime>(const HeldValue&);
template DateTimeOffset ConvertHeld<DateTimeOffset>(const HeldValue&);
template Guid ConvertHeld<Guid>(const HeldValue&);
template TimeSpan ConvertHeld<TimeSpan>(const HeldValue&);
template Uri ConvertHeld<Uri>(const HeldValue&);

}  // namespace Zintar::Data
