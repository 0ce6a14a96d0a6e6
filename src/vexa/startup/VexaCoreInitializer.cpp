/*
 * Brings up the Vexa SDK once and passes its events on as game signals. Inject must run before
 * Init, since Init and the handlers use the signals without a null check. Init subscribes first,
 * then sets up the manager and settles the promise; OnVexaReady and OnResume run later, when the
 * hub raises its events.
 */
#include "vexa/startup/VexaCoreInitializer.h"

#include "analytics/service/AnalyticsService.h"
#include "foundation/scene/RuntimePlatformExtensions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "vexa/analytics/VexaAnalyticsService.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar {

using Plugins::Vexa::AppLifeCycleResumeState;
using Plugins::Vexa::VexaEventSystem;
using Plugins::Vexa::VexaMgr;

void VexaCoreInitializer::Inject(ioc::Injector& in) {
    in.Into(vexaSessionStartSignal);
    in.Into(vexaRestartAppSignal);
    in.Into(firstSceneLoadedSignal);
}

promise::Promise<void> VexaCoreInitializer::Init() {
    // Set before any other work, so a repeated call can't subscribe twice; it gets the same
    // promise, settled or not.
    if (initialised_) return initPromise_;
    initialised_ = true;
    // The callbacks hold a weak reference, so they neither keep this object alive nor touch it
    // after its end. The object must be owned by a shared_ptr: otherwise weak is empty and the
    // callbacks do nothing.
    std::weak_ptr<VexaCoreInitializer> weak = weak_from_this();
    firstSceneLoadedSignal->AddOnce([weak](const std::string&) {
        if (auto self = weak.lock()) self->firstSceneLoaded_ = true;
    });
    // Subscribing comes before Setup and AppIsReady so that events raised during those calls are
    // not missed. It also comes before the desktop return, so the handlers are attached there too.
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        hub->onVexaReady.Add([weak] {
            if (auto self = weak.lock()) self->OnVexaReady();
        });
        hub->onResumeEvent.Add([weak](AppLifeCycleResumeState state) {
            if (auto self = weak.lock()) self->OnResume(state);
        });
    }
    if (ApplicationExtensions::IsStandalone(engine::Application::platform())) {
        initPromise_.Resolve();
        return initPromise_;
    }
    engine::Debug::Log("VexaCoreInitializer - initialising the Vexa SDK core");
    bool setUp = false;
    try {
        Plugins::Vexa::VexaServiceTypes::Register();
        // The game's analytics reach the SDK's analytics service once the manager can hand it out.
        AnalyticsService::SetVexaAnalyticsSource([]() -> std::shared_ptr<IVexaAnalytics> {
            return Plugins::Vexa::GetAnalyticsService();
        });
        // If Setup throws, setUp stays false, so an exception and a plain false answer both reach
        // the rejection below.
        setUp = VexaMgr::Instance().Setup(std::nullopt, std::nullopt);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaCoreInitializer - the Vexa SDK set-up failed: ") + e.what());
    }
    if (setUp) {
        // The promise is resolved before the SDK is told that the app is ready.
        initPromise_.Resolve();
        VexaMgr::Instance().AppIsReady();
    } else {
        // Never reported as started: the start-up learns of the failure and goes on without the SDK.
        engine::Debug::LogError("VexaCoreInitializer - the Vexa SDK did not start");
        initPromise_.Reject(promise::Error(std::make_exception_ptr(promise::RejectionError("the Vexa SDK did not start"))));
    }
    return initPromise_;
}

void VexaCoreInitializer::OnVexaReady() {
    engine::Debug::Log("VexaCoreInitializer - the Vexa SDK is ready, attempting the session start");
    vexaSessionStartSignal->Dispatch();
}

// Each resume reports readiness again if a manager exists, whatever the state. The restart signal
// needs both conditions: ALCRS_RESTART_APP before the first scene has loaded sends nothing, and
// the same state afterwards dispatches it.
void VexaCoreInitializer::OnResume(AppLifeCycleResumeState state) {
    engine::Debug::Log("VexaCoreInitializer - resume state " + Plugins::Vexa::ToString(state) +
                       ", first scene loaded: " + (firstSceneLoaded_ ? "true" : "false"));
    if (VexaMgr* mgr = VexaMgr::Existing()) mgr->AppIsReady();
    if (state == AppLifeCycleResumeState::ALCRS_RESTART_APP && firstSceneLoaded_) vexaRestartAppSignal->Dispatch();
}

}  // namespace Zintar
