/*
 * Proposes a player name and carries a registration from the started signal through to the popup
 * that follows it. The open events are read in OnRegister, one of them is fixed in OnStart, and
 * OnClick registers for that one, so the three depend on running in this order. Accept, close and
 * the out-finished signal end in Close. Accept closes without waiting for the answer, so its
 * follow-up works on captured services and not on the view.
 */
#include "popups/events/ModalPopupEnterEventName.h"

#include "platform/engine/MessageTable.h"
#include "platform/engine/Random.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"
#include "social/eventviews/EventPlayerNameView.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalPopupEnterEventName";

// Keeps empty parts: "a,,b" gives "a", "" and "b", and a text without a comma comes back whole as
// one part. The result therefore has at least one entry, which Pick relies on.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// The list must not be empty, as an index is drawn from 0 up to but not including its size. The
// result refers into the list, so the caller has to keep the list alive while using it.
const std::string& Pick(const std::vector<std::string>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void ModalPopupEnterEventName::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(eventEnterNamePopupModalStarted);
    in.Into(eventEnterNamePopupAnimationOutFinished);
    in.Into(currentEventPopupModalStarted);
    in.Into(generalParameters);
    in.IntoOptional(soundManager);
    in.Into(eventSystemService);
    in.Into(networkCheck);
    in.Into(socialStateModel);
    in.Into(modalityManager);
}

// A copied popup starts with the references of its source; here they are exchanged for the
// matching objects of the copy. A new layout reference needs its own line here.
void ModalPopupEnterEventName::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(animator);
    map.Remap(inputField);
}

const engine::MessageTable* ModalPopupEnterEventName::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClick", &ModalPopupEnterEventName::OnClick)
                                                  .Add("OnClickHandlerClose", &ModalPopupEnterEventName::OnClickHandlerClose);
    return &table;
}

void ModalPopupEnterEventName::OnRegister() {
    GameView::OnRegister();
    // Without the service the list stays empty, OnStart then picks no event, and accept only logs
    // an error.
    if (eventSystemService) availableEventData = eventSystemService->GetAvailableEvents();
}

void ModalPopupEnterEventName::AddListeners() {
    GameView::AddListeners();
    // The flag keeps a repeated call from adding a second listener, which would generate the name
    // twice for one signal.
    if (listening_ || !eventEnterNamePopupModalStarted) return;
    listening_ = true;
    eventEnterNamePopupModalStarted->AddListener(this, &ModalPopupEnterEventName::OnEventEnterNamePopupModalStarted);
}

void ModalPopupEnterEventName::OnStart() {
    GameView::OnStart();
    // Holds a copy of the event, so the choice stays fixed while the popup is up.
    if (!availableEventData.empty()) availableEventData_ = availableEventData.front();
    if (listeningOut_ || !eventEnterNamePopupAnimationOutFinished) return;
    listeningOut_ = true;
    eventEnterNamePopupAnimationOutFinished->AddListener(this,
                                                         &ModalPopupEnterEventName::OnEventEnterNamePopupAnimationOutFinished);
}

// Each signal has its own flag because the out-finished listener is added only in OnStart: a popup
// removed before its first frame has just the first to take back. A set flag also means that the
// signal was present.
void ModalPopupEnterEventName::RemoveListeners() {
    GameView::RemoveListeners();
    if (listening_)
        eventEnterNamePopupModalStarted->RemoveListener(this, &ModalPopupEnterEventName::OnEventEnterNamePopupModalStarted);
    if (listeningOut_)
        eventEnterNamePopupAnimationOutFinished->RemoveListener(
            this, &ModalPopupEnterEventName::OnEventEnterNamePopupAnimationOutFinished);
    listening_ = listeningOut_ = false;
}

void ModalPopupEnterEventName::OnEventEnterNamePopupModalStarted() {
    const auto prefixes = SplitAtCommas(generalParameters->GetString(PrefixParameter, ""));
    const auto suffixes = SplitAtCommas(generalParameters->GetString(SuffixParameter, ""));
    // Both picks refer into the local lists above, which is why the lists are held in variables.
    // With "Red,Blue", "Fox" and the number 417 the proposal is RedFox417 or BlueFox417.
    const std::string& prefix = Pick(prefixes);
    const std::string& suffix = Pick(suffixes);
    const int number = engine::Random::Range(100, 1000);
    if (auto* field = inputField.Get()) field->text = prefix + suffix + std::to_string(number);
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

void ModalPopupEnterEventName::OnClick() {
    // A missing input field counts as an empty name, which is refused like one left blank.
    const std::string name = inputField.Get() ? inputField->text : std::string();
    if (networkCheck->HasInternetConnection() && EventPlayerNameView::IsAcceptable(name)) {
        if (!availableEventData_) {
            if (logger) logger->LogError(kTag, "No event open for registration");
        } else {
            // The name is stored before the registration is sent and stays stored when the
            // registration fails.
            socialStateModel->SetPlayerName(name);
            // The popup is gone when the answer comes: the follow-up holds its own services.
            auto manager = modalityManager;
            auto started = currentEventPopupModalStarted;
            auto log = logger;
            eventSystemService->RegisterToEvent(availableEventData_->id)
                .Then([manager, started](const EventStateModel::Row&) {
                    // Closing has to come first, since the new popup would otherwise be closed
                    // along with the others.
                    manager->CloseAllModals();
                    PopupFrame::Open(manager.get(), PopupPaths::CurrentEvent, IModalMaskType::Masked, true, true,
                                     started);
                })
                .Catch([log](const promise::Error& error) {
                    if (log) log->LogWarning(kTag, "Registration failed: " + error.Message());
                });
        }
    }
    Close();
}

void ModalPopupEnterEventName::OnClickHandlerClose() {
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
    PopupFrame::PlayClose(soundManager.get());
    Close();
}

void ModalPopupEnterEventName::OnEventEnterNamePopupAnimationOutFinished() { Close(); }

// The open check lets several paths end here: once the modal is closed, a later call, such as the
// one from the out-finished signal, does nothing.
void ModalPopupEnterEventName::Close() {
    if (auto* modal = GetComponent<AppModalView>(); modal && modal->IsOpen()) modal->Close();
}

}  // namespace Zintar
