#pragma once
// The application's focus, pause, quit and scene-loaded notices, as everyone
// but the kernel subscribes to them.
#include <functional>

#include "core/tasks/EventList.h"

namespace Zintar {

class IApplicationEvents {
public:
    virtual ~IApplicationEvents() = default;

    virtual HandlerId SubscribeGainedFocus(std::function<void()> handler) = 0;
    virtual void UnsubscribeGainedFocus(HandlerId id) = 0;
    virtual HandlerId SubscribeLostFocus(std::function<void()> handler) = 0;
    virtual void UnsubscribeLostFocus(HandlerId id) = 0;
    virtual HandlerId SubscribePaused(std::function<void()> handler) = 0;
    virtual void UnsubscribePaused(HandlerId id) = 0;
    // With the seconds spent paused.
    virtual HandlerId SubscribeResumed(std::function<void(float)> handler) = 0;
    virtual void UnsubscribeResumed(HandlerId id) = 0;
    virtual HandlerId SubscribeQuit(std::function<void()> handler) = 0;
    virtual void UnsubscribeQuit(HandlerId id) = 0;
    // With the index of the scene that finished loading.
    virtual HandlerId SubscribeLevelLoaded(std::function<void(int)> handler) = 0;
    virtual void UnsubscribeLevelLoaded(HandlerId id) = 0;
};

}  // namespace Zintar
