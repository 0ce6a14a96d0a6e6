#pragma once
// The platform service managers under VexaMgr: each starts the native SDK of
// its platform family and carries the manager-level calls there.
//
// - EditorVexaServiceMgr (desktop editor): no native side; Setup logs that
//   the native start is skipped, tells the manager the app is ready and
//   answers true; the store is "google".
// - IphoneVexaServiceMgr: the iPhone library is absent from this build, so
//   Setup answers false, the store is "apple", the rest does nothing.
// - AndroidVexaServiceMgr: the Java service manager through the bridge
//   (class com.zintar.vexakit.core.ServiceManager); Setup installs the
//   synchronous-message proxy, creates the startup delegate and calls the
//   static engineStart(configJson, activity, language, delegate); true when
//   it answered a service manager object.
#include <memory>
#include <string>

#include "platform/native/JavaBridge.h"
#include "vexa/core/IVexaServiceManager.h"
#include "vexa/core/VexaTypes.h"

namespace Zintar::Plugins::Vexa {

class VexaMgr;

class PlatformServiceMgr : public IVexaServiceManager {
public:
    explicit PlatformServiceMgr(VexaMgr& root) : root_(root) {}
    IVexaServiceManager* GetImplementation() override { return this; }
    std::optional<std::string> GetAppID() override { return std::nullopt; }
    void SetLanguage(const std::string&) override {}
    void ReportLevel(int) override {}
    void AppIsReady() override {}
    bool OnBackPressed() override { return false; }
    void PurchaseAd() override {}
    void CancelPurchaseAd() override {}
    void SetSceneName(const std::string&) override {}
    native::JavaClass* JavaClass() override { return nullptr; }
    virtual AppLifeCycleResumeState OnResume();
    virtual void OnPaused();

protected:
    VexaMgr& root_;
};

class EditorVexaServiceMgr final : public PlatformServiceMgr {
public:
    using PlatformServiceMgr::PlatformServiceMgr;
    bool Setup(const std::string& configJson, const std::string& language) override;
    std::optional<std::string> GetStore() override { return "google"; }
    AppLifeCycleResumeState OnResume() override;
    void OnPaused() override;
};

class IphoneVexaServiceMgr final : public PlatformServiceMgr {
public:
    using PlatformServiceMgr::PlatformServiceMgr;
    bool Setup(const std::string& configJson, const std::string& language) override;
    std::optional<std::string> GetStore() override { return "apple"; }
    std::optional<std::string> GetAppID() override;
    void SetLanguage(const std::string& language) override;
    void ReportLevel(int level) override;
    void PurchaseAd() override;
    void CancelPurchaseAd() override;
    void SetSceneName(const std::string& sceneName) override;
};

class AndroidVexaServiceMgr final : public PlatformServiceMgr {
public:
    static constexpr const char* ServiceManagerClass = "com.zintar.vexakit.core.ServiceManager";
    static constexpr const char* SyncDelegateInterface = "com.zintar.vexakit.services.EngineSyncDelegate";
    static constexpr const char* StartupDelegateClass = "com.zintar.vexakit.engine.EngineStartupDelegate";

    using PlatformServiceMgr::PlatformServiceMgr;
    bool Setup(const std::string& configJson, const std::string& language) override;
    std::optional<std::string> GetStore() override { return "google"; }
    void SetLanguage(const std::string& language) override;
    void ReportLevel(int level) override;
    void PurchaseAd() override;
    void CancelPurchaseAd() override;
    void SetSceneName(const std::string& sceneName) override;
    native::JavaClass* JavaClass() override;

    // The Java service manager object engineStart answered; null before.
    const std::shared_ptr<native::JavaObject>& JavaServiceManager() const { return serviceManager_; }
    // Asks the service manager object for one of its service objects (getter
    // with no arguments); none without the object. Bridge failures throw.
    std::shared_ptr<native::JavaObject> GetJavaService(const std::string& getter);

private:
    std::unique_ptr<native::JavaClass> javaClass_;
    std::shared_ptr<native::JavaObject> serviceManager_;
};

}  // namespace Zintar::Plugins::Vexa
