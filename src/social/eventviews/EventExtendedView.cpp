/*
 * Turns the result of the event system's state check into one warning line in the log. CheckEvents
 * is reached by its name through the message table that Messages builds, and it needs Inject to
 * have filled eventSystemService first, as it uses the pointer without a test.
 */
#include "social/eventviews/EventExtendedView.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void EventExtendedView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(eventSystemService);
    in.Into(networkCheck);
}

void EventExtendedView::CheckEvents() {
    switch (eventSystemService->CheckEventState()) {
        case EventDispatch::noInternet: engine::Debug::LogWarning("EventExtendedView No Internet Available"); break;
        case EventDispatch::showCurrent: engine::Debug::LogWarning("EventExtendedView Show Current Available"); break;
        case EventDispatch::showAvailable: engine::Debug::LogWarning("EventExtendedView Show Available events"); break;
        case EventDispatch::noEvents: engine::Debug::LogWarning("EventExtendedView No Events Available"); break;
        case EventDispatch::requestFailed: engine::Debug::LogWarning("EventExtendedView Request to server failed"); break;
    }
}

const engine::MessageTable* EventExtendedView::Messages() const {
    // Built at the first call and shared by later ones; starting from the base view's table keeps
    // the messages that GameView answers.
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("CheckEvents", &EventExtendedView::CheckEvents);
    return &table;
}

}  // namespace Zintar
