#pragma once
// Composite and numeric text formatting in the style the game's texts are
// written in ("{0}:{1:00}", "{0:N0}", "0.000", "##.###"), always with the
// invariant culture: '.' as the decimal separator, ',' between groups of three
// digits, "NaN", "Infinity" and "-Infinity" for the special floating values.
//
// Composite format: literal text with items "{index[,alignment][:format]}".
// "{{" and "}}" stand for single braces. A positive alignment pads on the
// left, a negative one on the right. An index past the arguments, a lone brace
// or a malformed item throws FormatException.
//
// Standard numeric formats (a letter and an optional precision 0..99, e.g.
// "N0", "N00" (the same as "N0"), "D2", "F1", "X8"):
//   D  integers only: the digits, at least precision of them.
//   E  d.ddd...E+ddd with precision decimals (default 6).
//   F  fixed point with precision decimals (default 2).
//   G  general: the shorter of fixed and scientific form with precision
//      significant digits; without a precision the default text form.
//   N  as F with ',' between groups of thousands.
//   P  the value times 100 as N, followed by " %".
//   R  round-trip: the default text form (integers: their digits).
//   X  integers only: hexadecimal of the value's bits at its own width,
//      upper case for 'X', lower case for 'x', at least precision digits.
// Lower-case letters are accepted for all of them. Any other letter (C for
// currency among them) throws FormatException, as do D and X on a floating
// value. With an explicit precision, floating values round their exact binary
// value to the nearest, halves away from zero.
//
// Custom numeric formats (anything that is not a standard format):
//   0      a digit, or a zero when the number has none there
//   #      a digit when the number has one there, else nothing
//   .      the decimal point (the first one counts; it is written only when
//          a fractional digit follows)
//   ,      between integer digit placeholders: group thousands; directly left
//          of the decimal point (or after the last integer placeholder):
//          divide the value by 1000 each
//   %      multiply by 100 and write '%' (U+2030 per-mille: by 1000)
//   ;      separates the sections for positive, negative and zero values
//   'text' "text"  literal text;  \c  the character c literally
//   any other character is written as it stands
// Exponent notation ("0.0E+0" and the like) is not supported and throws
// FormatException. Floating values are first rounded to 15 significant
// digits (7 for float), then to the pattern's decimals with halves away from
// zero. A value that rounds to zero is written without a minus sign.
//
// Default text form: integers as their decimal digits; float and double as
// the shortest text that reads back to the same value (12.5 -> "12.5",
// 3.0 -> "3", 1e-5 -> "1E-05", 1e15 -> "1E+15"; scientific from 10^15 for
// double and 10^7 for float, or below 10^-4); negative zero as "0"; bool as
// "True"/"False"; an absent value (null pointer, empty optional) as "".
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// A format string or a number text that does not follow the rules above.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FormatArg;

namespace detail {
template <typename T>
concept HasMemberToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <typename T>
concept HasFreeToString = requires(const T& value) {
    { ToString(value) } -> std::convertible_to<std::string>;
};
template <typename T>
struct IsSmartPointer : std::false_type {};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <typename T, typename D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// One argument of a composite format: a number (with its kind and width), a
// text, or nothing.
class FormatArg {
public:
    enum class Kind { Empty, Signed, Unsigned, Single, Double, Text };

    FormatArg() = default;

    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, FormatArg>)
    FormatArg(const T& value) {  // NOLINT: implicit by design, so Format takes any argument
        Assign(value);
    }

    Kind kind() const { return kind_; }
    bool IsNumber() const { return kind_ != Kind::Empty && kind_ != Kind::Text; }

    // The default text form.
    std::string ToText() const;
    // Formatted with a standard or custom numeric format; texts and empty
    // arguments ignore the format (as non-numeric values do).
    std::string Format(std::string_view format) const;

private:
    template <typename T>
    void Assign(const T& value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, bool>) {
            SetText(value ? "True" : "False");
        } else if constexpr (std::is_same_v<V, char>) {
            SetText(std::string(1, value));
        } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
            kind_ = Kind::Signed;
            signed_ = value;
            width_ = sizeof(V);
        } else if constexpr (std::is_integral_v<V>) {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
            width_ = sizeof(V);
        } else if constexpr (std::is_same_v<V, float>) {
            kind_ = Kind::Single;
            single_ = value;
        } else if constexpr (std::is_floating_point_v<V>) {
            kind_ = Kind::Double;
            double_ = static_cast<double>(value);
        } else if constexpr (std::is_convertible_v<const V&, std::string_view> &&
                             !std::is_pointer_v<std::decay_t<V>>) {
            SetText(std::string(std::string_view(value)));
        } else if constexpr (std::is_array_v<V>) {
            SetText(std::string(value));  // a string literal is never null
        } else if constexpr (std::is_same_v<std::decay_t<V>, const char*> ||
                             std::is_same_v<std::decay_t<V>, char*>) {
            if (value != nullptr) SetText(value);
        } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
            // absent: stays empty
        } else if constexpr (detail::IsOptional<V>::value || detail::IsSmartPointer<V>::value ||
                             std::is_pointer_v<V>) {
            if (value) Assign(*value);
        } else if constexpr (detail::HasMemberToString<V>) {
            SetText(std::string(value.ToString()));
        } else if constexpr (detail::HasFreeToString<V>) {
            SetText(std::string(ToString(value)));
        } else {
            static_assert(sizeof(V) == 0,
                          "FormatArg: give the type a ToString() member or a ToString(value) function");
        }
    }
    void SetText(std::string text) {
        kind_ = Kind::Text;
        text_ = std::move(text);
    }

    Kind kind_ = Kind::Empty;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    float single_ = 0;
    double double_ = 0;
    int width_ = 0;
    std::string text_;
};

class TextFormat {
public:
    // "{0}:{1:00}" style composite formatting.
    template <typename... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatList(format, std::span<const FormatArg>(list.data(), list.size()));
    }
    static std::string FormatList(std::string_view format, std::span<const FormatArg> args);

    // One number with a standard or custom numeric format ("0.000", "N0").
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    static std::string FormatNumber(T value, std::string_view format) {
        return FormatArg(value).Format(format);
    }

    // The default text form of any value FormatArg takes.
    template <typename T>
    static std::string ToText(const T& value) {
        return FormatArg(value).ToText();
    }
    static std::string ToText(float value);
    static std::string ToText(double value);
};

}  // namespace engine
