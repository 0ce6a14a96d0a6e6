#pragma once
// The subscription lists of an observable collection and their notification.
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/tree/INotifyCollectionChanged.h"
#include "foundation/collections/WeakReference.h"

namespace Zintar::Collections {

template <class T>
class CollectionPublisher {
public:
    using Handler = CollectionChangedEventHandler<T>;
    using Items = typename Handler::Items;

    void Subscribe(Handler handler) {
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
            handlers_.push_back(std::move(handler));
    }

    void Subscribe(IRetainerOf<Handler>& target, Handler handler) {
        auto held = std::make_shared<Handler>(std::move(handler));
        autoReleaseHandlers_.emplace_back(held);
        target.Retain(std::move(held));
    }

    void UnSubscribe(const Handler& handler) {
        auto it = std::find(handlers_.begin(), handlers_.end(), handler);
        if (it != handlers_.end()) handlers_.erase(it);
    }

    void UnSubscribe(const void* target) {
        if (target == nullptr) return;
        std::erase_if(handlers_, [target](const Handler& h) { return h.Target() == target; });
    }

    // Strong subscribers in order, then the weak ones still alive (the released
    // are dropped first). A handler's failure ends the notification and reaches
    // the caller. Handlers subscribed during a notification are not called by it.
    void Invoke(const INotifyCollectionChanged<T>& sender, CollectionAction action, const Items& oldItems,
                const Items& newItems) {
        const std::vector<Handler> strong = handlers_;
        for (const auto& handler : strong) handler(sender, action, oldItems, newItems);
        std::erase_if(autoReleaseHandlers_, [](const WeakReference<Handler>& ref) { return ref.expired(); });
        std::vector<std::shared_ptr<Handler>> weak;
        for (const auto& ref : autoReleaseHandlers_)
            if (auto handler = ref.Target()) weak.push_back(std::move(handler));
        for (const auto& handler : weak) (*handler)(sender, action, oldItems, newItems);
    }

    std::size_t StrongCount() const { return handlers_.size(); }
    std::size_t WeakCount() const { return autoReleaseHandlers_.size(); }

private:
    std::vector<Handler> handlers_;
    std::vector<WeakReference<Handler>> autoReleaseHandlers_;
};

}  // namespace Zintar::Collections
