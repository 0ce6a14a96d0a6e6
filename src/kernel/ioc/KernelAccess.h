#pragma once
// How the IoC layer and the framework's bridges reach the kernel: the single
// GameApplication, its module container and its application events. None of
// these fail: without a kernel they answer none (or false).
#include <functional>
#include <memory>

#include "platform/engine/SceneObject.h"

namespace Zintar {

class IGameApplication;
class IocRoot;
namespace SceneManager {
class ISceneManager;
}

namespace KernelAccess {

// The kernel; none before it exists.
IGameApplication* Kernel();
// The IoC root module of the kernel's module container; none without a kernel
// or when the kernel has no such module.
IocRoot* FindIocRoot();
// The kernel's scene object; none without a kernel.
engine::SceneObject* KernelObject();
// Sets the kernel's IocServicesInitDone; false when there is no kernel.
bool SetIocServicesInitDone();
// The scene manager, resolved through the kernel's service resolver; none without a kernel.
std::shared_ptr<SceneManager::ISceneManager> ResolveSceneManager();

// Subscriptions to the kernel's application events; false (nothing
// subscribed) without a kernel. They last as long as the kernel.
bool OnLevelLoaded(std::function<void(int level)> handler);
bool OnPaused(std::function<void()> handler);
bool OnResumed(std::function<void(float pausedSeconds)> handler);
bool OnQuit(std::function<void()> handler);
bool OnLostFocus(std::function<void()> handler);
bool OnGainedFocus(std::function<void()> handler);

}  // namespace KernelAccess

}  // namespace Zintar
