#pragma once
// A level actor's list of per-frame callbacks (the hero's, a patron's, the
// feed bar's `Updater`). A callback is named by a key; adding a key first
// removes it, so no callback is ever present twice. Invoke runs the callbacks
// present when it starts, in the order they were added: one removed or added
// during the call takes effect from the next call (Has and Keys tell the list
// as changed so far).
//
// Invoking copies nothing and allocates nothing: the list itself does not
// change during a pass; the changes made meanwhile wait beside it and are
// applied, in the order made, when the pass ends (also by an exception).
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Zintar {

template <class Key>
class ActorUpdater {
public:
    ActorUpdater() = default;
    // A copy holds the list as changed so far, and no pass.
    ActorUpdater(const ActorUpdater& other) : entries_(other.Current()) {}
    ActorUpdater& operator=(const ActorUpdater& other) {
        if (this == &other) return *this;
        auto entries = other.Current();
        if (running_) {
            pending_.push_back({Key{}, {}, Change::Kind::Replace, std::move(entries)});
        } else {
            entries_ = std::move(entries);
        }
        return *this;
    }

    void Add(Key key, std::function<void()> callback) {
        if (running_) {
            pending_.push_back({key, std::move(callback), Change::Kind::Add, {}});
            return;
        }
        RemoveNow(entries_, key);
        entries_.emplace_back(key, std::move(callback));
    }
    void Remove(Key key) {
        if (running_) {
            pending_.push_back({key, {}, Change::Kind::Remove, {}});
            return;
        }
        RemoveNow(entries_, key);
    }
    bool Has(Key key) const {
        if (!pending_.empty()) {
            const auto current = Current();
            return std::any_of(current.begin(), current.end(), [key](const auto& e) { return e.first == key; });
        }
        return std::any_of(entries_.begin(), entries_.end(), [key](const auto& e) { return e.first == key; });
    }
    void Invoke() {
        if (running_) {
            // A callback runs the list again: that pass sees the changes made so far.
            const auto current = Current();
            for (const auto& entry : current) entry.second();
            return;
        }
        running_ = true;
        struct Done {
            ActorUpdater& updater;
            ~Done() {
                updater.running_ = false;
                updater.ApplyPending();
            }
        } done{*this};
        for (const auto& entry : entries_) entry.second();
    }
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const auto& entry : Current()) keys.push_back(entry.first);
        return keys;
    }

private:
    using Entry = std::pair<Key, std::function<void()>>;
    struct Change {
        enum class Kind { Add, Remove, Replace };
        Key key;
        std::function<void()> callback;
        Kind kind;
        std::vector<Entry> entries;  // for Replace
    };

    static void RemoveNow(std::vector<Entry>& entries, Key key) {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [key](const auto& e) { return e.first == key; }),
                      entries.end());
    }
    static void Apply(std::vector<Entry>& entries, Change& change) {
        switch (change.kind) {
            case Change::Kind::Add:
                RemoveNow(entries, change.key);
                entries.emplace_back(change.key, std::move(change.callback));
                break;
            case Change::Kind::Remove: RemoveNow(entries, change.key); break;
            case Change::Kind::Replace: entries = std::move(change.entries); break;
        }
    }
    // The list with the waiting changes applied.
    std::vector<Entry> Current() const {
        std::vector<Entry> entries = entries_;
        for (Change change : pending_) Apply(entries, change);
        return entries;
    }
    void ApplyPending() {
        for (Change& change : pending_) Apply(entries_, change);
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Change> pending_;
    bool running_ = false;
};

}  // namespace Zintar
