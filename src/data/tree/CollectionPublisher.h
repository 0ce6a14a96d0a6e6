#pragma once
// The subscription lists of an observable collection and their notification.
#include <algorithm>
#include <memory>
#include <vector>

#include "data/tree/INotifyCollectionChanged.h"
#include "foundation/collections/WeakReference.h"

namespace Zintar::Collections {

template <class T>
class CollectionPublisher {
public:
    using Handler = CollectionChangedEventHandler<T>;
    using Items = typename Handler::Items;

    void Subscribe(Handler handler) {
        if (std::find(_handlers.begin(), _handlers.end(), handler) == _handlers.end())
            _handlers.push_back(std::move(handler));
    }

    void Subscribe(IRetainerOf<Handler>& target, Handler handler) {
        auto held = std::make_shared<Handler>(std::move(handler));
        _autoReleaseHandlers.emplace_back(held);
        target.Retain(std::move(held));
    }

    void UnSubscribe(const Handler& handler) {
        auto it = std::find(_handlers.begin(), _handlers.end(), handler);
        if (it != _handlers.end()) _handlers.erase(it);
    }

    void UnSubscribe(const void* target) {
        if (target == nullptr) return;
        std::erase_if(_handlers, [target](const Handler& h) { return h.Target() == target; });
    }

    // Strong subscribers in order, then the weak ones still alive (the released
    // are dropped first). A handler's failure ends the notification and reaches
    // the caller. Handlers subscribed during a notification are not called by it.
    void Invoke(const INotifyCollectionChanged<T>& sender, CollectionAction action, const Items& oldItems,
                const Items& newItems) {
        const std::vector<Handler> strong = _handlers;
        for (const auto& handler : strong) handler(sender, action, oldItems, newItems);
        std::erase_if(_autoReleaseHandlers, [](const WeakReference<Handler>& ref) { return ref.expired(); });
        std::vector<std::shared_ptr<Handler>> weak;
        for (const auto& ref : _autoReleaseHandlers)
            if (auto handler = ref.Target()) weak.push_back(std::move(handler));
        for (const auto& handler : weak) (*handler)(sender, action, oldItems, newItems);
    }

    std::size_t StrongCount() const { return _handlers.size(); }
    std::size_t WeakCount() const { return _autoReleaseHandlers.size(); }

private:
    std::vector<Handler> _handlers;
    std::vector<WeakReference<Handler>> _autoReleaseHandlers;
};

}  // namespace Zintar::Collections
