/*
 * Joins the object node to a publisher, so that handlers are told of changes as pairs of key and
 * node, with the object as the sender.
 */
#pragma once
// A DataObject that keeps change subscribers over its (key, node) pairs. Its
// own changes notify nobody; whoever changes it calls InvokeHandlers.
#include "data/tree/CollectionPublisher.h"
#include "data/tree/DataObject.h"

namespace Zintar::Data {

class ObservableDataObject : public DataObject, public Collections::INotifyCollectionChanged<DataPair> {
public:
    using Handler = Collections::CollectionChangedEventHandler<DataPair>;
    using Items = Handler::Items;

    ObservableDataObject() = default;
    static std::shared_ptr<ObservableDataObject> Create() { return std::make_shared<ObservableDataObject>(); }

    void Subscribe(Handler handler) override { _publisher.Subscribe(std::move(handler)); }
    // Ownership goes to the target, which must retain the handler for as long as it wants
    // notifications.
    void Subscribe(IRetainerOf<Handler>& target, Handler handler) override {
        _publisher.Subscribe(target, std::move(handler));
    }
    void UnSubscribe(const Handler& handler) override { _publisher.UnSubscribe(handler); }
    // Removes all strong handlers bound to that target; null removes none, and weak subscriptions
    // are not touched.
    void UnSubscribe(const void* target) override { _publisher.UnSubscribe(target); }

    // Strong handlers run before weak ones, and an exception from one of them keeps the rest from
    // being called.
    void InvokeHandlers(Collections::CollectionAction action, const Items& oldItems, const Items& newItems) {
        _publisher.Invoke(*this, action, oldItems, newItems);
    }

    std::size_t StrongSubscriptionCount() const { return _publisher.StrongCount(); }
    std::size_t WeakSubscriptionCount() const { return _publisher.WeakCount(); }

private:
    Collections::CollectionPublisher<DataPair> _publisher;
};

}  // namespace Zintar::Data
