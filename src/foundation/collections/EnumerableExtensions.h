#pragma once
// Eager operations over any sequence (anything with begin and end), except
// SelectDistinct, which is deferred like a query. Failures raised by a
// selector, predicate or action end the operation and reach the caller.
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/collections/DefaultingDictionary.h"
#include "foundation/collections/LazySequence.h"
#include "foundation/collections/ValueTraits.h"

namespace Zintar {

class EnumerableExtensions {
    template <class R>
    using Element = std::ranges::range_value_t<std::remove_cvref_t<R>>;

    // 32-bit wrap-around addition without signed overflow.
    static int WrapAdd(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }

public:
    // 32-bit sum (wraps on overflow); 0 for an empty sequence.
    template <std::ranges::input_range R>
    requires std::same_as < Element<R>,
    int > static int Sum(R&& source) {
        int sum = 0;
        for (int value : source) sum = WrapAdd(sum, value);
        return sum;
    }

    template <std::ranges::input_range R, class Selector>
    static int Sum(R&& source, Selector selector) {
        int sum = 0;
        for (auto&& element : source) sum = WrapAdd(sum, static_cast<int>(selector(element)));
        return sum;
    }

    // The largest int; INT_MIN for an empty sequence.
    template <std::ranges::input_range R>
    requires std::same_as < Element<R>,
    int > static int Max(R&& source) {
        int max = INT_MIN;
        for (int value : source)
            if (value > max) max = value;
        return max;
    }

    // The largest double; the most negative finite double for an empty sequence. NaN is skipped.
    template <std::ranges::input_range R>
    requires std::same_as < Element<R>,
    double > static double Max(R&& source) {
        double max = std::numeric_limits<double>::lowest();
        for (double value : source)
            if (value > max) max = value;
        return max;
    }

    // The largest int the selector gives; INT_MIN for an empty sequence.
    template <std::ranges::input_range R, class Selector>
    static int Max(R&& source, Selector selector) {
        int max = INT_MIN;
        for (auto&& element : source) {
            const int value = static_cast<int>(selector(element));
            if (value > max) max = value;
        }
        return max;
    }

    // Left fold from the seed.
    template <std::ranges::input_range R, class TAccumulate, class Func>
    static TAccumulate Aggregate(R&& source, TAccumulate seed, Func func) {
        TAccumulate accumulator = std::move(seed);
        for (auto&& element : source) accumulator = func(std::move(accumulator), element);
        return accumulator;
    }

    // Calls the action on every element in order; over a dictionary the action
    // may take the pair or the key and the value.
    template <std::ranges::input_range R, class Action>
    static void ForEach(R&& source, Action action) {
        for (auto&& element : source) {
            if constexpr (std::is_invocable_v<Action&, decltype(element)>) {
                action(element);
            } else {
                action(element.first, element.second);
            }
        }
    }

    // The zero-based position of the first element that satisfies the predicate; -1 when none does.
    template <std::ranges::input_range R, class Predicate>
    static int FirstIndex(R&& source, Predicate predicate) {
        int index = 0;
        for (auto&& element : source) {
            if (predicate(element)) return index;
            if (index == INT_MAX)
                throw std::length_error("FirstIndex: the sequence is longer than an int can count");
            ++index;
        }
        return -1;
    }

    // Order-sensitive: h = h * 31 + hash(element), 32-bit wrap-around; an absent element hashes as 0.
    template <std::ranges::input_range R>
    static int CalculateHash(R&& source) {
        std::uint32_t h = 0;
        for (auto&& element : source) h = h * 31u + static_cast<std::uint32_t>(HashCode(element));
        return static_cast<int>(h);
    }

    // Deferred: the first element of each group of elements with equal keys,
    // groups in the order of their first element. The source is read when the
    // result is enumerated (an lvalue source must outlive the result).
    template <std::ranges::input_range R, class GroupSelector>
    static LazySequence<Element<R>> SelectDistinct(R&& source, GroupSelector groupSelector) {
        using T = Element<R>;
        using Key = std::decay_t<std::invoke_result_t<GroupSelector&, const T&>>;
        auto get = sequence_detail::Capture(std::forward<R>(source));
        return LazySequence<T>([get, groupSelector]() mutable {
            std::unordered_set<Key, KeyHash<Key>, KeyEquals<Key>> seen;
            std::vector<T> firsts;
            for (auto&& element : get()) {
                if (seen.insert(groupSelector(element)).second) firsts.push_back(element);
            }
            return firsts;
        });
    }

    // Each element under its key, the default being the element type's default
    // value; a later element with the same key replaces an earlier one.
    template <std::ranges::input_range R, class KeySelector>
    static auto ToDefaultingDictionary(R&& source, KeySelector keySelector) {
        return ToDefaultingDictionary(
            std::forward<R>(source), std::move(keySelector),
            [](const Element<R>& element) { return element; }, Element<R>{});
    }

    template <std::ranges::input_range R, class KeySelector, class ValueSelector>
    static auto ToDefaultingDictionary(R&& source, KeySelector keySelector, ValueSelector valueSelector) {
        using Value = std::decay_t<std::invoke_result_t<ValueSelector&, const Element<R>&>>;
        return ToDefaultingDictionary(std::forward<R>(source), std::move(keySelector),
                                      std::move(valueSelector), Value{});
    }

    template <std::ranges::input_range R, class KeySelector, class ValueSelector, class TValue>
    static auto ToDefaultingDictionary(R&& source, KeySelector keySelector, ValueSelector valueSelector,
                                       TValue defaultValue) {
        using Key = std::decay_t<std::invoke_result_t<KeySelector&, const Element<R>&>>;
        DefaultingDictionary<Key, TValue> dictionary(std::move(defaultValue));
        for (auto&& element : source) dictionary.Set(keySelector(element), valueSelector(element));
        return dictionary;
    }

private:
    template <class Key>
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return static_cast<std::uint32_t>(HashCode(key)); }
    };
    template <class Key>
    struct KeyEquals {
        bool operator()(const Key& a, const Key& b) const { return ValueEquals(a, b); }
    };
};

}  // namespace Zintar
