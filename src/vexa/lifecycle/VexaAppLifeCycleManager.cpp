/*
 * Carries app pause, resume, start, stop and ready events to the native SDK, or to a simulation of
 * it in the editor. The facade checks on each call that the native SDK has started and drops the
 * event otherwise; nothing is queued. The editor variant derives the resume state from the time
 * spent away and sends the ready message itself, the iPhone variant calls library functions, and
 * the Android variant calls a Java object that it fetches on first need and keeps.
 */
#include "vexa/lifecycle/VexaAppLifeCycleManager.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/native/IosVexaLibrary.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaPlatformManagers.h"

namespace Zintar::Plugins::Vexa {

// Editor ---------------------------------------------------------------------

EditorVexaAppLifeCycleManager::EditorVexaAppLifeCycleManager()
    : lastPause_(engine::Time::realtimeAsDouble()) {}

void EditorVexaAppLifeCycleManager::OnPaused() { lastPause_ = engine::Time::realtimeAsDouble(); }

// The state set in next_ holds for one resume and then falls back to ALCRS_RESUME. Time away
// overrides it: 400 seconds gives ALCRS_NEW_SESSION, while 3200 passes both tests and ends as
// ALCRS_RESTART_APP, so the larger limit must be tested last. Without a pause, the time counts
// from construction.
AppLifeCycleResumeState EditorVexaAppLifeCycleManager::OnResume() {
    AppLifeCycleResumeState state = next_;
    const double away = engine::Time::realtimeAsDouble() - lastPause_;
    if (away >= 360) state = AppLifeCycleResumeState::ALCRS_NEW_SESSION;
    if (away >= 3000) state = AppLifeCycleResumeState::ALCRS_RESTART_APP;
    next_ = AppLifeCycleResumeState::ALCRS_RESUME;
    return state;
}

void EditorVexaAppLifeCycleManager::AppIsReady() {
    appReady_ = true;
    TrySendReady();
}

void EditorVexaAppLifeCycleManager::SplashIsDone() {
    splashDone_ = true;
    TrySendReady();
}

// Both AppIsReady and SplashIsDone end here, so they may come in either order. With the splash
// enabled, the message waits for both flags; otherwise the app flag is enough.
void EditorVexaAppLifeCycleManager::TrySendReady() {
    if (!appReady_) return;
    bool splashEnabled = false;
    // Without a manager or a local configuration the splash counts as disabled. The value is
    // compared in lower case, so "YES" enables it but "true" does not.
    if (VexaMgr* mgr = VexaMgr::Existing(); mgr != nullptr && mgr->LocalConfig() != nullptr) {
        std::string enabled = mgr->LocalConfig()->GetString({"splash", "enabled"}, "");
        std::transform(enabled.begin(), enabled.end(), enabled.begin(), [](unsigned char c) { return std::tolower(c); });
        splashEnabled = enabled == "yes";
    }
    if (splashEnabled && !splashDone_) return;
    engine::SceneObject* hub = engine::SceneObject::Find(VexaEventSystem::ObjectName);
    if (hub == nullptr) return;
    // Cleared only once the hub object is found, so a failed attempt leaves the timeout able to
    // try again.
    readyTimeoutPending_ = false;
    hub->SendMessage("OnVexaReady", std::string());
}

namespace {
// Reports the app ready if no ready message went out during the wait. The expiry check must come
// before the first use of the raw manager pointer, since the manager may be destroyed meanwhile.
// An enabled splash that is not done still holds the message back after the timeout.
engine::Routine ReadyTimeout(EditorVexaAppLifeCycleManager* manager, std::weak_ptr<void> alive, float seconds) {
    co_yield engine::WaitForSecondsRealtime{seconds};
    if (alive.expired()) co_return;
    if (manager->ReadyTimeoutPending()) {
        manager->AppIsReady();
    }
}
}  // namespace

// The editor uses only the third value, as real-time seconds: 30 waits half a minute. The event
// hub runs the coroutine, so without a hub there is no timeout.
void EditorVexaAppLifeCycleManager::SetConfigParams(std::int64_t, std::int64_t, std::int64_t vexaReadyTimeout) {
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (hub == nullptr) return;
    // The routine outlives nothing: it checks the token before touching this.
    hub->StartCoroutine(ReadyTimeout(this, alive_, static_cast<float>(vexaReadyTimeout)));
}

// iPhone: the library is absent, so its functions answer the defaults ---------

AppLifeCycleResumeState IphoneVexaAppLifeCycleManager::OnResume() {
    // The library's integer becomes the enum value directly, so its numbering must match
    // AppLifeCycleResumeState.
    return static_cast<AppLifeCycleResumeState>(native::ios::vexaAlmOnResume());
}
void IphoneVexaAppLifeCycleManager::OnPaused() { native::ios::vexaAlmOnPaused(); }
void IphoneVexaAppLifeCycleManager::OnStart() { native::ios::vexaAlmOnStart(); }
void IphoneVexaAppLifeCycleManager::OnStop() { native::ios::vexaAlmOnStop(); }
void IphoneVexaAppLifeCycleManager::OnDestroy() { native::ios::vexaAlmOnDestroy(); }
void IphoneVexaAppLifeCycleManager::SetConfigParams(std::int64_t s, std::int64_t r, std::int64_t t) {
    native::ios::vexaSetConfigParams(s, r, t);
}
void IphoneVexaAppLifeCycleManager::AppIsReady() { native::ios::vexaAlmAppIsReady(); }
// This and the next three share one library function and are told apart only by the text passed,
// which must stay exact.
void IphoneVexaAppLifeCycleManager::ApplicationWillResignActive() {
    native::ios::vexaAlmNotify("applicationWillResignActive");
}
void IphoneVexaAppLifeCycleManager::ApplicationDidBecomeActive() {
    native::ios::vexaAlmNotify("applicationDidBecomeActive");
}
void IphoneVexaAppLifeCycleManager::ApplicationDidEnterBackground() {
    native::ios::vexaAlmNotify("applicationDidEnterBackground");
}
void IphoneVexaAppLifeCycleManager::ApplicationWillEnterForeground() {
    native::ios::vexaAlmNotify("applicationWillEnterForeground");
}

// Android --------------------------------------------------------------------

AndroidVexaAppLifeCycleManager::AndroidVexaAppLifeCycleManager(IVexaServiceManager* platform)
    : serviceManager_(dynamic_cast<AndroidVexaServiceMgr*>(platform)) {}

// A failed fetch leaves lifeCycle_ empty, so the next call tries again; a successful one is kept.
// If the platform manager was not an AndroidVexaServiceMgr, the cast in the constructor gave null
// and the answer stays null.
std::shared_ptr<native::JavaObject> AndroidVexaAppLifeCycleManager::JavaObject() {
    if (!lifeCycle_ && serviceManager_ != nullptr) {
        try {
            lifeCycle_ = serviceManager_->GetJavaService("getAppLifeCycleMgr");
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("AndroidVexaAppLifeCycleManager: getAppLifeCycleMgr failed: ") + e.what());
        }
    }
    return lifeCycle_;
}

// For calls without a result: a missing object drops the call silently, and an exception is logged
// with the method name.
void AndroidVexaAppLifeCycleManager::Call(const char* method, native::JavaArgs args) {
    auto object = JavaObject();
    if (!object) return;
    try {
        object->Call(method, std::move(args));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAppLifeCycleManager::") + method + " failed: " + e.what());
    }
}

// The Java side answers an enum object, whose ordinal is read and cast to the C++ enum, so both
// must list their states in the same order. A missing object or a failure resumes normally with
// ALCRS_RESUME.
AppLifeCycleResumeState AndroidVexaAppLifeCycleManager::OnResume() {
    auto object = JavaObject();
    if (!object) {
        engine::Debug::LogError("AndroidVexaAppLifeCycleManager::OnResume null !");
        return AppLifeCycleResumeState::ALCRS_RESUME;
    }
    try {
        auto state = object->Call("onResume").AsObject();
        if (!state) throw native::JavaException("onResume answered null");
        const int ordinal = state->Call("ordinal").AsInt();
        state->Dispose();
        // An ordinal of 3 is still cast; 4 throws into the catch below and is answered as
        // ALCRS_RESUME.
        if (ordinal < 0 || ordinal > 3) throw native::JavaException("unknown resume state " + std::to_string(ordinal));
        return static_cast<AppLifeCycleResumeState>(ordinal);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("On Resume exception ") + e.what());
        return AppLifeCycleResumeState::ALCRS_RESUME;
    }
}

void AndroidVexaAppLifeCycleManager::OnPaused() { Call("onPaused"); }
void AndroidVexaAppLifeCycleManager::SetConfigParams(std::int64_t s, std::int64_t r, std::int64_t t) {
    Call("setConfigParams", {s, r, t});
}
void AndroidVexaAppLifeCycleManager::OnStart() { Call("onStart"); }
void AndroidVexaAppLifeCycleManager::OnStop() { Call("onStop"); }
void AndroidVexaAppLifeCycleManager::OnDestroy() { Call("onDestroy"); }

// False also stands for a missing object or a failed call, the same answer the facade gives before
// the native start.
bool AndroidVexaAppLifeCycleManager::OnBackPressed() {
    auto object = JavaObject();
    if (!object) return false;
    try {
        return object->Call("onBackPressed").AsBool();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAppLifeCycleManager::OnBackPressed failed: ") + e.what());
        return false;
    }
}

void AndroidVexaAppLifeCycleManager::AppIsReady() {
    // Checked here only to leave a warning, because Call would skip a missing object without a
    // word.
    if (!JavaObject()) {
        engine::Debug::LogWarning("Not calling android appIsReady !");
        return;
    }
    Call("appIsReady");
}

// Facade -----------------------------------------------------------------------

VexaAppLifeCycleManager::VexaAppLifeCycleManager(IVexaServiceManager& manager) {
    // The throw in the default case means impl_ is set whenever construction succeeds, so the
    // forwarding methods below use it unchecked.
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaAppLifeCycleManager>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaAppLifeCycleManager>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaAppLifeCycleManager>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaAppLifeCycleManager.");
    }
}

// Asked anew on each call, so forwarding begins as soon as the manager reports the native start.
// An AppIsReady sent before that is lost and has to be sent again.
bool VexaAppLifeCycleManager::Started() const {
    VexaMgr* mgr = VexaMgr::Existing();
    return mgr != nullptr && mgr->NativeVexaStarted();
}

// ALCRS_NONE tells the caller that no variant was asked, unlike the ALCRS_RESUME that Android
// answers on failure.
AppLifeCycleResumeState VexaAppLifeCycleManager::OnResume() {
    return Started() ? impl_->OnResume() : AppLifeCycleResumeState::ALCRS_NONE;
}
void VexaAppLifeCycleManager::OnPaused() {
    if (Started()) impl_->OnPaused();
}
void VexaAppLifeCycleManager::SetConfigParams(std::int64_t s, std::int64_t r, std::int64_t t) {
    if (Started()) impl_->SetConfigParams(s, r, t);
}
bool VexaAppLifeCycleManager::OnBackPressed() { return Started() && impl_->OnBackPressed(); }
void VexaAppLifeCycleManager::AppIsReady() {
    if (Started()) impl_->AppIsReady();
}
void VexaAppLifeCycleManager::OnStop() {
    if (Started()) impl_->OnStop();
}
void VexaAppLifeCycleManager::OnStart() {
    if (Started()) impl_->OnStart();
}
void VexaAppLifeCycleManager::OnDestroy() {
    if (Started()) impl_->OnDestroy();
}
void VexaAppLifeCycleManager::DidFinishLaunchingWithOptions() {
    if (Started()) impl_->DidFinishLaunchingWithOptions();
}
void VexaAppLifeCycleManager::ApplicationDidEnterBackground() {
    if (Started()) impl_->ApplicationDidEnterBackground();
}
void VexaAppLifeCycleManager::ApplicationWillEnterForeground() {
    if (Started()) impl_->ApplicationWillEnterForeground();
}
void VexaAppLifeCycleManager::ApplicationDidFinishLaunching() {
    if (Started()) impl_->ApplicationDidFinishLaunching();
}
void VexaAppLifeCycleManager::WillFinishLaunchingWithOptions() {
    if (Started()) impl_->WillFinishLaunchingWithOptions();
}
void VexaAppLifeCycleManager::ApplicationDidBecomeActive() {
    if (Started()) impl_->ApplicationDidBecomeActive();
}
void VexaAppLifeCycleManager::ApplicationWillResignActive() {
    if (Started()) impl_->ApplicationWillResignActive();
}

}  // namespace Zintar::Plugins::Vexa
