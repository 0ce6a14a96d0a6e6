#pragma once
// Lazy sequences that compute one element per step while they are
// enumerated. Each enumeration (each begin(), each GetEnumerator()) starts
// again from the beginning with fresh state; an enumerator cannot be rewound
// (Reset throws engine::NotSupportedError).
//
// Write one from a factory of step functions: the factory runs at each
// enumeration and returns the function that yields the next element, or
// std::nullopt at the end:
//     Sequence<int> Count(int n) {
//         return Sequence<int>::FromSteps([n] {
//             return [i = 0, n]() mutable -> std::optional<int> {
//                 if (i >= n) return std::nullopt;
//                 return i++;
//             };
//         });
//     }
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Zintar {

template <class T>
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    // Computes the next element; false at the end.
    virtual bool MoveNext() = 0;
    // The element of the last successful MoveNext.
    virtual const T& Current() const = 0;
    virtual void Reset() { throw engine::NotSupportedError("a lazy sequence cannot be rewound"); }
};

template <class T>
class Sequence {
public:
    using Step = std::function<std::optional<T>()>;
    using Factory = std::function<std::unique_ptr<IEnumerator<T>>()>;

    explicit Sequence(Factory factory) : factory_(std::move(factory)) {}

    static Sequence FromSteps(std::function<Step()> makeStep) {
        return Sequence([makeStep = std::move(makeStep)]() -> std::unique_ptr<IEnumerator<T>> {
            return std::make_unique<StepEnumerator>(makeStep());
        });
    }

    std::unique_ptr<IEnumerator<T>> GetEnumerator() const { return factory_(); }

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        explicit iterator(std::shared_ptr<IEnumerator<T>> e) : e_(std::move(e)) { Advance(); }
        const T& operator*() const { return e_->Current(); }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return !it.e_; }

    private:
        void Advance() {
            if (e_ && !e_->MoveNext()) e_.reset();
        }
        std::shared_ptr<IEnumerator<T>> e_;
    };

    iterator begin() const { return iterator(std::shared_ptr<IEnumerator<T>>(GetEnumerator())); }
    std::default_sentinel_t end() const { return {}; }

    // Runs one whole enumeration.
    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (const T& element : *this) out.push_back(element);
        return out;
    }

private:
    class StepEnumerator final : public IEnumerator<T> {
    public:
        explicit StepEnumerator(Step step) : step_(std::move(step)) {}
        bool MoveNext() override {
            if (done_) return false;
            current_ = step_();
            if (!current_) done_ = true;
            return !done_;
        }
        const T& Current() const override {
            if (!current_) throw std::logic_error("the enumerator is not on an element");
            return *current_;
        }

    private:
        Step step_;
        std::optional<T> current_;
        bool done_ = false;
    };

    Factory factory_;
};

}  // namespace Zintar
