#pragma once
// A test's hand on the native side of the maker's SDK, over the Java bridge
// stand-in: it answers the engine start with a service manager object (or
// with null, an SDK that did not start), hands out the native service objects
// the wrappers ask the service manager for, sends hub messages by name with
// their JSON text (delivered to the registered target object at the start of
// the next frame's Routines phase, as the engine delivers native messages),
// and calls the synchronous-message proxy the game registered.
//
// One driver per test; it scripts JavaRuntime::Instance().
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/native/JavaBridge.h"

namespace native {

class NativeSdkDriver {
public:
    static constexpr const char* ServiceManagerClass = "com.zintar.vexakit.core.ServiceManager";
    static constexpr const char* ServiceManagerObjectClass = "com.zintar.vexakit.core.ServiceManagerImpl";
    static constexpr const char* EngineUtilsClass = "com.zintar.vexakit.engine.EngineUtils";
    static constexpr const char* PlayerClass = "com.engine.player.EnginePlayer";

    NativeSdkDriver();
    ~NativeSdkDriver();
    NativeSdkDriver(const NativeSdkDriver&) = delete;
    NativeSdkDriver& operator=(const NativeSdkDriver&) = delete;

    // engineStart answers the service manager object when started, else Java null.
    void AnswerEngineStart(bool started);
    // The service manager object engineStart hands out.
    const std::shared_ptr<JavaObject>& ServiceManagerObject() const { return serviceManager_; }
    // The service manager object answers `getter` with a new object of `className`.
    std::shared_ptr<JavaObject> ProvideService(const std::string& getter, const std::string& className);
    // The running activity, as the player class's static field "currentActivity".
    const std::shared_ptr<JavaObject>& Activity() const { return activity_; }

    // The object name the game registered as message target; empty before.
    std::string RegisteredTarget() const;
    // A hub message, delivered at the next frame.
    void SendMessage(const std::string& method, const std::string& text = "");
    std::size_t PendingMessages() const { return pending_.size(); }
    // Through the proxy passed to setEngineSyncDelegate; nullopt when none was
    // registered or its answer is Java null.
    void SendSyncMessage(const std::string& method, const std::string& message);
    std::optional<std::string> SendSyncMessageWithReturn(const std::string& method, const std::string& message);
    bool HasSyncDelegate() const;

private:
    std::shared_ptr<JavaProxy> SyncDelegate() const;
    void Deliver();

    struct Message {
        std::string method;
        std::string text;
    };
    std::shared_ptr<JavaObject> serviceManager_;
    std::shared_ptr<JavaObject> activity_;
    std::deque<Message> pending_;
    engine::Engine::HookId hook_ = 0;
};

}  // namespace native
