#pragma once
// The single entry point to the maker's SDK. A process-wide singleton that
// reads the SDK configuration, creates the service wrappers by class name on
// first request (VexaServiceRegistry) and caches them, null included, starts
// the native SDK through its platform service manager and forwards the few
// manager-level calls to it.
//
// Rules:
// - Every getter answers null before set-up (most log "vexa setup was not
//   finished yet, vexa services are not registered !"; analytics,
//   attribution and crash tool stay silent); callers test for null.
// - Setup runs once: a second call answers the first call's outcome (a
//   failed native start is never reported as started).
// - The configuration text is kept and handed to the native side as read;
//   it is never logged: its length and section names are.
// - The platform service manager is chosen at construction by the running
//   platform: editor, iPhone or Android; any other platform throws.
//
// ResetForTests() drops the instance.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vexa/core/IVexaService.h"
#include "vexa/core/IVexaServiceManager.h"
#include "vexa/core/VexaLocalConfig.h"

namespace Zintar::Plugins::Vexa {

class VexaMgr final : public IVexaServiceManager {
public:
    static constexpr const char* NotSetUpError = "vexa setup was not finished yet, vexa services are not registered !";

    static VexaMgr& Instance();
    // Null until Instance() made it.
    static VexaMgr* Existing();
    static void ResetForTests();

    VexaMgr();
    ~VexaMgr() override;

    // Language first, then the configuration text (read from file when empty
    // or none). The interface's (configJson, language) form is private, so two
    // plain texts cannot silently pick the other order.
    bool Setup(const std::optional<std::string>& language, const std::optional<std::string>& configJson);

    std::shared_ptr<IVexaAppLifeCycleManager> GetAppLifecycleManager();
    std::shared_ptr<IVexaAudience> GetAudience();
    std::shared_ptr<IVexaConsent> GetConsentService();
    std::shared_ptr<IVexaInAppPurchase> GetInAppPurchase();
    std::shared_ptr<IVexaExternalConfiguration> GetExternalConfiguration();
    std::shared_ptr<IVexaAppsFlyer> GetAppsFlyerService();
    std::shared_ptr<IVexaCrashTool> GetCrashMonitoringToolService();
    std::shared_ptr<IVexaLocationManagerService> GetLocationManagerService();
    std::shared_ptr<IVexaShare> GetShare();
    std::shared_ptr<IVexaNativeCampaign> GetNativeCampaign();
    std::shared_ptr<IVexaSocial> GetSocial();
    std::shared_ptr<IVexaRateUs> GetRateUs();
    // A service of another class by name, cached like the others (for the
    // services built elsewhere: billing, analytics, ads, ...).
    std::shared_ptr<IVexaService> GetService(const std::string& className, const std::string& missingMessage,
                                             bool logNotSetUp = true);

    IVexaServiceManager* GetImplementation() override { return platform_.get(); }
    std::optional<std::string> GetStore() override;
    std::optional<std::string> GetAppID() override;
    void SetLanguage(const std::string& language) override;
    void ReportLevel(int level) override;
    void AppIsReady() override;
    bool OnBackPressed() override;
    void PurchaseAd() override;
    void CancelPurchaseAd() override;
    void SetSceneName(const std::string& sceneName) override;
    native::JavaClass* JavaClass() override { return nullptr; }

    const std::string& ConfigJson() const { return configJson_; }
    const VexaLocalConfig* LocalConfig() const { return localConfig_.get(); }
    void LocalConfig(std::shared_ptr<VexaLocalConfig> config) { localConfig_ = std::move(config); }
    bool DebugMode() const { return debugMode_; }
    void DebugMode(bool on) { debugMode_ = on; }
    bool IsSetUp() const { return setUp_; }
    bool NativeVexaStarted() const { return nativeStarted_; }
    std::optional<std::string> BundleIdentifier() const;
    // The registered services in registration order.
    const std::vector<std::shared_ptr<IVexaService>>& RegisteredServices() const { return registered_; }

private:
    bool Setup(const std::string& configJson, const std::string& language) override {
        return Setup(std::optional<std::string>(language), std::optional<std::string>(configJson));
    }

    struct Slot {
        bool created = false;
        std::shared_ptr<IVexaService> service;
    };
    std::shared_ptr<IVexaService> Get(Slot& slot, const std::string& className, const std::string& missingMessage,
                                      bool logNotSetUp);
    std::shared_ptr<IVexaService> CreateByName(const std::string& className);
    void Register(const std::shared_ptr<IVexaService>& service);
    bool RunSetup(const std::optional<std::string>& language, const std::optional<std::string>& configJson);

    std::unique_ptr<IVexaServiceManager> platform_;
    std::map<std::string, Slot> slots_;
    std::vector<std::shared_ptr<IVexaService>> registered_;
    std::string configJson_;
    std::shared_ptr<VexaLocalConfig> localConfig_;
    bool debugMode_ = false;
    bool setUp_ = false;
    std::optional<bool> setupOutcome_;
    bool nativeStarted_ = false;
    bool silent_ = true;
};

// The location name of an interstitial location value ("sessionStart", ...); none for other values.
std::optional<std::string> InterstitialLocationToString(int location);

}  // namespace Zintar::Plugins::Vexa
