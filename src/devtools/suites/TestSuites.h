#pragma once
// The in-app test suites that exercise the game's services on the device.
// Each registers its rows in Init (run when the injector fills it), in the
// order below; rows "always" have one precondition that holds.
//
//   Energy:     "Consume Energy" (1 life), "Charge Energy" (1, no overcharge): Success "Success!".
//   Publishing: preconditions taken when the suite is opened (the location or
//               ad service ready): "Show Session Start" (shows the session-start
//               location and reports its outcome), "Show Rewarded Ads",
//               "Show Interstitial", "Show Banners", "Hide Banners", "MoreApps"
//               (reports before it asks for the app shelf).
//   Requests:   two unnamed rows: "Dummy test" Success "Success!", "Dummy
//               failing test" Failure "Failed".
//   Social:     the network as it was when the suite was opened ("No network
//               connection"): connect ("Connect to GooglePlay" on Android, else
//               "Connect to Game Center"), "Show Leaderboard", "Show Achievements",
//               each Inconclusive with what the user should see.
//   Store:      "Any Item Available To Buy": Inconclusive "True" or "False".
//   Teams:      "Get Country" (the name cut to 12 characters; a failure reports
//               the error's type and message), "Get Teams by name" ("I"; each
//               team's text to the suite's logger; reports nothing).
#include <memory>

#include "devtools/testrunner/TestSuite.h"

namespace Zintar {

class EnergySystemService;
class IBannerAds;
class ILocationManager;
class IRewardedAds;
class ISocialService;
class IStoreManager;
class ITeamSyncService;
class NetworkCheck;
class RegionalService;
struct InterstitialDoneSignal;
struct RequestAppShelfSignal;
struct RequestInterstitialSignal;

class EnergyTestSuite final : public TestSuite {
public:
    std::shared_ptr<EnergySystemService> energySystemService;
    void Inject(ioc::Injector& in);
    void Init() override;
};

class PublishingTestSuite final : public TestSuite {
public:
    std::shared_ptr<IRewardedAds> rewardedAds;
    std::shared_ptr<ILocationManager> locationManager;
    std::shared_ptr<IBannerAds> bannerAds;
    std::shared_ptr<RequestAppShelfSignal> requestAppShelfSignal;
    std::shared_ptr<RequestInterstitialSignal> requestInterstitialSignal;
    std::shared_ptr<InterstitialDoneSignal> interstitialDoneSignal;
    void Inject(ioc::Injector& in);
    void Init() override;
};

class RequestsTestSuite final : public TestSuite {
public:
    void Init() override;
};

class SocialTestSuite final : public TestSuite {
public:
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<NetworkCheck> networkCheck;
    void Inject(ioc::Injector& in);
    void Init() override;
};

class StoreTestSuite final : public TestSuite {
public:
    std::shared_ptr<IStoreManager> storeManager;
    void Inject(ioc::Injector& in);
    void Init() override;
};

class TeamsTestSuite final : public TestSuite {
public:
    std::shared_ptr<RegionalService> regionalService;
    std::shared_ptr<ITeamSyncService> teamSyncService;
    void Inject(ioc::Injector& in);
    void Init() override;
};

}  // namespace Zintar
