#pragma once
// A multicast event: handlers added with Add are called in order by Invoke,
// over a snapshot (a handler added or removed during a call takes effect from
// the next one). Raising it with no handlers does nothing.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Zintar {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = std::int64_t;

    // Returns the id that removes the handler. Empty handlers are ignored (id 0).
    HandlerId Add(Handler handler) {
        if (!handler) return 0;
        const HandlerId id = ++lastId_;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    // False when no handler has that id.
    bool Remove(HandlerId id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first != id) continue;
            handlers_.erase(it);
            return true;
        }
        return false;
    }
    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(args...);
    }
    std::size_t Count() const { return handlers_.size(); }

private:
    std::vector<std::pair<HandlerId, Handler>> handlers_;
    HandlerId lastId_ = 0;
};

}  // namespace Zintar
