/*
 * Comparisons and hashing wrap each item in an ItemRef and leave the verdict to a comparer. The
 * overloads without a comparer use the default instances; the operators and std::hash build on
 * those overloads, so they agree with one another. The default comparers reach a tuple held as an
 * item, Rest included, through its own operators and plain GetHashCode, which carries them down
 * the nesting.
 */
#pragma once
// Immutable tuples of one to eight items with structural equality, hashing,
// ordering and text. The eight-item form holds seven items and `Rest`, itself
// a tuple, so longer tuples nest. Create them with Tuple<>::Create(...) (or
// the constructor, whose item types are deduced).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "foundation/collections/TupleInterfaces.h"

namespace Zintar {

template <class... T>
class Tuple;

template <class T>
concept TupleType = std::is_base_of_v<ITuple, T>;

namespace tuple_detail {
// (a * 33) ^ b in 32-bit wrap-around arithmetic.
inline int Combine(int a, int b) {
    // Unsigned, because signed overflow would be undefined. The shift plus the addition gives 33
    // times a: Combine(1, 2) is 33 ^ 2 = 35.
    const auto ua = static_cast<std::uint32_t>(a);
    return static_cast<int>(((ua << 5) + ua) ^ static_cast<std::uint32_t>(b));
}

// True for every item count but eight, which the specialization below handles: there the last type
// must derive from ITuple, which AppendFrom relies on to print Rest.
template <class... T>
struct LastIsTuple : std::true_type {};
template <class T1, class T2, class T3, class T4, class T5, class T6, class T7, class TRest>
struct LastIsTuple<T1, T2, T3, T4, T5, T6, T7, TRest> : std::bool_constant<TupleType<TRest>> {};
}  // namespace tuple_detail

template <class... T>
class Tuple final : public IStructuralEquatable, public IStructuralComparable, public ITuple {
    static constexpr std::size_t N = sizeof...(T);
    static_assert(N >= 1 && N <= 8, "a tuple holds one to eight items; nest further items in Rest");
    static_assert(tuple_detail::LastIsTuple<T...>::value,
                  "The last element of an eight element tuple must be a Tuple.");

public:
    explicit Tuple(T... items) : items_(std::move(items)...) {}

    const auto& Item1() const { return std::get<0>(items_); }
    const auto& Item2() const requires(N >= 2) { return std::get<1>(items_); }
    const auto& Item3() const requires(N >= 3) { return std::get<2>(items_); }
    const auto& Item4() const requires(N >= 4) { return std::get<3>(items_); }
    const auto& Item5() const requires(N >= 5) { return std::get<4>(items_); }
    const auto& Item6() const requires(N >= 6) { return std::get<5>(items_); }
    const auto& Item7() const requires(N >= 7) { return std::get<6>(items_); }
    const auto& Rest() const requires(N == 8) { return std::get<7>(items_); }

    // --- structural equality ---
    bool Equals(const IStructuralEquatable* other, const IEqualityComparer& comparer) const override {
        // The cast yields null both for a null other and for a tuple of other item types, so a
        // tuple of int never equals a tuple of long.
        const auto* that = dynamic_cast<const Tuple*>(other);
        if (that == nullptr) return false;
        return EqualsFrom<0>(*that, comparer);
    }
    bool Equals(const IStructuralEquatable* other) const {
        return Equals(other, DefaultEqualityComparer::Instance());
    }

    // --- hash ---
    int GetHashCode(const IEqualityComparer& comparer) const override {
        int h[N];
        HashAll(comparer, h, std::make_index_sequence<N>{});
        using tuple_detail::Combine;
        if constexpr (N == 1) {
            return h[0];
        } else if constexpr (N == 2) {
            return Combine(h[0], h[1]);
        } else if constexpr (N == 3) {
            // With item hashes 1, 2 and 3, Combine(1, 2) is 35, then 35 * 33 = 1155 and 1155 ^ 3 =
            // 1152.
            return Combine(Combine(h[0], h[1]), h[2]);
        } else {
            // From four items on, pairs are mixed first and then joined, so the grouping as well
            // as the order shapes the hash.
            const int h4 = Combine(Combine(h[0], h[1]), Combine(h[2], h[3]));
            if constexpr (N == 4) {
                return h4;
            } else if constexpr (N == 5) {
                return Combine(h4, h[4]);
            } else if constexpr (N == 6) {
                return Combine(h4, Combine(h[4], h[5]));
            } else if constexpr (N == 7) {
                return Combine(h4, Combine(Combine(h[4], h[5]), h[6]));
            } else {
                // Seven items and Rest, hashed as one value.
                return Combine(h4, Combine(Combine(h[4], h[5]), Combine(h[6], h[7])));
            }
        }
    }
    // HashCode in ValueTraits.h picks this overload for a tuple held as an item, so nested tuples
    // hash by content.
    int GetHashCode() const { return GetHashCode(DefaultEqualityComparer::Instance()); }

    // --- ordering ---
    // An absent other gives 1; a value of another type throws std::invalid_argument("other").
    int CompareTo(const IStructuralComparable* other, const IComparer& comparer) const override {
        // Null is tested before the cast, since afterwards it could not be told from a wrong type,
        // which throws.
        if (other == nullptr) return 1;
        const auto* that = dynamic_cast<const Tuple*>(other);
        if (that == nullptr) throw std::invalid_argument("other");
        return CompareFrom<0>(*that, comparer);
    }
    int CompareTo(const IStructuralComparable* other) const {
        return CompareTo(other, DefaultComparer::Instance());
    }

    // --- text ---
    void ToString(std::string& text) const override { AppendFrom<0>(text); }
    std::string ToString() const {
        std::string text = "(";
        ToString(text);
        text += ")";
        return text;
    }

    friend bool operator==(const Tuple& a, const Tuple& b) { return a.Equals(&b); }
    // Only the sign of c counts, as a comparer may return any magnitude. This also supplies the <
    // by which ValueCompare orders a tuple held as an item.
    friend std::weak_ordering operator<=>(const Tuple& a, const Tuple& b) {
        const int c = a.CompareTo(&b);
        return c < 0 ? std::weak_ordering::less
                     : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
    }

private:
    template <std::size_t I>
    bool EqualsFrom(const Tuple& that, const IEqualityComparer& comparer) const {
        if constexpr (I == N) {
            return true;
        } else {
            if (!comparer.Equals(ItemRef::Of(std::get<I>(items_)), ItemRef::Of(std::get<I>(that.items_))))
                return false;
            return EqualsFrom<I + 1>(that, comparer);
        }
    }

    template <std::size_t... I>
    void HashAll(const IEqualityComparer& comparer, int* out, std::index_sequence<I...>) const {
        ((out[I] = comparer.GetHashCode(ItemRef::Of(std::get<I>(items_)))), ...);
    }

    // The first nonzero result decides and later items are not looked at: (1, 5) against (1, 9)
    // gets 0, then -1. With the default comparer, an item type without an ordering therefore
    // throws only when the items before it tie.
    template <std::size_t I>
    int CompareFrom(const Tuple& that, const IComparer& comparer) const {
        if constexpr (I == N) {
            return 0;
        } else {
            const int c =
                comparer.Compare(ItemRef::Of(std::get<I>(items_)), ItemRef::Of(std::get<I>(that.items_)));
            if (c != 0) return c;
            return CompareFrom<I + 1>(that, comparer);
        }
    }

    template <std::size_t I>
    void AppendFrom(std::string& text) const {
        if constexpr (I < N) {
            if constexpr (I > 0) text += ", ";
            // Only Rest is appended flat; a tuple in another position goes through ToText and its
            // own ToString(), which adds brackets. Create(1, Create(2, 3)) prints (1, (2, 3)),
            // while Create with the numbers 1 to 8 prints a single flat list.
            if constexpr (N == 8 && I == 7) {
                static_cast<const ITuple&>(std::get<I>(items_)).ToString(text);
            } else {
                text += ToText(std::get<I>(items_));
            }
            AppendFrom<I + 1>(text);
        }
    }

    std::tuple<T...> items_;
};

// The factory: Tuple<>::Create(item1, ..., itemN) for one to eight items. With
// eight, the eighth becomes a one-item tuple in Rest.
template <>
class Tuple<> {
public:
    template <class... T>
    requires(sizeof...(T) >= 1 && sizeof...(T) <= 7) static Tuple<std::decay_t<T>...> Create(T&&... items) {
        return Tuple<std::decay_t<T>...>(std::forward<T>(items)...);
    }

    // Wraps the eighth argument even when it is already a tuple: passing the tuple (8, 9) gives a
    // Rest of one item, printed with its own brackets. To use a tuple as Rest directly, call the
    // constructor.
    template <class T1, class T2, class T3, class T4, class T5, class T6, class T7, class T8>
    static auto Create(T1&& i1, T2&& i2, T3&& i3, T4&& i4, T5&& i5, T6&& i6, T7&& i7, T8&& i8) {
        using Rest = Tuple<std::decay_t<T8>>;
        return Tuple<std::decay_t<T1>, std::decay_t<T2>, std::decay_t<T3>, std::decay_t<T4>, std::decay_t<T5>,
                     std::decay_t<T6>, std::decay_t<T7>, Rest>(
            std::forward<T1>(i1), std::forward<T2>(i2), std::forward<T3>(i3), std::forward<T4>(i4),
            std::forward<T5>(i5), std::forward<T6>(i6), std::forward<T7>(i7), Rest(std::forward<T8>(i8)));
    }
};

}  // namespace Zintar

template <class... T>
struct std::hash<Zintar::Tuple<T...>> {
    std::size_t operator()(const Zintar::Tuple<T...>& tuple) const {
        // Going through uint32_t avoids sign extension where size_t has 64 bits: a hash of -1
        // becomes 4294967295.
        return static_cast<std::uint32_t>(tuple.GetHashCode());
    }
};
