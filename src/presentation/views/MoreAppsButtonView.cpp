/*
 * Shows, hides or disables the button by asking the location manager whether the more-apps
 * location is ready. That test runs at registration, then for a limited number of rounds in a
 * timed coroutine, and again when another location closes. Regaining focus or leaving pause goes
 * through the network check instead. OnDestroyed ends the coroutine and the listener that
 * OnRegister started.
 */
#include "presentation/views/MoreAppsButtonView.h"

#include "foundation/debug/Debugger.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

void MoreAppsButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(requestAppShelfSignal);
    in.Into(soundManager);
    in.Into(networkCheck);
    in.Into(locationManager);
    in.Into(locationClosedSignal);
}

// Takes over just the two settings; the members left out start from their defaults, so the copy
// checks again and needs its own injection.
MoreAppsButtonView::MoreAppsButtonView(const MoreAppsButtonView& other)
    : engine::CopyableComponent<MoreAppsButtonView, MainView>(other),
      hideIfNotReady(other.hideIfNotReady),
      checkShowAvailabilityLoopLength(other.checkShowAvailabilityLoopLength) {}

void MoreAppsButtonView::OnRegister() {
    MainView::OnRegister();
    RefreshButtonVisibility();
    // A length of 0 or less leaves refreshRoutine_ empty, which OnDestroyed tests before stopping
    // it.
    if (checkShowAvailabilityLoopLength > 0)
        refreshRoutine_ = StartCoroutine(RefreshRoutine(engine::Ref<MoreAppsButtonView>(this)));
    Debugger::Assert(locationClosedSignal != nullptr, "MoreAppsButtonView - the location closed signal is required");
    closedListener_ = locationClosedSignal->AddListener(
        [this](const std::shared_ptr<LocationResult>& result) { OnLocationClosed(result); });
}

// Static, with a reference in place of this, so the suspended coroutine can notice that its button
// is gone.
engine::Routine MoreAppsButtonView::RefreshRoutine(engine::Ref<MoreAppsButtonView> view) {
    int attempts = 0;
    while (view && view->keepChecking) {
        co_yield engine::WaitForSeconds{view->checkShowAvailabilityLoopLength};
        // The button may have been destroyed during the wait, so the reference is tested again
        // before use.
        if (!view) co_return;
        view->RefreshButtonVisibility();
        ++attempts;
        // With the defaults, tests come after about 2, 4, 6 and 8 seconds of waiting; the fourth
        // raises attempts to 4, above 3, and ends the loop.
        if (attempts > view->maxRefreshAttempts_) view->keepChecking = false;
    }
}

void MoreAppsButtonView::RefreshButtonVisibility() {
    Debugger::Assert(locationManager != nullptr, "MoreAppsButtonView - the location manager is required");
    if (locationManager->IsReady(ApplicationLocation::MoreApps())) {
        // Both are set because an earlier failed test may have left the button either hidden or
        // not interactable.
        SetVisible(true);
        SetInteractable(true);
    } else if (hideIfNotReady) {
        SetVisible(false);
        engine::Debug::Log("MoreAppsButtonView - Hiding more apps since it is not ready");
    } else {
        SetInteractable(false);
        engine::Debug::Log("MoreAppsButtonView - More apps set to non-interactable since it is not ready");
    }
}

void MoreAppsButtonView::OnLocationClosed(std::shared_ptr<LocationResult> result) {
    // A null result is logged with an empty name and causes no refresh.
    const std::string name = result ? result->location.Name() : std::string();
    engine::Debug::Log([&] {
        return "MoreAppsButtonView.OnLocationClosed " + name + " - Refreshing more apps button visibility";
    });
    // The shelf's own close changes nothing; another location's may have freed the SDK.
    if (result && !(result->location == ApplicationLocation::MoreApps())) RefreshButtonVisibility();
}

void MoreAppsButtonView::SetVisible(bool visible) {
    // The object itself stays active. Alpha hides it, and blocksRaycasts must change with it, or
    // an invisible button could still catch clicks.
    auto* group = SceneObjectExtensions::AddMissingComponent<engine::CanvasGroup>(sceneObject());
    group->SetAlpha(visible ? 1.0f : 0.0f);
    group->blocksRaycasts = visible;
}

void MoreAppsButtonView::SetInteractable(bool interactable) {
    // Without a Button on the object this does nothing.
    if (auto* button = sceneObject().GetComponent<engine::Button>()) button->interactable = interactable;
}

void MoreAppsButtonView::OnClick() {
    Debugger::Assert(soundManager && requestAppShelfSignal,
                     "MoreAppsButtonView.OnClick() - the sound manager and the app shelf signal are required");
    // Without a shipped table the click sound comes from a default-built SoundMapping.
    const std::shared_ptr<SoundMapping> table = SoundMapping::Map();
    soundManager->PlaySound(table ? table->GeneralButtonClick : SoundMapping{}.GeneralButtonClick, SoundLayer::Main,
                            false);
    requestAppShelfSignal->Dispatch();
}

void MoreAppsButtonView::ShowIfOnline() {
    // With no network check or no connection the button is left as it was, not hidden.
    if (!networkCheck || !networkCheck->HasInternetConnection()) return;
    SetVisible(true);
    SetInteractable(true);
}

void MoreAppsButtonView::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) ShowIfOnline();
}

void MoreAppsButtonView::OnApplicationPause(bool paused) {
    if (!paused) ShowIfOnline();
}

void MoreAppsButtonView::OnDestroyed() {
    keepChecking = false;
    if (refreshRoutine_) StopCoroutine(refreshRoutine_);
    // The callback captures this, so it must leave the signal before the button goes away.
    if (locationClosedSignal && closedListener_) locationClosedSignal->RemoveListener(closedListener_);
    closedListener_ = {};
    MainView::OnDestroyed();
}

const engine::MessageTable* MoreAppsButtonView::Messages() const {
    // Extends a copy of the base table once, so the inherited messages remain available beside
    // OnClick.
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &MoreAppsButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
