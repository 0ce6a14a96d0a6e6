/*
 * Leaves two breadcrumbs, set apart by a wait, once the SDK's ready event arrives. OnStart
 * subscribes to that event in debug builds only, OnVexaReady drops the subscription and starts the
 * coroutine, and OnDestroyed drops it if the event never came.
 */
#include "vexa/crash/VexaCrashToolDemo.h"

#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/YieldInstruction.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

void VexaCrashToolDemo::OnStart() {
    if (!engine::BuildInfo::isDebugBuild()) return;
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (!hub) return;
    engine::Ref<VexaCrashToolDemo> self(this);
    // The listener holds a Ref, not a bare pointer, so an event that arrives after the component
    // is gone finds null and does nothing.
    readyListener_ = hub->onVexaReady.Add([self] {
        if (VexaCrashToolDemo* demo = self.Get()) demo->OnVexaReady();
    });
}

void VexaCrashToolDemo::OnDestroyed() { StopListening(); }

void VexaCrashToolDemo::StopListening() {
    // Zero means not subscribed, which lets OnVexaReady and OnDestroyed both call this in either
    // order.
    if (readyListener_ == 0) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->onVexaReady.Remove(readyListener_);
    readyListener_ = 0;
}

void VexaCrashToolDemo::OnVexaReady() {
    // One demo per run: a second ready report would interleave a second pair.
    StopListening();
    if (!VexaMgr::Instance().GetCrashMonitoringToolService()) {
        engine::Debug::LogError(NotEnabledError);
        return;
    }
    StartCoroutine(Breadcrumbs(engine::Ref<VexaCrashToolDemo>(this)));
}

// The first crumb uses the service unchecked, so the caller must have found one, as OnVexaReady
// does.
engine::Routine VexaCrashToolDemo::Breadcrumbs(engine::Ref<VexaCrashToolDemo> demo) {
    VexaMgr::Instance().GetCrashMonitoringToolService()->AddBreadCrumb(FirstCrumb);
    co_yield engine::WaitForSeconds{WaitSeconds};
    if (!demo) co_return;
    // Taken again: the service may have gone in the meantime.
    if (auto crashTool = VexaMgr::Instance().GetCrashMonitoringToolService()) crashTool->AddBreadCrumb(SecondCrumb);
}

}  // namespace Zintar::Plugins::Vexa
