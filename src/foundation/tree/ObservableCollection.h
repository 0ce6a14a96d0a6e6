/*
 * Adds change subscription to a collection type by deriving from it and forwarding the
 * subscription calls to one publisher member. Changing and notifying are separate steps: the owner
 * edits the inherited collection, then reports the edit through InvokeHandlers.
 */
#pragma once
// A data-tree collection that keeps change subscribers. Its own changes
// notify nobody; whoever changes it calls InvokeHandlers with what changed.
#include <memory>

#include "foundation/tree/CollectionPublisher.h"

namespace Zintar::Data {

// `Collection` is the base class being observed; `Item` is the element type its handlers receive,
// such as DataPair for an object's pairs.
template <class Collection, class Item>
class ObservableCollection : public Collection, public Collections::INotifyCollectionChanged<Item> {
public:
    using Handler = Collections::CollectionChangedEventHandler<Item>;
    using Items = typename Handler::Items;

    void Subscribe(Handler handler) override { publisher_.Subscribe(std::move(handler)); }
    void Subscribe(IRetainerOf<Handler>& target, Handler handler) override {
        publisher_.Subscribe(target, std::move(handler));
    }
    void UnSubscribe(const Handler& handler) override { publisher_.UnSubscribe(handler); }
    void UnSubscribe(const void* target) override { publisher_.UnSubscribe(target); }

    // Nothing here compares the two lists with the contents, so the caller must make them match
    // the change it made.
    void InvokeHandlers(Collections::CollectionAction action, const Items& oldItems, const Items& newItems) {
        publisher_.Invoke(*this, action, oldItems, newItems);
    }

    std::size_t StrongSubscriptionCount() const { return publisher_.StrongCount(); }
    std::size_t WeakSubscriptionCount() const { return publisher_.WeakCount(); }

private:
    Collections::CollectionPublisher<Item> publisher_;
};

}  // namespace Zintar::Data
