#pragma once
// A list of callbacks raised together: the events of tasks, actions and
// queues. Subscribing returns an id that unsubscribes. Raising walks a
// snapshot, so a handler added while the event is being raised is not called
// by that raise, and handlers may unsubscribe themselves safely.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zintar {

using HandlerId = std::uint64_t;

template <class... Args>
class EventList {
public:
    using Handler = std::function<void(Args...)>;

    // An empty handler is accepted and ignored (id 0), as raising must never fail.
    HandlerId Subscribe(Handler handler) {
        if (!handler) return 0;
        HandlerId id = ++lastId_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    // Unknown ids (0 included) are ignored.
    void Unsubscribe(HandlerId id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->id == id) {
                handlers_.erase(it);
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        // Copy the shared handlers so the raise survives changes to the list and
        // even the destruction of the list's owner by a handler.
        auto snapshot = handlers_;
        for (const auto& entry : snapshot) (*entry.handler)(args...);
    }

    std::size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    HandlerId lastId_ = 0;
};

}  // namespace Zintar
