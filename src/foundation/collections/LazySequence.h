#pragma once
// Deferred sequences. A LazySequence reads its source only when it is
// enumerated, and anew at every enumeration, so it sees what was added to the
// source after it was made. A source passed as an lvalue is referred to (it
// must outlive the sequence); a source passed as an rvalue is owned.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zintar {

namespace sequence_detail {

// A callable returning the source range by reference: an lvalue is borrowed, an rvalue owned.
template <class R>
auto Capture(R&& source) {
    if constexpr (std::is_lvalue_reference_v<R>) {
        return [p = &source]() -> auto& {
            return *p;
        };
    } else {
        auto owned = std::make_shared<std::remove_cvref_t<R>>(std::forward<R>(source));
        return [owned]() -> auto& {
            return *owned;
        };
    }
}

// A function that copies the source, in its state at the call, into a new vector.
template <class R, class T = std::ranges::range_value_t<std::remove_cvref_t<R>>>
std::function<std::vector<T>()> Snapshot(R&& source) {
    return [get = Capture(std::forward<R>(source))]() {
        std::vector<T> copy;
        for (auto&& element : get()) copy.push_back(element);
        return copy;
    };
}

}  // namespace sequence_detail

// A forward iterator over a vector shared by the enumeration that made it.
template <class T>
class SequenceIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    SequenceIterator() = default;
    SequenceIterator(std::shared_ptr<const std::vector<T>> items, std::size_t position)
        : items_(std::move(items)), position_(position) {}

    reference operator*() const { return (*items_)[position_]; }
    pointer operator->() const { return &(*items_)[position_]; }
    SequenceIterator& operator++() {
        ++position_;
        return *this;
    }
    SequenceIterator operator++(int) {
        auto before = *this;
        ++position_;
        return before;
    }
    friend bool operator==(const SequenceIterator& a, const SequenceIterator& b) {
        if (a.AtEnd() || b.AtEnd()) return a.AtEnd() && b.AtEnd();
        return a.items_ == b.items_ && a.position_ == b.position_;
    }

private:
    bool AtEnd() const { return !items_ || position_ >= items_->size(); }

    std::shared_ptr<const std::vector<T>> items_;
    std::size_t position_ = 0;
};

template <class T>
class LazySequence {
public:
    using value_type = T;
    using iterator = SequenceIterator<T>;
    using const_iterator = SequenceIterator<T>;

    explicit LazySequence(std::function<std::vector<T>()> produce) : produce_(std::move(produce)) {}

    // Each call runs the deferred query afresh.
    iterator begin() const { return iterator(std::make_shared<const std::vector<T>>(produce_()), 0); }
    iterator end() const { return iterator(); }

private:
    std::function<std::vector<T>()> produce_;
};

}  // namespace Zintar
