/*
 * Holds the process's single manager, which creates SDK services by class name and runs the SDK's
 * start-up once. Instance() builds it together with the service part for the running platform, and
 * Setup() must follow before a service getter gives anything but null. Each getter goes through
 * GetService to one slot per class name, so set-up and later callers share the same service
 * object. RunSetup reads the configuration, creates and registers the services, starts the native
 * side, and then tells the registered services that the SDK has started.
 */
#include "vexa/core/VexaMgr.h"

#include <atomic>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaPlatformManagers.h"
#include "vexa/core/VexaSerializedData.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

namespace {

// The lock, pointer and slot are function-local statics, so each is built on first use and cannot
// be reached too early from another file's static initialiser.
std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}

std::atomic<VexaMgr*>& InstancePointer() {
    static std::atomic<VexaMgr*> pointer{nullptr};
    return pointer;
}

std::unique_ptr<VexaMgr>& InstanceSlot() {
    static std::unique_ptr<VexaMgr> slot;
    return slot;
}

// Put in front of every class name before the registry look-up: "VexaAudience" is searched as
// "Zintar.Plugins.Vexa.VexaAudience".
constexpr const char* Namespace = "Zintar.Plugins.Vexa.";

// className serves both as the slot key and as the end of the registry name. An empty
// missingMessage means Get logs nothing of its own when the service is absent.
struct ServiceName {
    const char* className;
    const char* missingMessage;
};

constexpr ServiceName AppLifeCycle{"VexaAppLifeCycleManager", "Please install VexaAppLifeCycleManager !"};
constexpr ServiceName CrossDevicePersistency{"VexaCrossDevicePersistencyService",
                                             "Could not initiate VexaCrossDevicePersistency !"};
constexpr ServiceName Billing{"VexaBillingService", "Could not initiate VexaBilling !"};
constexpr ServiceName RateUs{"VexaRateUsService", "Could not initiate VexaRateUs !"};
constexpr ServiceName Share{"VexaShareService", "Could not initiate VexaShare !"};
constexpr ServiceName Social{"VexaSocialService", "Could not initiate VexaSocialService !"};
constexpr ServiceName Audience{"VexaAudience", "Could not initiate VexaAudience !"};
constexpr ServiceName Consent{"VexaConsent", ""};
constexpr ServiceName InAppPurchase{"VexaInAppPurchase", "Could not initiate VexaInAppPurchase !"};
constexpr ServiceName ExternalConfiguration{"VexaExternalConfiguration", "Please install VexaExternalConfiguration !"};
constexpr ServiceName Analytics{"VexaAnalyticsService",
                                "Please import VexaAnalytics.enginepackage to use Analytics services !"};
constexpr ServiceName LocationManager{"VexaLocationManagerService", "Please import Monetization.enginepackage !"};
constexpr ServiceName GameLevelData{"VexaGameLevelDataService", "Please import GameLevelData.enginepackage !"};
constexpr ServiceName RewardedAds{"VexaRewardedAds", "Please import VexaRewardedAds.enginepackage !"};
constexpr ServiceName Splash{"VexaSplashService", "Please import Splash.enginepackage before SetupSplash !"};
constexpr ServiceName Banners{"VexaBannersService", "Please import VexaBanners.enginepackage before Banners setup !"};
constexpr ServiceName CrashTool{"VexaCrashToolService",
                                "Please import VexaCrashTool.enginepackage to use CrashMonitoringTool services !"};
constexpr ServiceName NativeCampaign{"VexaNativeCampaign", "Could not initiate VexaNativeCampaign !"};
constexpr ServiceName Singular{"VexaSingular", "Could not initiate VexaSingular !"};
constexpr ServiceName AppsFlyer{"VexaAppsFlyerService",
                                "Please import VexaAppsFlyer.enginepackage to use AppsFlyer services !"};

// The services whose Setup the manager calls, by the interface that has it.
bool SetupService(const std::shared_ptr<IVexaService>& service) {
    // The first interface that matches decides which Setup runs, so a service implementing several
    // of them is set up once, through the earliest in this list.
    if (auto s = std::dynamic_pointer_cast<IVexaAudience>(service)) return s->Setup();
    if (auto s = std::dynamic_pointer_cast<IVexaInAppPurchase>(service)) return s->Setup();
    if (auto s = std::dynamic_pointer_cast<IVexaExternalConfiguration>(service)) return s->Setup();
    if (auto s = std::dynamic_pointer_cast<IVexaAppLifeCycleManager>(service)) return s->Setup();
    if (auto s = std::dynamic_pointer_cast<IVexaSetupService>(service)) return s->Setup();
    // A service with none of these interfaces has nothing to run and counts as set up.
    return true;
}

}  // namespace

VexaMgr& VexaMgr::Instance() {
    // Fast path without the lock. The acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the fully built manager.
    if (VexaMgr* existing = InstancePointer().load(std::memory_order_acquire)) return *existing;
    // The mutex is not recursive, so nothing run by the constructor may call Instance(). The slot
    // is tested again under the lock because another thread may have filled it while this one
    // waited.
    std::lock_guard lock(InstanceLock());
    if (!InstanceSlot()) {
        // A constructor that throws leaves no instance; the lock is released on the way out.
        InstanceSlot() = std::make_unique<VexaMgr>();
        InstancePointer().store(InstanceSlot().get(), std::memory_order_release);
    }
    return *InstanceSlot();
}

// Never creates the manager: null before the first Instance() call and after ResetForTests().
VexaMgr* VexaMgr::Existing() { return InstancePointer().load(std::memory_order_acquire); }

void VexaMgr::ResetForTests() {
    std::lock_guard lock(InstanceLock());
    // The pointer is cleared before the object is destroyed, so the lock-free readers stop handing
    // it out first. References obtained earlier dangle after this.
    InstancePointer().store(nullptr);
    InstanceSlot().reset();
}

VexaMgr::VexaMgr() {
    // The platform part receives a reference to a manager still under construction, whose
    // platform_ is null until the part's own constructor returns. On any other platform the
    // exception leaves through Instance(), and the next call tries again.
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: platform_ = std::make_unique<EditorVexaServiceMgr>(*this); break;
        case engine::RuntimePlatform::IPhonePlayer: platform_ = std::make_unique<IphoneVexaServiceMgr>(*this); break;
        case engine::RuntimePlatform::Android: platform_ = std::make_unique<AndroidVexaServiceMgr>(*this); break;
        default: throw std::runtime_error("Platform not supported for VexaMgr.");
    }
}

VexaMgr::~VexaMgr() = default;

// Gives null both for a name the registry does not know and for a factory that throws a
// std::exception, each with its own log line, so callers have only one failure to handle.
std::shared_ptr<IVexaService> VexaMgr::CreateByName(const std::string& className) {
    const std::string fullName = Namespace + className;
    const VexaServiceRegistry::Factory* factory = VexaServiceRegistry::Find(fullName);
    if (factory == nullptr) {
        engine::Debug::Log("VexaMgr::GettingServiceByReflection: " + fullName +
                           " type NULL ! assembly:zintar (the registered SDK service classes)");
        return nullptr;
    }
    try {
        return (*factory)(*this);
    } catch (const std::exception& e) {
        engine::Debug::LogError("VexaMgr::GettingServiceByReflection: " + fullName + " failed: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<IVexaService> VexaMgr::Get(Slot& slot, const std::string& className,
                                           const std::string& missingMessage, bool logNotSetUp) {
    // Asking too early does not mark the slot as created, so the same request works once Setup has
    // begun.
    if (!setUp_) {
        if (logNotSetUp) engine::Debug::LogError(NotSetUpError);
        return nullptr;
    }
    if (slot.created) return slot.service;
    // Marked before the factory runs. A factory that receives this manager and asks for its own
    // service gets null instead of recursing, and a failed creation is remembered as null and not
    // tried again.
    slot.created = true;
    slot.service = CreateByName(className);
    // While silent_ is set the missing message is held back; RunSetup clears it once the native
    // start has been tried.
    if (!slot.service && !silent_ && !missingMessage.empty()) engine::Debug::Log(missingMessage);
    return slot.service;
}

std::shared_ptr<IVexaService> VexaMgr::GetService(const std::string& className, const std::string& missingMessage,
                                                  bool logNotSetUp) {
    // The slot reference is held while the factory runs, and a factory may ask for another
    // service, so slots_ must be a container whose references survive an insertion.
    return Get(slots_[className], className, missingMessage, logNotSetUp);
}

// Null for a missing service and also for one that does not implement I, so callers of the getters
// below must check the result in either case.
template <class I>
static std::shared_ptr<I> As(const std::shared_ptr<IVexaService>& service) {
    return std::dynamic_pointer_cast<I>(service);
}

std::shared_ptr<IVexaAppLifeCycleManager> VexaMgr::GetAppLifecycleManager() {
    return As<IVexaAppLifeCycleManager>(GetService(AppLifeCycle.className, AppLifeCycle.missingMessage));
}
std::shared_ptr<IVexaAudience> VexaMgr::GetAudience() {
    return As<IVexaAudience>(GetService(Audience.className, Audience.missingMessage));
}
std::shared_ptr<IVexaConsent> VexaMgr::GetConsentService() {
    return As<IVexaConsent>(GetService(Consent.className, Consent.missingMessage));
}
std::shared_ptr<IVexaNativeCampaign> VexaMgr::GetNativeCampaign() {
    return As<IVexaNativeCampaign>(GetService(NativeCampaign.className, NativeCampaign.missingMessage));
}
std::shared_ptr<IVexaShare> VexaMgr::GetShare() {
    return As<IVexaShare>(GetService(Share.className, Share.missingMessage));
}
std::shared_ptr<IVexaInAppPurchase> VexaMgr::GetInAppPurchase() {
    return As<IVexaInAppPurchase>(GetService(InAppPurchase.className, InAppPurchase.missingMessage));
}
std::shared_ptr<IVexaExternalConfiguration> VexaMgr::GetExternalConfiguration() {
    return As<IVexaExternalConfiguration>(
        GetService(ExternalConfiguration.className, ExternalConfiguration.missingMessage));
}
std::shared_ptr<IVexaAppsFlyer> VexaMgr::GetAppsFlyerService() {
    // The false here, and in the crash tool getter, keeps a call made before Setup from being
    // logged as an error; the answer is still null.
    return As<IVexaAppsFlyer>(GetService(AppsFlyer.className, AppsFlyer.missingMessage, false));
}
std::shared_ptr<IVexaCrashTool> VexaMgr::GetCrashMonitoringToolService() {
    return As<IVexaCrashTool>(GetService(CrashTool.className, CrashTool.missingMessage, false));
}
std::shared_ptr<IVexaSocial> VexaMgr::GetSocial() {
    return As<IVexaSocial>(GetService(Social.className, Social.missingMessage));
}
std::shared_ptr<IVexaRateUs> VexaMgr::GetRateUs() {
    return As<IVexaRateUs>(GetService(RateUs.className, RateUs.missingMessage));
}
std::shared_ptr<IVexaLocationManagerService> VexaMgr::GetLocationManagerService() {
    return As<IVexaLocationManagerService>(GetService(LocationManager.className, LocationManager.missingMessage));
}

void VexaMgr::Register(const std::shared_ptr<IVexaService>& service) {
    // Nulls are dropped here so that the start notification can use each entry without a check.
    if (service) registered_.push_back(service);
}

bool VexaMgr::Setup(const std::optional<std::string>& language, const std::optional<std::string>& configJson) {
    if (setUp_) {
        // The first set-up's outcome; a set-up still running has not succeeded.
        return setupOutcome_.value_or(false);
    }
    // Must be set before RunSetup, because Get refuses to create services until then. It also
    // makes a nested Setup call return false at once instead of starting again.
    setUp_ = true;
    const bool outcome = RunSetup(language, configJson);
    setupOutcome_ = outcome;
    return outcome;
}

bool VexaMgr::RunSetup(const std::optional<std::string>& language, const std::optional<std::string>& configJson) {
    // Called for its effect: the hub exists before any service or the native side can report to
    // it.
    VexaEventSystem::Instance();
    configJson_ = configJson.value_or("");
    const std::optional<std::string> facts = VexaSerializedData::Load();
    VexaUtils::NativeLog(facts ? *facts : std::string("LogVexaVersions:: null"));

    // A null argument and an empty text are treated alike: both fall back to the file.
    if (configJson_.empty()) {
        engine::Debug::Log("Reading vexa json configuration from steamingAssets/vexa.json file !");
        configJson_ = VexaUtils::ReadVexaConfigFromFile();
    }
    if (configJson_.empty()) {
        engine::Debug::LogError("Null or empty vexa configuration json, please put it in Assets/SteamingAssets/vexa.json !");
        // Ends the only set-up there will be: later Setup calls return false even with a good
        // configuration. No service has been registered and the native side has not been started.
        return false;
    }
    // A text that is not a JSON object does not stop set-up. The look-ups below give their
    // defaults, and the native side still receives the text as it is.
    localConfig_ = std::make_shared<VexaLocalConfig>(configJson_);
    // The text itself may hold keys and ids: only its size and sections are written.
    std::string sections;
    for (const std::string& name : localConfig_->SectionNames()) sections += (sections.empty() ? "" : ", ") + name;
    VexaUtils::NativeLog("vexa config: " + std::to_string(configJson_.size()) + " characters, sections: [" +
                         sections + "]");

    // Both flags must be JSON booleans, as the text "true" would give the default false. The clash
    // is only logged here and set-up goes on.
    if (localConfig_->GetBool({"appsFlyer", "included"}, false) && localConfig_->GetBool({"singular", "included"}, false)) {
        engine::Debug::LogError("appsFlyer and singluar are both included. this is not allowed. build will fail.");
    }
    // Only the exact text "yes" turns this on; a boolean true is not text, so it reads as "".
    debugMode_ = localConfig_->GetString({"global", "debug"}, "") == "yes";
    if (debugMode_) engine::Debug::Log("VEXA in debug mode !!");

    // Created and registered ahead of the table, so it is the first to hear that the SDK has
    // started. The pointer is kept because the resume state is asked from it later. The result of
    // its Setup is not used.
    auto lifeCycle = GetService(AppLifeCycle.className, AppLifeCycle.missingMessage);
    Register(lifeCycle);
    if (lifeCycle) SetupService(lifeCycle);

    struct Step {
        ServiceName name;
        const char* notInitialised;
        // True where SetupService must be called; the others only need to be created.
        bool setUp;
    };
    // The order of the rows is the order of creation, of Setup and, through registered_, of the
    // start notification.
    const Step steps[] = {
        {CrossDevicePersistency, "CrossDevicePersistency not initialized !", false},
        {Billing, "Billing not initialized !", false},
        {RateUs, "RateUs not initialized !", false},
        {Share, "Share not initialized !", false},
        {Social, "Social not initialized !", false},
        {Audience, "VEXA Audience not initialized!", true},
        {InAppPurchase, "VEXA InAppPurchase not initialized!", true},
        {ExternalConfiguration, "VEXA External Configuration not initialized!", true},
        {Analytics, "VEXA Analytics not inititalized  !", false},
        {LocationManager, "location manager not inititalized  !", true},
        {RewardedAds, "RewardedAds not initialized !", true},
        {GameLevelData, "GLD not initialized !", false},
        {Splash, "Splash not initialized !", false},
        {Banners, "Banners not initialized !", false},
        {CrashTool, "CrashMonitoringTool not initialized !", false},
        {NativeCampaign, "NativeCampaign not initialized !", false},
        {Singular, "Singular not initialized !", false},
    };
    for (const Step& step : steps) {
        auto service = GetService(step.name.className, step.name.missingMessage);
        // Registered before its Setup is tried, so a service whose Setup returns false still gets
        // vexaStartedEvent. The log line below covers both a missing service and a failed Setup.
        Register(service);
        bool ok = service != nullptr;
        if (ok && step.setUp) ok = SetupService(service);
        if (!ok) engine::Debug::Log(step.notInitialised);
    }

    bool started = false;
    try {
        // The native side starts after the services have been created and set up. An exception
        // counts as a failed start, and the steps just below still run.
        started = platform_->Setup(configJson_, language.value_or(""));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaMgr::Setup: the native start failed: ") + e.what());
    }
    // Records that the start was tried, not that it succeeded; from here on GetAppID asks the
    // platform.
    nativeStarted_ = true;
    silent_ = false;
    VexaEventSystem::RegisterNativeCallbacksAfterVexaInitialization();
    // After a failed start no service is notified and no resume state is reported, though the
    // native callbacks are already registered.
    if (!started) return false;

    // Asked before the services are notified but passed to the hub after them. Without a life
    // cycle service the state is ALCRS_NONE.
    const AppLifeCycleResumeState state = [&] {
        auto alc = std::dynamic_pointer_cast<IVexaAppLifeCycleManager>(lifeCycle);
        return alc ? alc->OnResume() : AppLifeCycleResumeState::ALCRS_NONE;
    }();
    engine::Debug::Log("VexaMgr::Start resume state: " + ToString(state));

    // Walks a copy, so a change to registered_ during a notification cannot invalidate the loop.
    // Each call has its own try, so one service that throws does not keep the rest from being
    // told.
    for (const auto& service : std::vector(registered_)) {
        try {
            service->vexaStartedEvent();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("VexaMgr: vexaStartedEvent failed: ") + e.what());
        }
    }
    // ALCRS_NONE is not reported as a resume. The hub is null once the application is quitting,
    // hence the check.
    if (state != AppLifeCycleResumeState::ALCRS_NONE) {
        if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->OnResumeEvent(state);
    }
    return true;
}

std::optional<std::string> VexaMgr::GetStore() { return platform_->GetStore(); }
std::optional<std::string> VexaMgr::GetAppID() {
    // No value until RunSetup has tried the native start; GetStore above has no such condition.
    return nativeStarted_ ? platform_->GetAppID() : std::nullopt;
}
void VexaMgr::SetLanguage(const std::string& language) { platform_->SetLanguage(language); }
void VexaMgr::ReportLevel(int level) { platform_->ReportLevel(level); }
void VexaMgr::PurchaseAd() { platform_->PurchaseAd(); }
void VexaMgr::CancelPurchaseAd() { platform_->CancelPurchaseAd(); }
void VexaMgr::SetSceneName(const std::string& sceneName) { platform_->SetSceneName(sceneName); }

void VexaMgr::AppIsReady() {
    // Does nothing when the life cycle service is absent or Setup has not been called.
    if (auto lifeCycle = GetAppLifecycleManager()) lifeCycle->AppIsReady();
}

bool VexaMgr::OnBackPressed() {
    auto lifeCycle = GetAppLifecycleManager();
    // False without a life cycle service, the same answer as when the service itself returns
    // false.
    return lifeCycle ? lifeCycle->OnBackPressed() : false;
}

// Read from the serialized data and not from the platform part, so it does not depend on Setup.
std::optional<std::string> VexaMgr::BundleIdentifier() const { return VexaSerializedData::ApplicationId(); }

std::optional<std::string> InterstitialLocationToString(int location) {
    // The position is the location number: 0 gives "sessionStart", 6 "inScene" and 10 "retry",
    // while -1 and 11 give no value. A name inserted in the middle would shift the numbers after
    // it.
    static const char* const names[] = {"sessionStart", "sceneTransitions", "achievementWon", "backToMainMenu",
                                        "fail",         "genericLocation",  "inScene",        "postLevel",
                                        "preLevel",     "replayLevel",      "retry"};
    if (location < 0 || location >= static_cast<int>(std::size(names))) return std::nullopt;
    return names[location];
}

}  // namespace Zintar::Plugins::Vexa
