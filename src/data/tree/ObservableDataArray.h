/*
 * Joins the array node to a publisher, which holds the subscriptions apart from the items.
 * Handlers receive the array itself as the sender.
 */
#pragma once
// A DataArray that keeps change subscribers. Its own changes notify nobody;
// whoever changes it calls InvokeHandlers with what changed.
#include "data/tree/CollectionPublisher.h"
#include "data/tree/DataArray.h"

namespace Zintar::Data {

class ObservableDataArray : public DataArray,
                            public Collections::INotifyCollectionChanged<DataElementPtr> {
public:
    using Handler = Collections::CollectionChangedEventHandler<DataElementPtr>;
    using Items = Handler::Items;

    ObservableDataArray() = default;
    static std::shared_ptr<ObservableDataArray> Create() { return std::make_shared<ObservableDataArray>(); }

    // The publisher holds this handler strongly until it is unsubscribed; an equal one already in
    // the list is not added again.
    void Subscribe(Handler handler) override { _publisher.Subscribe(std::move(handler)); }
    void Subscribe(IRetainerOf<Handler>& target, Handler handler) override {
        _publisher.Subscribe(target, std::move(handler));
    }
    // Searches the strong list only. A handler subscribed through a retainer goes when its
    // retainer releases it.
    void UnSubscribe(const Handler& handler) override { _publisher.UnSubscribe(handler); }
    void UnSubscribe(const void* target) override { _publisher.UnSubscribe(target); }

    // The action and item lists go to handlers unchecked against the array, so the caller must
    // pass what really happened.
    void InvokeHandlers(Collections::CollectionAction action, const Items& oldItems, const Items& newItems) {
        _publisher.Invoke(*this, action, oldItems, newItems);
    }

    std::size_t StrongSubscriptionCount() const { return _publisher.StrongCount(); }
    std::size_t WeakSubscriptionCount() const { return _publisher.WeakCount(); }

private:
    Collections::CollectionPublisher<DataElementPtr> _publisher;
};

}  // namespace Zintar::Data
