#pragma once
// The copy a per-frame pass over a list takes so that the list may change
// under it (a callback that adds or removes entries, or removes itself):
// Run copies the items into storage this object keeps, calls `each` on every
// copied item in order, and clears the copy, keeping its capacity. So a pass
// over a list that has not grown allocates nothing.
//
// A pass begun inside another pass of the same snapshot (a callback that
// runs its own list again) copies into storage of its own. An exception from
// `each` ends the pass and leaves the snapshot ready for the next one.
#include <vector>

namespace Zintar {

template <class T>
class PassSnapshot {
public:
    // A copy of an object that owns a snapshot starts with an idle one of its own.
    PassSnapshot() = default;
    PassSnapshot(const PassSnapshot&) {}
    PassSnapshot& operator=(const PassSnapshot&) { return *this; }

    template <class Items, class Each>
    void Run(const Items& items, Each&& each) {
        if (running_) {
            const std::vector<T> own(items.begin(), items.end());
            for (const T& item : own) each(item);
            return;
        }
        running_ = true;
        struct Done {
            PassSnapshot& snapshot;
            ~Done() {
                snapshot.copy_.clear();
                snapshot.running_ = false;
            }
        } done{*this};
        copy_.assign(items.begin(), items.end());
        for (const T& item : copy_) each(item);
    }

private:
    std::vector<T> copy_;
    bool running_ = false;
};

}  // namespace Zintar
