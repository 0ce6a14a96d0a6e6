/*
 * Takes the player's name from an input field and uses it to register in an event. OnRegister
 * copies the available events, OnStart picks the first of them, and OnClick acts on that pick, so
 * events that arrive later are not seen here.
 */
#include "social/eventviews/EventPlayerNameView.h"

#include "platform/engine/InputField.h"

namespace Zintar {

namespace {

// Characters, not bytes: continuation bytes of UTF-8 are not counted.
std::size_t CharacterCount(const std::string& text) {
    // "é" is the bytes C3 A9: C3 counts, A9 masks to 80 and does not, giving 1.
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void EventPlayerNameView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(eventSystemService);
    in.Into(networkCheck);
    in.Into(socialStateModel);
}

void EventPlayerNameView::OnRegister() {
    MainView::OnRegister();
    availableEvents_ = eventSystemService->GetAvailableEvents();
}

void EventPlayerNameView::OnStart() {
    MainView::OnStart();
    if (!availableEvents_.empty()) chosen_ = availableEvents_.front();
}

bool EventPlayerNameView::IsAcceptable(const std::string& name) {
    return !name.empty() && name != " " && CharacterCount(name) < 100;
}

void EventPlayerNameView::OnClick() {
    const std::string name = nameTextInput ? nameTextInput->text : std::string();
    if (!networkCheck->HasInternetConnection() || !IsAcceptable(name) || !chosen_) return;
    socialStateModel->SetPlayerName(name);
    // Catch with an empty handler swallows a failed registration, so the player sees nothing of it
    // from here.
    eventSystemService->RegisterToEvent(chosen_->id).Catch([](const promise::Error&) {});
}

const engine::MessageTable* EventPlayerNameView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &EventPlayerNameView::OnClick);
    return &table;
}

}  // namespace Zintar
