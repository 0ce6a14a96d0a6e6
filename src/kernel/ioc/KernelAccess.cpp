/*
 * Looks the kernel up afresh on each call and keeps no pointer of its own, so callers may ask
 * before the kernel exists. The subscription functions share one shape: find the kernel, move the
 * handler into the matching application event and report whether that happened. A false answer
 * means the handler was dropped, not queued, so a caller that still wants the event must subscribe
 * again once there is a kernel.
 */
#include "kernel/ioc/KernelAccess.h"

#include "kernel/application/GameApplication.h"
#include "kernel/ioc/IocRoot.h"

namespace Zintar::KernelAccess {

IGameApplication* Kernel() { return GameApplication::Instance(); }

IocRoot* FindIocRoot() {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return nullptr;
    // The bare pointer gives the caller no share in the module's lifetime, so it should be fetched
    // again when needed and not stored.
    return kernel->ModuleContainer().Get<IocRoot>().get();
}

engine::SceneObject* KernelObject() {
    IGameApplication* kernel = Kernel();
    // The object is reached through the kernel's transform and stays the kernel's; the caller must
    // not delete it.
    return kernel ? &kernel->Transform().sceneObject() : nullptr;
}

bool SetIocServicesInitDone() {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return false;
    kernel->IocServicesInitDone(true);
    return true;
}

std::shared_ptr<SceneManager::ISceneManager> ResolveSceneManager() {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return nullptr;
    return kernel->ModuleContainer().ServiceResolver().Get<SceneManager::ISceneManager>();
}

bool OnLevelLoaded(std::function<void(int level)> handler) {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return false;
    kernel->ApplicationEvents().SubscribeLevelLoaded(std::move(handler));
    return true;
}

bool OnPaused(std::function<void()> handler) {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return false;
    kernel->ApplicationEvents().SubscribePaused(std::move(handler));
    return true;
}

bool OnResumed(std::function<void(float pausedSeconds)> handler) {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return false;
    kernel->ApplicationEvents().SubscribeResumed(std::move(handler));
    return true;
}

bool OnQuit(std::function<void()> handler) {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return false;
    kernel->ApplicationEvents().SubscribeQuit(std::move(handler));
    return true;
}

bool OnLostFocus(std::function<void()> handler) {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return false;
    kernel->ApplicationEvents().SubscribeLostFocus(std::move(handler));
    return true;
}

bool OnGainedFocus(std::function<void()> handler) {
    IGameApplication* kernel = Kernel();
    if (kernel == nullptr) return false;
    kernel->ApplicationEvents().SubscribeGainedFocus(std::move(handler));
    return true;
}

}  // namespace Zintar::KernelAccess
