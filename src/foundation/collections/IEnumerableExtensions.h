#pragma once
#include <ranges>
#include <type_traits>
#include <utility>

#include "foundation/collections/OrderedEnumerable.h"
#include "foundation/collections/ValueTraits.h"

namespace Zintar {

class IEnumerableExtensions {
public:
    // A lazily sorted view of the source, ascending by the key under the key
    // type's default ordering. Nothing is read until enumeration; an lvalue
    // source is referred to (it must outlive the result), an rvalue one owned.
    template <std::ranges::input_range R, class KeySelector>
    static auto OrderBy(R&& source, KeySelector keySelector) {
        using T = std::ranges::range_value_t<std::remove_cvref_t<R>>;
        using Key = std::decay_t<std::invoke_result_t<KeySelector&, const T&>>;
        static_assert(HasDefaultOrdering<Key>(), "OrderBy: the key type has no default ordering");
        typename OrderedEnumerable<T>::Comparison comparison = [keySelector](const T& a, const T& b) {
            return ValueCompare<Key>(keySelector(a), keySelector(b));
        };
        return OrderedEnumerable<T>(std::forward<R>(source), std::move(comparison));
    }
};

}  // namespace Zintar
