#pragma once
// A lazily sorted sequence. Nothing is read or sorted until it is enumerated;
// each enumeration copies the source as it is at that moment and sorts the
// copy. Further keys refine the order through CreateOrderedEnumerable (or
// ThenBy / ThenByDescending): the first key decides, later keys only break its ties.
// Keys are recomputed at every comparison, so key selectors should be cheap
// and free of side effects. The order of elements that compare equal is not
// defined.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/LazySequence.h"
#include "foundation/collections/ValueTraits.h"

namespace Zintar {

template <class T>
class OrderedEnumerable {
public:
    using value_type = T;
    using Comparison = std::function<int(const T&, const T&)>;
    using iterator = SequenceIterator<T>;
    using const_iterator = SequenceIterator<T>;

    // Refers to an lvalue source (which must outlive this sequence), owns an rvalue one.
    template <std::ranges::input_range R>
    requires std::same_as<std::ranges::range_value_t<std::remove_cvref_t<R>>, T> OrderedEnumerable(
        R&& source, Comparison comparison)
        : source_(sequence_detail::Snapshot(std::forward<R>(source))), comparison_(std::move(comparison)) {
        if (!comparison_) throw std::invalid_argument("OrderedEnumerable: the comparison must not be empty");
    }

    // A new sequence over the same source: this order first, then the key's.
    template <class KeySelector, class KeyComparer>
    OrderedEnumerable CreateOrderedEnumerable(KeySelector keySelector, KeyComparer keyComparer,
                                              bool descending) const {
        Comparison second;
        if (descending) {
            second = [keySelector, keyComparer](const T& a, const T& b) {
                return static_cast<int>(keyComparer(keySelector(b), keySelector(a)));
            };
        } else {
            second = [keySelector, keyComparer](const T& a, const T& b) {
                return static_cast<int>(keyComparer(keySelector(a), keySelector(b)));
            };
        }
        Comparison combined = [first = comparison_, second](const T& a, const T& b) {
            const int c = first(a, b);
            return c != 0 ? c : second(a, b);
        };
        return OrderedEnumerable(source_, std::move(combined));
    }

    // One walk over a sorted copy: not started, yielding, finished.
    class Enumerator {
    public:
        // At the first step the source is copied and sorted.
        bool MoveNext() {
            if (state_ == State::NotStarted) {
                items_ = owner_.SortedCopy();
                state_ = State::Yielding;
                position_ = 0;
            } else if (state_ == State::Yielding) {
                ++position_;
            }
            if (state_ == State::Yielding && position_ < items_.size()) return true;
            Dispose();
            return false;
        }
        const T& Current() const {
            if (state_ != State::Yielding)
                throw std::logic_error("OrderedEnumerable: Current read outside of the walk");
            return items_[position_];
        }
        // A walk cannot be restarted; enumerate the sequence again for a fresh one.
        [[noreturn]] void Reset() {
            throw std::logic_error("OrderedEnumerable: Reset is not supported; enumerate again instead");
        }
        // Ends the walk; a finished enumerator yields nothing more.
        void Dispose() {
            state_ = State::Finished;
            items_.clear();
        }

    private:
        friend class OrderedEnumerable;
        enum class State { NotStarted, Yielding, Finished };
        explicit Enumerator(const OrderedEnumerable& owner) : owner_(owner) {}

        OrderedEnumerable owner_;
        State state_ = State::NotStarted;
        std::vector<T> items_;
        std::size_t position_ = 0;
    };

    Enumerator GetEnumerator() const { return Enumerator(*this); }

    iterator begin() const { return iterator(std::make_shared<const std::vector<T>>(SortedCopy()), 0); }
    iterator end() const { return iterator(); }

private:
    OrderedEnumerable(std::function<std::vector<T>()> source, Comparison comparison)
        : source_(std::move(source)), comparison_(std::move(comparison)) {}

    std::vector<T> SortedCopy() const {
        std::vector<T> items = source_();
        MergeSort(items);
        return items;
    }

    // A merge sort that stays in bounds whatever the comparison answers, so an
    // inconsistent key (NaN, a selector with side effects) gives an odd order, never a crash.
    void MergeSort(std::vector<T>& items) const {
        if (items.size() < 2) return;
        std::vector<T> buffer(items);
        for (std::size_t width = 1; width < items.size(); width *= 2) {
            for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
                const std::size_t mid = std::min(lo + width, items.size());
                const std::size_t hi = std::min(lo + 2 * width, items.size());
                std::size_t i = lo, j = mid, k = lo;
                while (i < mid && j < hi)
                    buffer[k++] = comparison_(items[j], items[i]) < 0 ? items[j++] : items[i++];
                while (i < mid) buffer[k++] = items[i++];
                while (j < hi) buffer[k++] = items[j++];
            }
            items.swap(buffer);
        }
    }

    std::function<std::vector<T>()> source_;
    Comparison comparison_;
};

// Refines the order by a further key, ascending, under the key type's default ordering.
template <class T, class KeySelector>
OrderedEnumerable<T> ThenBy(const OrderedEnumerable<T>& ordered, KeySelector keySelector) {
    using Key = std::decay_t<std::invoke_result_t<KeySelector&, const T&>>;
    static_assert(HasDefaultOrdering<Key>(), "ThenBy: the key type has no default ordering");
    return ordered.CreateOrderedEnumerable(std::move(keySelector), &ValueCompare<Key>, false);
}

// Refines the order by a further key, descending.
template <class T, class KeySelector>
OrderedEnumerable<T> ThenByDescending(const OrderedEnumerable<T>& ordered, KeySelector keySelector) {
    using Key = std::decay_t<std::invoke_result_t<KeySelector&, const T&>>;
    static_assert(HasDefaultOrdering<Key>(), "ThenByDescending: the key type has no default ordering");
    return ordered.CreateOrderedEnumerable(std::move(keySelector), &ValueCompare<Key>, true);
}

}  // namespace Zintar
