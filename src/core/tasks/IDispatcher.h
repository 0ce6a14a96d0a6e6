#pragma once
// Posting actions to later frames.
#include <functional>

namespace Zintar {

using DispatchAction = std::function<void()>;

class IDispatcher {
public:
    virtual ~IDispatcher() = default;
    // Queues the action to run after minFrameDelay passes of the dispatch loop;
    // nothing runs now.
    virtual void Post(DispatchAction action, int minFrameDelay) = 0;
    // Runs the action at once, in the caller; its exception reaches the caller.
    virtual void Send(DispatchAction action) = 0;
};

}  // namespace Zintar
