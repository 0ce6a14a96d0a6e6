#pragma once
// IsNumber: true for values of the integer types (8 to 64 bits, signed or
// not), of float, double and long double, and of a decimal type that its
// owner marks with IsDecimalType; false for an absent value and for bool, the
// character types, enumerations, strings and records. An optional or a
// pointer is judged by what it holds; a std::any by the type it holds at run
// time (built-in number types only).
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace Zintar {

// Specialise as std::true_type for a decimal number type, which counts as a number.
template <typename T>
struct IsDecimalType : std::false_type {};

class ObjectExtensions {
public:
    template <typename T>
    static bool IsNumber(const T& value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, std::any>) {
            return IsNumberAny(value);
        } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
            return false;
        } else if constexpr (IsOptional<V>::value) {
            return value.has_value() && IsNumber(*value);
        } else if constexpr (std::is_pointer_v<V> || IsSmartPointer<V>::value) {
            return value != nullptr && IsNumberType<std::remove_cvref_t<decltype(*value)>>();
        } else {
            return IsNumberType<V>();
        }
    }

    template <typename V>
    static constexpr bool IsNumberType() {
        using C = std::remove_cv_t<V>;
        if constexpr (std::is_same_v<C, bool> || std::is_same_v<C, char> || std::is_same_v<C, wchar_t> ||
                      std::is_same_v<C, char8_t> || std::is_same_v<C, char16_t> || std::is_same_v<C, char32_t>) {
            return false;
        } else {
            return std::is_arithmetic_v<C> || IsDecimalType<C>::value;
        }
    }

private:
    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <typename T>
    struct IsSmartPointer : std::false_type {};
    template <typename T>
    struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
    template <typename T, typename D>
    struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

    static bool IsNumberAny(const std::any& value);
};

}  // namespace Zintar
