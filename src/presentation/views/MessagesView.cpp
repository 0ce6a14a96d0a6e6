/*
 * Recounts the messages at registration and whenever one of the two signals arrives, then switches
 * the badge objects to match. The signals serve as prompts: their payloads are ignored and the
 * number is read afresh from the injected count sources. AddListeners and RemoveListeners form a
 * pair through the stored listener ids.
 */
#include "presentation/views/MessagesView.h"

#include <string>

#include "foundation/debug/Debugger.h"

namespace Zintar {

void MessagesView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(requestsStateModel);
    in.Into(requestReceivedSignal);
    in.Into(eventSystemService);
    in.Into(eventEndedSignal);
}

void MessagesView::OnRegister() {
    MainView::OnRegister();
    UpdateCounterUI();
}

void MessagesView::AddListeners() {
    Debugger::Assert(requestReceivedSignal && eventEndedSignal, "MessagesView.AddListeners() - the signals are required");
    requestsListener_ = requestReceivedSignal->AddListener(
        [this](std::vector<std::shared_ptr<RequestStateData>> requests) { OnRequestsReceived(std::move(requests)); });
    eventsListener_ = eventEndedSignal->AddListener([this](std::string eventId) { OnEventEnded(std::move(eventId)); });
}

void MessagesView::RemoveListeners() {
    // The tests on signal and id let this run when nothing was added, and clearing the ids makes a
    // second call do nothing.
    if (requestReceivedSignal && requestsListener_) requestReceivedSignal->RemoveListener(requestsListener_);
    if (eventEndedSignal && eventsListener_) eventEndedSignal->RemoveListener(eventsListener_);
    requestsListener_ = {};
    eventsListener_ = {};
}

int MessagesView::CalcMessagesCount() const {
    // Each source is asserted inside its lambda, so a badge that counts events alone works without
    // a requests model, and the other way round.
    auto events = [this] {
        Debugger::Assert(eventSystemService != nullptr, "MessagesView - the event system service is required");
        return eventSystemService->EndedEventsCount();
    };
    auto requests = [this] {
        Debugger::Assert(requestsStateModel != nullptr, "MessagesView - the requests model is required");
        return requestsStateModel->NewRequestsCount();
    };
    switch (messagesType) {
        case MessagesViewCounterType::Events: return events();
        case MessagesViewCounterType::Requests: return requests();
        // With 2 ended events and 3 new requests this gives 5; both sources are required here.
        case MessagesViewCounterType::All: return events() + requests();
    }
    // Reached only for a value outside the enum; a count of 0 then shows the no-messages state.
    return 0;
}

void MessagesView::UpdateCounterUI() {
    const int count = CalcMessagesCount();
    // The counter keeps its old text at zero, since its number is written only for a positive
    // count.
    if (count <= 0) {
        ShowCircleAndCounter(false);
        return;
    }
    ShowCircleAndCounter(true);
    if (auto* counter = newCounter.Get()) counter->text = std::to_string(count);
}

void MessagesView::ShowCircleAndCounter(bool enabled) {
    // The two groups get opposite states, and empty references in either are skipped.
    for (const auto& object : newMessagesArrivedUI)
        if (auto* o = object.Get()) o->SetActive(enabled);
    for (const auto& object : noNewMessagesUI)
        if (auto* o = object.Get()) o->SetActive(!enabled);
}

void MessagesView::OnEventEnded(std::string eventId) {
    (void)eventId;
    UpdateCounterUI();
}

void MessagesView::OnRequestsReceived(std::vector<std::shared_ptr<RequestStateData>> requests) {
    (void)requests;
    UpdateCounterUI();
}

void MessagesView::RemapReferences(const engine::CloneMap& map) {
    MainView::RemapReferences(map);
    newCounter = map.Find(newCounter.Get());
    for (auto& object : newMessagesArrivedUI) object = map.Find(object.Get());
    for (auto& object : noNewMessagesUI) object = map.Find(object.Get());
}

}  // namespace Zintar
