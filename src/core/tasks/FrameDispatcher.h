#pragma once
// A component that runs posted actions after a number of passes of its
// per-frame dispatch loop. The loop starts in the creation step; subclasses
// that replace the creation step (RoutineFactory and below) run no loop
// unless they call FrameDispatcher::OnCreate themselves, as the kernel does.
#include <deque>
#include <vector>

#include "core/tasks/IDispatcher.h"
#include "platform/engine/Component.h"

namespace Zintar {

class FrameDispatcher : public engine::Component, public virtual IDispatcher {
public:
    // The most entries taken from the queue of new posts in one pass; negative: no limit.
    int actionsPerIteration = -1;

    // A delay of 0 or less counts as 1: the entry runs in the next pass rather
    // than staying listed for ever without running.
    void Post(DispatchAction action, int minFrameDelay) override;
    void Send(DispatchAction action) override;

protected:
    struct Entry {
        DispatchAction action;
        int delay = 0;
    };

    // Starts the dispatch loop; its first pass runs inside this call.
    void OnCreate() override;
    void OnDestroyed() override;

    std::vector<Entry> post_;  // taken entries, in the order taken
    std::deque<Entry> news_;   // posted, not yet taken

private:
    class Loop;
    void RunPass();
};

}  // namespace Zintar
