/*
 * Turns manager-level calls into calls on the running platform. The base class passes resume and
 * pause to the lifecycle service it asks root_ for, the editor answers them itself, and the iPhone
 * manager hands its calls to native library functions. On Android, Setup must come first: it
 * stores the Java object in serviceManager_ that the later forwarding calls go through. Traffic
 * the other way, from Java into VexaEventSystem, arrives through the proxy that Setup installs.
 */
#include "vexa/core/VexaPlatformManagers.h"

#include "platform/engine/Debug.h"
#include "platform/native/IosVexaLibrary.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

// The service is fetched on each call, not kept, because the getter answers null before set-up;
// ALCRS_NONE then tells the caller that no resume was handled.
AppLifeCycleResumeState PlatformServiceMgr::OnResume() {
    auto lifeCycle = root_.GetAppLifecycleManager();
    return lifeCycle ? lifeCycle->OnResume() : AppLifeCycleResumeState::ALCRS_NONE;
}

void PlatformServiceMgr::OnPaused() {
    if (auto lifeCycle = root_.GetAppLifecycleManager()) lifeCycle->OnPaused();
}

// Both arguments are ignored. With no native start to wait for, readiness is announced directly,
// so whatever AppIsReady does runs before this call returns.
bool EditorVexaServiceMgr::Setup(const std::string&, const std::string&) {
    engine::Debug::Log("EditorVexaServiceMgr::Setup - the native SDK is not started in the editor");
    VexaMgr::Instance().AppIsReady();
    return true;
}

// Answers a plain resume without asking the lifecycle service, so a new session or an app restart
// is not reported through this path in the editor.
AppLifeCycleResumeState EditorVexaServiceMgr::OnResume() {
    engine::Debug::Log("EditorVexaServiceMgr::OnResume");
    return AppLifeCycleResumeState::ALCRS_RESUME;
}

void EditorVexaServiceMgr::OnPaused() { engine::Debug::Log("EditorVexaServiceMgr::OnPaused"); }

bool IphoneVexaServiceMgr::Setup(const std::string& configJson, const std::string& language) {
    return native::ios::vexaSetup(configJson, language);
}

std::optional<std::string> IphoneVexaServiceMgr::GetAppID() {
    // The library answers a C string that may be null. It is tested first because building a
    // std::string from null is undefined; otherwise the text is copied.
    const char* id = native::ios::vexaServiceManager_getAppID();
    return id ? std::optional<std::string>(id) : std::nullopt;
}

void IphoneVexaServiceMgr::SetLanguage(const std::string& language) { native::ios::vexaSetLanguage(language); }
void IphoneVexaServiceMgr::ReportLevel(int level) { native::ios::vexaServiceManager_reportLevel(level); }
void IphoneVexaServiceMgr::PurchaseAd() { native::ios::vexaServiceMgr_PurchaseAd(); }
void IphoneVexaServiceMgr::CancelPurchaseAd() { native::ios::vexaServiceMgr_cancelPurchaseAd(); }
void IphoneVexaServiceMgr::SetSceneName(const std::string& sceneName) { native::ios::vexaSetSceneName(sceneName); }

namespace {

// The Java side's synchronous calls into the hub, on the native caller's thread.
class EngineSyncDelegate final : public native::JavaProxy {
public:
    EngineSyncDelegate() : JavaProxy(AndroidVexaServiceMgr::SyncDelegateInterface) {}

    // Dispatches on the Java method name. Only sendSyncMessageWithReturn hands a result back;
    // sendSyncMessage and unknown names answer an empty value.
    native::JavaValue Invoke(const std::string& method, const native::JavaArgs& args) override {
        // A missing or non-string argument becomes none instead of failing: a call with the single
        // text "a" gives text(0) = "a" and text(1) = none.
        auto text = [&](std::size_t i) -> std::optional<std::string> {
            if (i >= args.size() || args[i].type() != native::JavaValue::Type::String) return std::nullopt;
            return args[i].AsString();
        };
        if (method == "sendSyncMessage") {
            VexaEventSystem::SendSyncMessage(text(0), text(1));
            return {};
        }
        if (method == "sendSyncMessageWithReturn") return VexaEventSystem::SendSyncMessageWithReturn(text(0), text(1));
        return {};
    }
};

}  // namespace

native::JavaClass* AndroidVexaServiceMgr::JavaClass() {
    // Created on first use and then kept. The caller gets a borrowed pointer, valid as long as
    // this manager lives.
    if (!javaClass_) javaClass_ = std::make_unique<native::JavaClass>(ServiceManagerClass);
    return javaClass_.get();
}

bool AndroidVexaServiceMgr::Setup(const std::string& configJson, const std::string& language) {
    native::JavaClass* serviceManagerClass = JavaClass();
    // Installed before engineStart, so that synchronous messages sent while the SDK is starting
    // already find a receiver.
    serviceManagerClass->CallStatic("setEngineSyncDelegate", {std::shared_ptr<native::JavaProxy>(std::make_shared<EngineSyncDelegate>())});
    auto startupDelegate = native::JavaObject::New(StartupDelegateClass);
    serviceManager_ = serviceManagerClass
                          ->CallStatic("engineStart",
                                       {configJson, VexaUtils::CurrentActivity(), language, startupDelegate})
                          .AsObject();
    // After this failure serviceManager_ stays null: GetJavaService answers null and the
    // forwarding calls below throw.
    if (!serviceManager_) {
        engine::Debug::LogError("AndroidVexaServiceManager::Setup NULL VEXA Service Manager ");
        return false;
    }
    return true;
}

std::shared_ptr<native::JavaObject> AndroidVexaServiceMgr::GetJavaService(const std::string& getter) {
    if (!serviceManager_) return nullptr;
    return serviceManager_->Call(getter).AsObject();
}

// Calls on a missing service manager object fail in the bridge, as the Java side would.
namespace {
// The reference is borrowed from the caller's shared pointer and must not outlive it.
native::JavaObject& Require(const std::shared_ptr<native::JavaObject>& object) {
    if (!object) throw native::JavaException("java.lang.NullPointerException: no VEXA service manager");
    return *object;
}
}  // namespace

void AndroidVexaServiceMgr::SetLanguage(const std::string& language) {
    Require(serviceManager_).Call("setLanguage", {language});
}
void AndroidVexaServiceMgr::ReportLevel(int level) {
    // The cast fixes the argument at 32 bits, the width of a Java int.
    Require(serviceManager_).Call("reportLevel", {static_cast<std::int32_t>(level)});
}
void AndroidVexaServiceMgr::PurchaseAd() { Require(serviceManager_).Call("purchaseAd"); }
void AndroidVexaServiceMgr::CancelPurchaseAd() { Require(serviceManager_).Call("cancelPurchaseAd"); }
void AndroidVexaServiceMgr::SetSceneName(const std::string& sceneName) {
    Require(serviceManager_).Call("setSceneName", {sceneName});
}

}  // namespace Zintar::Plugins::Vexa
