/*
 * Plays the native side of the SDK for a test by scripting answers into the shared Java runtime
 * and reading the game's registrations back out of its call record. Messages queue here and reach
 * the game through an engine hook that runs before each frame's routines, while synchronous
 * messages go straight to the registered proxy. The message target and the proxy are not cached:
 * both are looked up in the recorded calls on each use, so clearing that record also forgets them.
 */
#include "platform/native/NativeSdkDriver.h"

#include "platform/engine/SceneObject.h"

namespace native {

// The service manager must be made before AnswerEngineStart reads it. The hook captures this, so
// the destructor has to remove it.
NativeSdkDriver::NativeSdkDriver() {
    JavaRuntime& vm = JavaRuntime::Instance();
    serviceManager_ = vm.Make(ServiceManagerObjectClass);
    activity_ = vm.Make("android.app.Activity");
    vm.Answer(PlayerClass, "currentActivity", activity_);
    AnswerEngineStart(true);
    hook_ = engine::Engine::Instance().AddHook(engine::FrameHook::BeforeRoutines, [this] { Deliver(); });
}

NativeSdkDriver::~NativeSdkDriver() { engine::Engine::Instance().RemoveHook(hook_); }

void NativeSdkDriver::AnswerEngineStart(bool started) {
    JavaRuntime::Instance().Answer(ServiceManagerClass, "engineStart",
                                   started ? JavaValue(serviceManager_) : JavaValue());
}

std::shared_ptr<JavaObject> NativeSdkDriver::ProvideService(const std::string& getter, const std::string& className) {
    auto service = JavaRuntime::Instance().Make(className);
    JavaRuntime::Instance().Answer(ServiceManagerObjectClass, getter, service);
    return service;
}

// The latest registration wins, and a Java null argument gives an empty target.
std::string NativeSdkDriver::RegisteredTarget() const {
    std::string target;
    for (const JavaCall& call : JavaRuntime::Instance().CallsTo("registerVexaEventSystemListener")) {
        if (call.className == EngineUtilsClass && !call.args.empty()) target = call.args[0].AsString().value_or("");
    }
    return target;
}

void NativeSdkDriver::SendMessage(const std::string& method, const std::string& text) {
    pending_.push_back({method, text});
}

void NativeSdkDriver::Deliver() {
    std::deque<Message> batch;
    // Swapping first means a message sent by a receiver during this loop waits for the next frame.
    batch.swap(pending_);
    const std::string target = RegisteredTarget();
    for (const Message& message : batch) {
        // No receiver: the message is lost, as the engine drops it.
        engine::SceneObject* object = target.empty() ? nullptr : engine::SceneObject::Find(target);
        if (object != nullptr) object->SendMessage(message.method, message.text);
    }
}

// The last recorded call wins, so registering Java null after a proxy leaves no delegate.
std::shared_ptr<JavaProxy> NativeSdkDriver::SyncDelegate() const {
    std::shared_ptr<JavaProxy> proxy;
    for (const JavaCall& call : JavaRuntime::Instance().CallsTo("setEngineSyncDelegate")) {
        if (!call.args.empty()) proxy = call.args[0].AsProxy();
    }
    return proxy;
}

bool NativeSdkDriver::HasSyncDelegate() const { return SyncDelegate() != nullptr; }

void NativeSdkDriver::SendSyncMessage(const std::string& method, const std::string& message) {
    if (auto proxy = SyncDelegate()) JavaRuntime::Instance().InvokeProxy(*proxy, "sendSyncMessage", {method, message});
}

std::optional<std::string> NativeSdkDriver::SendSyncMessageWithReturn(const std::string& method,
                                                                      const std::string& message) {
    auto proxy = SyncDelegate();
    if (!proxy) return std::nullopt;
    return JavaRuntime::Instance().InvokeProxy(*proxy, "sendSyncMessageWithReturn", {method, message}).AsString();
}

}  // namespace native
