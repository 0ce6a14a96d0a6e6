#pragma once
// A collection-change callback with an identity: two handlers are equal when
// they are the same member function bound to the same object, or copies of
// one handler made from a plain callable. The signal layer can wrap these.
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tree/CollectionAction.h"

namespace Zintar::Collections {

template <class T>
class INotifyCollectionChanged;

template <class T>
class CollectionChangedEventHandler {
public:
    using Items = std::vector<T>;
    using Function = std::function<void(const INotifyCollectionChanged<T>& sender, CollectionAction action,
                                        const Items& oldItems, const Items& newItems)>;

    // A handler over a plain callable, bound to no object.
    explicit CollectionChangedEventHandler(Function function)
        : function_(std::move(function)), method_(std::make_shared<int>(0)) {}

    // A member function bound to an object; the object must outlive the subscription
    // (a weak subscription through a retainer is the way to tie them).
    template <class C>
    CollectionChangedEventHandler(C* target, void (C::*method)(const INotifyCollectionChanged<T>&, CollectionAction,
                                                               const Items&, const Items&))
        : target_(target) {
        if (target == nullptr || method == nullptr) throw std::invalid_argument("a bound handler needs an object and a method");
        function_ = [target, method](const INotifyCollectionChanged<T>& sender, CollectionAction action,
                                     const Items& oldItems, const Items& newItems) {
            (target->*method)(sender, action, oldItems, newItems);
        };
        methodKey_.resize(sizeof method);
        std::memcpy(methodKey_.data(), &method, sizeof method);
    }

    void operator()(const INotifyCollectionChanged<T>& sender, CollectionAction action, const Items& oldItems,
                    const Items& newItems) const {
        function_(sender, action, oldItems, newItems);
    }

    // The object the handler is bound to; none for a plain callable.
    const void* Target() const { return target_; }

    friend bool operator==(const CollectionChangedEventHandler& a, const CollectionChangedEventHandler& b) {
        return a.target_ == b.target_ && a.method_ == b.method_ && a.methodKey_ == b.methodKey_;
    }

private:
    Function function_;
    const void* target_ = nullptr;
    std::shared_ptr<int> method_;  // identity of a plain callable, shared by its copies
    std::string methodKey_;        // the bytes of a bound member function pointer
};

}  // namespace Zintar::Collections
