#pragma once
// The open and close state machine on a popup's scene object. It knows
// nothing of the popup manager: it only tells its listeners when an open has
// begun and completed and when a close has completed. This plain form
// completes opens and closes at once; variants override OnOpen and OnClose to
// wait for their presentation and then call OnOpenComplete / OnCloseComplete.
#include <cstdint>
#include <functional>

#include "core/tasks/EventList.h"
#include "platform/engine/Component.h"

namespace Zintar {

class AppModalView : public engine::CopyableComponent<AppModalView> {
public:
    enum class States : std::int32_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

    AppModalView() = default;
    // A copy starts in the original's state with no listeners.
    AppModalView(const AppModalView& other)
        : CopyableComponent(other), state_(other.state_), isInBackground_(other.isInBackground_) {}

    // Nothing while opening or open; otherwise activates the object, enters
    // Opening, raises OpenEvent and starts the open presentation.
    void Open();
    // Nothing while closing. While opening the close completes at once;
    // otherwise it enters Closing and completes at once in the background,
    // else starts the close presentation.
    void Close();

    States State() const { return state_; }
    void State(States state) { state_ = state; }
    // True unless closed.
    bool IsOpen() const { return state_ != States::Closed; }
    bool IsInBackground() const { return isInBackground_; }

    HandlerId SubscribeOpenEvent(std::function<void()> handler) { return OpenEvent.Subscribe(std::move(handler)); }
    void UnsubscribeOpenEvent(HandlerId id) { OpenEvent.Unsubscribe(id); }
    HandlerId SubscribeOpenCompleteEvent(std::function<void()> handler) {
        return OpenCompleteEvent.Subscribe(std::move(handler));
    }
    void UnsubscribeOpenCompleteEvent(HandlerId id) { OpenCompleteEvent.Unsubscribe(id); }
    HandlerId SubscribeCloseCompleteEvent(std::function<void()> handler) {
        return CloseCompleteEvent.Subscribe(std::move(handler));
    }
    void UnsubscribeCloseCompleteEvent(HandlerId id) { CloseCompleteEvent.Unsubscribe(id); }

    // The start of the open presentation; here it completes at once.
    virtual void OnOpen() { OnOpenComplete(); }
    // State Open, then OpenCompleteEvent.
    virtual void OnOpenComplete();
    // The start of the close presentation; here it completes at once.
    virtual void OnClose() { OnCloseComplete(); }
    // State Closed, the object deactivated, then CloseCompleteEvent (so a
    // listener that releases or destroys the object finds it inactive).
    virtual void OnCloseComplete();
    // Back in front: unless closing, clears the background flag and activates the object.
    virtual void RetunToForeground();
    // Behind another popup: a close under way completes at once; otherwise
    // the flag is set and the object deactivated (the state is kept).
    virtual void MoveToBackground();

protected:
    EventList<> CloseCompleteEvent;
    EventList<> OpenCompleteEvent;
    EventList<> OpenEvent;

private:
    States state_ = States::Closed;
    bool isInBackground_ = false;
};

}  // namespace Zintar
