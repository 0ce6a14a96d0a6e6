/*
 * Keeps the map's event button and its text in step with the event system, and opens the popup
 * that fits the event state. A click and the EventModalRequested signal both end in CheckEvents,
 * so they share one choice of popup. The listener added in OnStart is taken off again in
 * RemoveListeners.
 */
#include "social/eventviews/EventRequestExtendedView.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "social/eventviews/EventPopups.h"

namespace Zintar {

EventRequestExtendedView::EventRequestExtendedView(const EventRequestExtendedView& other)
    : engine::CopyableComponent<EventRequestExtendedView, GameView>(other),
      timerText(other.timerText),
      mapTutorial(other.mapTutorial) {}

void EventRequestExtendedView::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    timerText = map.Find(timerText);
    // The layout reference is an interface, while the clone map is searched by component, hence
    // the cast there and back. A null or non-component pointer skips this and stays as it is.
    if (auto* tutorial = dynamic_cast<engine::Component*>(mapTutorial))
        mapTutorial = dynamic_cast<IEventButtonDisplay*>(map.Find(tutorial));
}

void EventRequestExtendedView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(eventSystemService);
    in.Into(modalityManager);
    in.Into(networkCheck);
    in.Into(eventModalRequested);
    in.IntoOptional(deltaDNAEventsService);
    in.Into(eventNotConnectedPopupModalStarted);
    in.Into(currentEventPopupModalStarted);
    in.Into(eventAvailableEventsPopupModalStarted);
    in.Into(eventNoEventsPopupModalStarted);
}

void EventRequestExtendedView::OnStart() {
    GameView::OnStart();
    if (!eventSystemService) return;  // joined no context
    SetObjectActive(networkCheck->HasInternetConnection());
    // The id guards against a second listener if OnStart runs again. The lambda holds a bare this,
    // so RemoveListeners must run before the view goes away.
    if (!requestedListener_) requestedListener_ = eventModalRequested->AddListener([this] { OnPopupRequested(); });
}

void EventRequestExtendedView::RemoveListeners() {
    if (eventModalRequested && requestedListener_) eventModalRequested->RemoveListener(requestedListener_);
    requestedListener_ = {};
    GameView::RemoveListeners();
}

void EventRequestExtendedView::OnUpdate() {
    if (!eventSystemService || !timerText) return;
    const auto& current = eventSystemService->GetCurrentEvents();
    // front() is only valid on a non-empty list, so this test has to stay ahead of the countdown.
    if (!current.empty()) {
        timerText->text = eventSystemService->TimeUntilEventEndsFormatted(
            current.front()->id, EventSystemService::DailyTimeFormat, EventSystemService::IntraDayTimeFormat);
        return;
    }
    timerText->text = eventSystemService->HaveAvailableEvents() ? "Available" : "Not available";
}

void EventRequestExtendedView::OnClick() {
    CheckEvents();
    // The analytics service is injected as optional and may be null; the popup opens either way.
    if (deltaDNAEventsService) deltaDNAEventsService->TimedGameEvent();
}

void EventRequestExtendedView::CheckEvents() {
    // In each case the popup is added before its signal goes out, so listeners run with the popup
    // already handed to the manager.
    switch (eventSystemService->CheckEventState()) {
        case EventDispatch::noInternet:
            EventPopups::Open(*modalityManager, EventPopups::NotConnected);
            eventNotConnectedPopupModalStarted->Dispatch();
            break;
        case EventDispatch::showCurrent:
            EventPopups::Open(*modalityManager, EventPopups::CurrentEvent);
            currentEventPopupModalStarted->Dispatch();
            break;
        case EventDispatch::showAvailable:
            EventPopups::Open(*modalityManager, EventPopups::AvailableEvents);
            eventAvailableEventsPopupModalStarted->Dispatch();
            break;
        case EventDispatch::noEvents:
        // A failed request shares the popup for no events, so the player cannot tell the two
        // apart.
        case EventDispatch::requestFailed:
            EventPopups::Open(*modalityManager, EventPopups::NoEvents);
            eventNoEventsPopupModalStarted->Dispatch();
            break;
    }
}

void EventRequestExtendedView::SetObjectActive(bool active) {
    if (mapTutorial) mapTutorial->DisplayEventButton(active);
}

const engine::MessageTable* EventRequestExtendedView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("OnClick", &EventRequestExtendedView::OnClick);
    return &table;
}

}  // namespace Zintar
