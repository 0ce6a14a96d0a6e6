#pragma once
// The SDK's service interfaces as the manager hands them out. Every service
// wrapper is an IVexaService: vexaStartedEvent() is called once on each
// service the manager registered during set-up, after the native start.
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "vexa/core/VexaTypes.h"

namespace Zintar::Plugins::Vexa {

class IVexaService {
public:
    virtual ~IVexaService() = default;
    virtual void vexaStartedEvent() = 0;
};

// A service the manager sets up during its own set-up (Setup answers whether it could).
class IVexaSetupService {
public:
    virtual ~IVexaSetupService() = default;
    virtual bool Setup() = 0;
};

class IVexaAppLifeCycleManager : public IVexaService {
public:
    virtual bool Setup() = 0;
    virtual AppLifeCycleResumeState OnResume() = 0;
    virtual void OnPaused() = 0;
    virtual void SetConfigParams(std::int64_t sessionTime, std::int64_t restartTime, std::int64_t vexaReadyTimeout) = 0;
    virtual IVexaAppLifeCycleManager* GetImplementation() = 0;
    virtual bool OnBackPressed() = 0;
    virtual void AppIsReady() = 0;
    virtual void OnStop() = 0;
    virtual void OnStart() = 0;
    virtual void OnDestroy() = 0;
    virtual void DidFinishLaunchingWithOptions() = 0;
    virtual void ApplicationDidEnterBackground() = 0;
    virtual void ApplicationWillEnterForeground() = 0;
    virtual void ApplicationDidFinishLaunching() = 0;
    virtual void WillFinishLaunchingWithOptions() = 0;
    virtual void ApplicationDidBecomeActive() = 0;
    virtual void ApplicationWillResignActive() = 0;
    void vexaStartedEvent() override {}
};

class IVexaInAppPurchase : public IVexaService {
public:
    virtual bool Setup() = 0;
    virtual IVexaInAppPurchase* GetImplementation() = 0;
    virtual void PurchaseCampaignCompleteTransaction(bool result) = 0;
    virtual void AddProduct(const std::string& id, const std::string& price, bool isPurchased) = 0;
    virtual void ItemPurchased(const std::string& id) = 0;
};

class IVexaConsent : public IVexaService {
public:
    virtual ConsentType GetConsent() = 0;
    virtual void SetConsent(ConsentType type) = 0;
    virtual void ForgetUser() = 0;
    virtual bool ShouldShowPrivacyPolicyOption() = 0;
    virtual void ShowPrivacySettings() = 0;
};

class IVexaAudience : public IVexaService {
public:
    virtual IVexaAudience* GetImplementation() = 0;
    virtual bool Setup() = 0;
    virtual void SetBirthYear(int year) = 0;
    virtual int GetAge() = 0;
    virtual VexaAudienceMode GetAudienceMode() = 0;
};

class IVexaAppsFlyer : public IVexaService {
public:
    virtual void ReportPurchase(const std::string& price, const std::string& currency) = 0;
    virtual IVexaAppsFlyer* GetImplementation() = 0;
    // True when the native side accepted the event.
    virtual bool LogEvent(const std::string& eventName, const nlohmann::json& eventParams) = 0;
};

class IVexaCrashTool : public IVexaService {
public:
    virtual void AddBreadCrumb(const std::string& crumb) = 0;
    virtual void ClearAllBreradCrumbs() = 0;
    virtual IVexaCrashTool* GetImplementation() = 0;
};

class IVexaExternalConfiguration : public IVexaService {
public:
    virtual bool Setup() = 0;
    // Null when the native side has none.
    virtual std::optional<std::string> GetExperimentGroup() = 0;
    virtual IVexaExternalConfiguration* GetImplementation() = 0;
};

// The SDK's rate-us service: satisfaction points with a threshold and a
// cool-down, the store page and the never-show flag (vexa/rateus).
class IVexaRateUs : public IVexaService {
public:
    virtual bool SmallSatisfactionPointReached() = 0;
    virtual bool LargeSatisfactionPointReached() = 0;
    virtual bool ShouldShowRateUs() = 0;
    virtual void Show(int userAction) = 0;
    virtual void NeverShow() = 0;
};

// The SDK's social service: the platform games service's sign-in,
// achievements, leaderboards and their screens (vexa/social).
class IVexaSocial : public IVexaService {
public:
    virtual void Init() = 0;
    // A sign-in asked for by the player.
    virtual void Authenticate() = 0;
    // False (nothing reported) while signed out.
    virtual bool ReportProgress(const std::string& achievementId, double progress) = 0;
    virtual void ResetAllAchievements() = 0;
    virtual void SetPlayerScore(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void ShowAchievements() = 0;
    virtual bool IsAuthenticated() = 0;
    virtual std::string SocialId() = 0;
    virtual void SignOut() = 0;
};

// What the hub asks of the location manager: whether an SDK view covers the screen.
class IVexaLocationManagerService : public IVexaService {
public:
    virtual bool IsSdkViewVisible() = 0;
};

// The SDK's share service: hands a screenshot, a file or a link to the share sheet.
class IVexaShare : public IVexaService {
public:
    virtual IVexaShare* GetImplementation() = 0;
    // Obsolete: shares nothing (ShareAppLink shares the store link).
    virtual void ShareWithImage(const std::string& shareSubject, const std::string& shareBodyText, const std::string& appStoreUrl,
        const std::string& shareHeadLine) = 0;
    virtual void ShareScreenshot() = 0;
    virtual void ShareVideo(const std::string& pathToVideo) = 0;
    virtual void ShareImage(const std::string& pathToImage) = 0;
    virtual void ShareLink(const std::string& link) = 0;
    virtual void ShareAppLink() = 0;
};

// The SDK's cross-promotion surface over game screens (see vexa/campaign).
class IVexaNativeCampaign : public IVexaService {
public:
    // The native view over a rectangle given in screen percentages (y from the top) and degrees.
    virtual bool ShowLocation(const std::string& location, double xPosition, double yPosition, double width,
                              double height, double angle) = 0;
    // Plays the location's video with the engine's video player.
    virtual bool Show(const std::string& location) = 0;
    virtual bool HideLocation(const std::string& location) = 0;
    // Stops the engine video of that location.
    virtual bool Hide(const std::string& location) = 0;
    virtual bool IsReady(const std::string& location) = 0;
};

// What the platform variants of the native campaign answer and are told.
class IVexaNativeCampaignInternal {
public:
    virtual ~IVexaNativeCampaignInternal() = default;
    // A JSON object's text; none when the native side has none.
    virtual std::optional<std::string> GetVideoProperties(const std::string& location) = 0;
    virtual void OnShown(const std::string& videoId, const std::string& location) = 0;
    virtual void OnHide(const std::string& videoId) = 0;
    virtual void OnClick(const std::string& videoId) = 0;
};

}  // namespace Zintar::Plugins::Vexa
