#pragma once
// A level actor's list of per-frame callbacks (the hero's, a patron's, the
// feed bar's `Updater`). A callback is named by a key; adding a key first
// removes it, so no callback is ever present twice. Invoke runs the callbacks
// present when it starts, in the order they were added: one removed or added
// during the call takes effect from the next call.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Zintar {

template <class Key>
class ActorUpdater {
public:
    void Add(Key key, std::function<void()> callback) {
        Remove(key);
        entries_.emplace_back(key, std::move(callback));
    }
    void Remove(Key key) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [key](const auto& e) { return e.first == key; }),
                       entries_.end());
    }
    bool Has(Key key) const {
        return std::any_of(entries_.begin(), entries_.end(), [key](const auto& e) { return e.first == key; });
    }
    void Invoke() {
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) entry.second();
    }
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const auto& entry : entries_) keys.push_back(entry.first);
        return keys;
    }

private:
    std::vector<std::pair<Key, std::function<void()>>> entries_;
};

}  // namespace Zintar
