#pragma once
// Value semantics shared by the tuples, the sequence hash, the caches and the
// default orderings. The framework's collections were written against a
// runtime where every value can be absent (null), hashed to 32 bits, compared
// for equality, ordered and printed; these helpers give C++ values the same
// vocabulary:
// - absent: a null pointer (raw, shared, unique), a null C string, an empty
//   optional, nullptr itself;
// - a pointer is judged by what it points at (an absent pointer hashes as 0);
// - a type without operator== compares by identity (its address);
// - floating-point values treat NaN as equal to NaN and order it first, so
//   equality, hashing and ordering stay consistent.
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Zintar {

namespace value_detail {

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept CString = std::same_as < std::remove_cv_t<T>,
const char* > || std::same_as<std::remove_cv_t<T>, char*>;

template <class T>
concept StringValue = std::same_as<T, std::string> || std::same_as<T, std::string_view>;

// Pointers to objects (not C strings, not void): judged by their pointee.
template <class T>
concept ObjectPointer = ((std::is_pointer_v<T> && !CString<T>) || IsSmartPointer<T>::value) &&
                        !std::is_void_v<std::remove_cv_t<typename std::pointer_traits<T>::element_type>>;

template <class T>
concept VoidPointer = (std::is_pointer_v<T> || IsSmartPointer<T>::value) && !CString<T> && !ObjectPointer<T>;

template <class T>
concept Nullable =
    std::is_null_pointer_v<T> || std::is_pointer_v<T> || IsSmartPointer<T>::value || IsOptional<T>::value;

template <class T>
concept HasEquality = requires(const T& a, const T& b) {
    { a == b } -> std::convertible_to<bool>;
};

template <class T>
concept HasLess = requires(const T& a, const T& b) {
    { a < b } -> std::convertible_to<bool>;
};

template <class T>
concept HasGetHashCode = requires(const T& v) {
    { v.GetHashCode() } -> std::convertible_to<int>;
};

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept HasStdHash = requires(const T& v) {
    { std::hash<T>{}(v) } -> std::convertible_to<std::size_t>;
};

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};

// The framework's string hash: 32-bit FNV-1a, stable across runs and platforms.
int HashString(std::string_view text);

// The engine's default text of a number: the shortest text that reads back
// as the same value ("2.5", "1E+20", "NaN", "Infinity").
std::string FloatText(float value);
std::string DoubleText(double value);

inline int Fold(std::uint64_t bits) {
    return static_cast<int>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

template <class F>
int SignOf(F difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

}  // namespace value_detail

// True when the value is absent (null).
template <class T>
bool IsAbsent(const T& value) {
    using namespace value_detail;
    if constexpr (std::is_null_pointer_v<T>) {
        return true;
    } else if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (std::is_pointer_v<T> || IsSmartPointer<T>::value) {
        return value == nullptr;
    } else {
        (void)value;
        return false;
    }
}

// The value's 32-bit hash; 0 for an absent value. Equal values (ValueEquals) hash alike.
template <class T>
int HashCode(const T& value) {
    using namespace value_detail;
    if constexpr (Nullable<T>) {
        if (IsAbsent(value)) return 0;
    }
    if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else if constexpr (IsOptional<T>::value) {
        return HashCode(*value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T>) {
        return HashCode(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) <= 4) {
            return static_cast<int>(static_cast<std::uint32_t>(value));
        } else {
            return Fold(static_cast<std::uint64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (value == 0.0f) return 0;  // 0 and -0 are equal
        if (std::isnan(value)) return 0x7FC00000;
        return static_cast<int>(std::bit_cast<std::uint32_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        const double d = static_cast<double>(value);
        if (d == 0.0) return 0;
        if (std::isnan(d)) return 0x7FF80000;
        return Fold(std::bit_cast<std::uint64_t>(d));
    } else if constexpr (CString<T>) {
        return HashString(value);
    } else if constexpr (StringValue<T>) {
        return HashString(value);
    } else if constexpr (ObjectPointer<T>) {
        return HashCode(*value);
    } else if constexpr (VoidPointer<T>) {
        return Fold(reinterpret_cast<std::uintptr_t>(&*value));
    } else if constexpr (HasGetHashCode<T>) {
        return static_cast<int>(value.GetHashCode());
    } else if constexpr (!HasEquality<T>) {
        // Compared by identity, so hashed by identity.
        return Fold(reinterpret_cast<std::uintptr_t>(std::addressof(value)));
    } else if constexpr (HasStdHash<T>) {
        return Fold(static_cast<std::uint64_t>(std::hash<T>{}(value)));
    } else {
        // Comparable but not hashable: one bucket keeps "equal implies same hash" true.
        return 0;
    }
}

// Equality as the collections see it: absent equals only absent, pointers
// compare their targets, NaN equals NaN, types without operator== compare by identity.
template <class T>
bool ValueEquals(const T& a, const T& b) {
    using namespace value_detail;
    if constexpr (Nullable<T>) {
        const bool absentA = IsAbsent(a), absentB = IsAbsent(b);
        if (absentA || absentB) return absentA && absentB;
    }
    if constexpr (std::is_null_pointer_v<T>) {
        return true;
    } else if constexpr (IsOptional<T>::value) {
        return ValueEquals(*a, *b);
    } else if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (CString<T>) {
        return std::strcmp(a, b) == 0;
    } else if constexpr (ObjectPointer<T>) {
        return ValueEquals(*a, *b);
    } else if constexpr (VoidPointer<T>) {
        return a == b;
    } else if constexpr (HasEquality<T>) {
        return static_cast<bool>(a == b);
    } else {
        return std::addressof(a) == std::addressof(b);
    }
}

// Whether the type has a default ordering that ValueCompare can use.
template <class T>
constexpr bool HasDefaultOrdering() {
    using namespace value_detail;
    if constexpr (std::is_null_pointer_v<T> || std::is_arithmetic_v<T> || std::is_enum_v<T> || CString<T> ||
                  StringValue<T>) {
        return true;
    } else if constexpr (IsOptional<T>::value) {
        return HasDefaultOrdering<typename T::value_type>();
    } else if constexpr (ObjectPointer<T>) {
        return HasDefaultOrdering<std::remove_cv_t<typename std::pointer_traits<T>::element_type>>();
    } else {
        return HasLess<T>;
    }
}

// Three-way comparison (-1, 0, 1) under the type's default ordering: absent
// first, NaN before every number, strings by code unit. A type without an
// ordering throws std::invalid_argument.
template <class T>
int ValueCompare(const T& a, const T& b) {
    using namespace value_detail;
    if constexpr (Nullable<T>) {
        const bool absentA = IsAbsent(a), absentB = IsAbsent(b);
        if (absentA || absentB) return absentA ? (absentB ? 0 : -1) : 1;
    }
    if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else if constexpr (IsOptional<T>::value) {
        return ValueCompare(*a, *b);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (a < b) return -1;
        if (a > b) return 1;
        if (a == b) return 0;
        const bool nanA = std::isnan(a), nanB = std::isnan(b);
        return nanA ? (nanB ? 0 : -1) : 1;
    } else if constexpr (CString<T>) {
        return SignOf(std::strcmp(a, b));
    } else if constexpr (StringValue<T>) {
        return SignOf(std::string_view(a).compare(std::string_view(b)));
    } else if constexpr (ObjectPointer<T>) {
        return ValueCompare(*a, *b);
    } else if constexpr (HasLess<T>) {
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    } else {
        (void)a;
        (void)b;
        throw std::invalid_argument(std::string("values of type ") + typeid(T).name() +
                                    " have no ordering to compare them by");
    }
}

// True when both are the very same object: pointers by address, other values
// by the address of the value itself.
template <class T>
bool SameObject(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T> || value_detail::IsSmartPointer<T>::value) {
        return a == b;
    } else {
        return std::addressof(a) == std::addressof(b);
    }
}

// The value's text: the empty string when absent, "True"/"False" for booleans,
// the shortest round-trip text for numbers, ToString() where the type has one.
template <class T>
std::string ToText(const T& value) {
    using namespace value_detail;
    if constexpr (Nullable<T>) {
        if (IsAbsent(value)) return {};
    }
    if constexpr (std::is_null_pointer_v<T>) {
        return {};
    } else if constexpr (IsOptional<T>::value) {
        return ToText(*value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<T>) {
        return ToText(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatText(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return DoubleText(static_cast<double>(value));
    } else if constexpr (CString<T> || StringValue<T>) {
        return std::string(value);
    } else if constexpr (ObjectPointer<T>) {
        return ToText(*value);
    } else if constexpr (HasToString<T>) {
        return std::string(value.ToString());
    } else if constexpr (Streamable<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        // Like an object without its own text: the name of its type.
        return typeid(T).name();
    }
}

}  // namespace Zintar
