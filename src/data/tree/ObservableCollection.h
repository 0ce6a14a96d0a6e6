/*
 * Adds subscriptions to a collection type by inheriting from it and passing the subscription calls
 * on to a publisher member.
 */
#pragma once
// A data-tree collection that keeps change subscribers. Its own changes
// notify nobody; whoever changes it calls InvokeHandlers with what changed.
#include <memory>

#include "data/tree/CollectionPublisher.h"

namespace Zintar::Data {

// Collection is the base that holds the data; Item is the element type handled in notifications.
template <class Collection, class Item>
class ObservableCollection : public Collection, public Collections::INotifyCollectionChanged<Item> {
public:
    using Handler = Collections::CollectionChangedEventHandler<Item>;
    using Items = typename Handler::Items;

    void Subscribe(Handler handler) override { _publisher.Subscribe(std::move(handler)); }
    // The target keeps the handler alive and the publisher only a weak reference, so the
    // subscription ends when the target lets go.
    void Subscribe(IRetainerOf<Handler>& target, Handler handler) override {
        _publisher.Subscribe(target, std::move(handler));
    }
    void UnSubscribe(const Handler& handler) override { _publisher.UnSubscribe(handler); }
    void UnSubscribe(const void* target) override { _publisher.UnSubscribe(target); }

    void InvokeHandlers(Collections::CollectionAction action, const Items& oldItems, const Items& newItems) {
        _publisher.Invoke(*this, action, oldItems, newItems);
    }

    std::size_t StrongSubscriptionCount() const { return _publisher.StrongCount(); }
    // Includes released handlers until the next notification drops them.
    std::size_t WeakSubscriptionCount() const { return _publisher.WeakCount(); }

private:
    Collections::CollectionPublisher<Item> _publisher;
};

}  // namespace Zintar::Data
