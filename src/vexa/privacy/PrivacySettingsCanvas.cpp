/*
 * Keeps a privacy-settings button in line with what the consent service allows. OnStart finds the
 * button, applies the rule once and subscribes to the SDK's ready event; that event applies the
 * rule again, since the service may not have been available earlier, and ends the subscription.
 * Showing, hiding and clicking each cope with a missing button or service by doing nothing to it.
 */
#include "vexa/privacy/PrivacySettingsCanvas.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

using Zintar::Plugins::Vexa::VexaEventSystem;
using Zintar::Plugins::Vexa::VexaMgr;

namespace {
// Looks the service up on every call rather than keeping it, so a set-up that finishes after
// OnStart is noticed. Null until the manager exists and is set up.
std::shared_ptr<Zintar::Plugins::Vexa::IVexaConsent> Consent() {
    VexaMgr* mgr = VexaMgr::Existing();
    return mgr != nullptr && mgr->IsSetUp() ? mgr->GetConsentService() : nullptr;
}
}  // namespace

bool PrivacySettingsCanvas::ShouldShow() const {
    auto consent = Consent();
    return consent && consent->ShouldShowPrivacyPolicyOption();
}

void PrivacySettingsCanvas::OnStart() {
    engine::Debug::Log("PrivacySettingsCanvas:: Start");
    for (engine::Button* button : GetComponentsInChildren<engine::Button>(true)) {
        if (button->name() == ButtonName) privacySettingsButton_ = button;
    }
    // Only hiding is needed here: if the rule already allows the button, it is left as the scene
    // has it.
    if (!ShouldShow()) HidePrivacySettingsButton();
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        // The listener holds a Ref and tests it on each call, so an event raised after the canvas
        // is gone does not reach a dead object.
        engine::Ref<PrivacySettingsCanvas> self(this);
        readyListener_ = hub->onVexaReady.Add([self] {
            if (PrivacySettingsCanvas* canvas = self.Get()) canvas->OnVexaReady();
        });
    }
}

void PrivacySettingsCanvas::OnDestroyed() {
    // Zero means no subscription: either none was made or OnVexaReady has already ended it.
    if (readyListener_ == 0) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->onVexaReady.Remove(readyListener_);
    readyListener_ = 0;
}

void PrivacySettingsCanvas::OnVexaReady() {
    engine::Debug::Log("PrivacySettingsCanvas:: OnVexaReady");
    // Unsubscribes before doing anything else, so the ready event is handled once. Clearing the id
    // then lets OnDestroyed return early.
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->onVexaReady.Remove(readyListener_);
    readyListener_ = 0;
    if (ShouldShow()) {
        engine::Debug::Log("PrivacySettingsCanvas:: OnVexaReady: Adding button");
        ShowPrivacySettingsButton();
    } else {
        engine::Debug::Log("PrivacySettingsCanvas:: OnVexaReady: Removing button");
        HidePrivacySettingsButton();
    }
}

void PrivacySettingsCanvas::ShowPrivacySettingsButton() {
    engine::Debug::Log("PrivacySettingsCanvas: ShowPrivacySettingsButton");
    // This method is public, so it checks the rule itself instead of relying on OnVexaReady having
    // done so.
    if (!ShouldShow()) {
        engine::Debug::LogError("PrivacySettingsCanvas: ShowPrivacySettingsButton: ShouldShowPrivacyPolicyOption is false");
        return;
    }
    if (engine::Button* button = privacySettingsButton_.Get()) {
        button->sceneObject().SetActive(true);
        button->interactable = true;
    }
}

void PrivacySettingsCanvas::HidePrivacySettingsButton() {
    engine::Debug::Log("PrivacySettingsCanvas: HidePrivacySettingsButton");
    if (engine::Button* button = privacySettingsButton_.Get()) {
        button->interactable = false;
        button->sceneObject().SetActive(false);
    }
}

void PrivacySettingsCanvas::OnClickPrivacySettings() {
    engine::Debug::Log("PrivacySettingsCanvas:: OnClickPrivacySettings");
    if (auto consent = Consent()) consent->ShowPrivacySettings();
}
