/*
 * Asks for a restore of purchases and disables the button once one has succeeded. The click only
 * dispatches a request; the answer arrives separately through purchasesRestoredSignal, and until
 * then the button stays clickable. A restore completed in an earlier session is recognised from a
 * preference, which this code reads but does not write.
 */
#include "economy/storeviews/RestoreButtonView.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "presentation/sound/SoundMapping.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar {

void RestoreButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(requestRestoreSignal);
    in.Into(networkCheck);
    in.Into(purchasesRestoredSignal);
    in.Into(soundManager);
}

RestoreButtonView::RestoreButtonView(const RestoreButtonView& other)
    : engine::CopyableComponent<RestoreButtonView, MainView>(other), hideOnAndroid(other.hideOnAndroid) {}

void RestoreButtonView::OnCreate() {
    MainView::OnCreate();
    // A button hidden this way skips the preference, as its interactable state no longer matters.
    if (hideOnAndroid && engine::Application::platform() == engine::RuntimePlatform::Android) {
        sceneObject().SetActive(false);
        return;
    }
    // The fallback 0 stands for no completed restore, so the button keeps its scene state.
    if (ZRPreferences::GetValue(RestoredPurchasesKey, 0) == 1) SetInteractable(false);
}

void RestoreButtonView::AddListeners() {
    MainView::AddListeners();
    Debugger::Assert(purchasesRestoredSignal != nullptr,
                     "RestoreButtonView - the purchases restored signal is required");
    restoredListener_ = purchasesRestoredSignal->AddListener([this](bool success) { OnPurchasesRestored(success); });
}

void RestoreButtonView::RemoveListeners() {
    // The check and the reset of the handle let this run without a preceding AddListeners, or
    // twice in a row.
    if (purchasesRestoredSignal && restoredListener_) purchasesRestoredSignal->RemoveListener(restoredListener_);
    restoredListener_ = {};
    MainView::RemoveListeners();
}

void RestoreButtonView::OnClick() {
    Debugger::Assert(soundManager && networkCheck && requestRestoreSignal,
                     "RestoreButtonView.OnClick() - the sound manager, the network check and the restore signal are required");
    const std::shared_ptr<SoundMapping> table = SoundMapping::Map();
    soundManager->PlaySound(table ? table->GeneralButtonClick : SoundMapping{}.GeneralButtonClick, SoundLayer::Main,
                            false);
    if (networkCheck->HasInternetConnection())
        requestRestoreSignal->Dispatch();
    else
        networkCheck->ShowNoConnectionPopup();
}

void RestoreButtonView::OnPurchasesRestored(bool success) {
    // A failure leaves the button as it is: still clickable for another try, or still disabled
    // after an earlier success.
    if (success) SetInteractable(false);
}

void RestoreButtonView::SetInteractable(bool interactable) {
    auto* button = sceneObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogError("RestoreButtonView - no button on " + sceneObject().name());
        return;
    }
    button->interactable = interactable;
}

// Built on the first call and shared by all buttons; it extends the base view's entries, so those
// messages keep working.
const engine::MessageTable* RestoreButtonView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &RestoreButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
