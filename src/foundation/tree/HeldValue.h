#pragma once
// The values a data-tree primitive can hold: none, or one of nineteen types.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "foundation/tree/DateTime.h"
#include "foundation/tree/Decimal.h"
#include "foundation/tree/Guid.h"
#include "foundation/tree/Uri.h"

namespace Zintar::Data {

using HeldValue = std::variant<std::monostate, bool, std::uint8_t, char16_t, Decimal, double, float, std::int32_t,
                               std::int64_t, std::int8_t, std::int16_t, std::string, std::uint32_t, std::uint64_t,
                               std::uint16_t, DateTime, DateTimeOffset, Guid, TimeSpan, Uri>;

namespace detail {

template <class T, class V>
struct IsVariantMember;
template <class T, class... Ts>
struct IsVariantMember<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

// The held type a C++ value is stored as: exact for the held types; the other
// integer spellings by width and sign, long double as double, plain char as a
// character, every text as std::string.
template <class T>
struct HeldTypeOf {
    using type = void;
};
template <class T>
    requires IsVariantMember<T, HeldValue>::value && (!std::is_same_v<T, std::monostate>)
struct HeldTypeOf<T> {
    using type = T;
};
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, char16_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char32_t> &&
             !std::is_same_v<T, wchar_t> && !IsVariantMember<T, HeldValue>::value)
struct HeldTypeOf<T> {
    using type = std::conditional_t<
        std::is_signed_v<T>,
        std::conditional_t<sizeof(T) == 8, std::int64_t, std::conditional_t<sizeof(T) == 4, std::int32_t, std::int16_t>>,
        std::conditional_t<sizeof(T) == 8, std::uint64_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>>;
};
template <>
struct HeldTypeOf<long double> {
    using type = double;
};
template <>
struct HeldTypeOf<char> {
    using type = char16_t;
};
template <>
struct HeldTypeOf<std::string_view> {
    using type = std::string;
};
template <>
struct HeldTypeOf<const char*> {
    using type = std::string;
};
template <>
struct HeldTypeOf<char*> {
    using type = std::string;
};

}  // namespace detail

// The held type for T (after decay), or void when T cannot be held.
template <class T>
using HeldTypeFor = typename detail::HeldTypeOf<std::decay_t<T>>::type;

template <class T>
concept Holdable = !std::is_void_v<HeldTypeFor<T>>;

// The type of a held value by name, as error messages and GetFormattedString use it.
template <class T>
constexpr const char* HeldTypeName() {
    if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, std::uint8_t>) return "Byte";
    else if constexpr (std::is_same_v<T, char16_t>) return "Char";
    else if constexpr (std::is_same_v<T, Decimal>) return "Decimal";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else if constexpr (std::is_same_v<T, float>) return "Single";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "Int32";
    else if constexpr (std::is_same_v<T, std::int64_t>) return "Int64";
    else if constexpr (std::is_same_v<T, std::int8_t>) return "SByte";
    else if constexpr (std::is_same_v<T, std::int16_t>) return "Int16";
    else if constexpr (std::is_same_v<T, std::string>) return "String";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "UInt32";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "UInt64";
    else if constexpr (std::is_same_v<T, std::uint16_t>) return "UInt16";
    else if constexpr (std::is_same_v<T, DateTime>) return "DateTime";
    else if constexpr (std::is_same_v<T, DateTimeOffset>) return "DateTimeOffset";
    else if constexpr (std::is_same_v<T, Guid>) return "Guid";
    else if constexpr (std::is_same_v<T, TimeSpan>) return "TimeSpan";
    else if constexpr (std::is_same_v<T, Uri>) return "Uri";
    else return "(none)";
}

const char* HeldTypeName(const HeldValue& value);

// The held value's default text (invariant culture): numbers as the writer
// puts them, Booleans as "True"/"False", a character as itself, none as "".
std::string DefaultText(const HeldValue& value);

// The culture-invariant conversion of a held value to a target held type
// (every held type but std::string). Throws InvalidCastError, OverflowError
// or FormatError as the conversion rules say.
template <class T>
T ConvertHeld(const HeldValue& value);

}  // namespace Zintar::Data
