#pragma once
// The model sync's notices that it wrote rows, each with the names it wrote
// (config tables, state names, shared-state tables; a name may repeat).
// Listeners run at once, inside Dispatch, over a snapshot of the listeners.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Zintar {

class NamesSignal {
public:
    using Names = std::vector<std::string>;
    using Listener = std::function<void(const Names&)>;

    NamesSignal() = default;
    NamesSignal(const NamesSignal&) = delete;
    NamesSignal& operator=(const NamesSignal&) = delete;
    virtual ~NamesSignal() = default;

    // Returns the id that RemoveListener takes.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void Dispatch(const Names& names) const {
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot) entry.listener(names);
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

struct SyncConfigsSignal final : NamesSignal {};
struct SyncStatesSignal final : NamesSignal {};
struct SyncSharedStateSignal final : NamesSignal {};

}  // namespace Zintar
