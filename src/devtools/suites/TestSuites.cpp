/*
 * Registers the rows of six suites that drive the game's real services by hand on a device. Inject
 * fills each suite's service pointers, and Init then copies them into row actions, so injection
 * has to come first. Service code is reached at two moments: readiness is asked while Init runs,
 * and the action itself runs when a tester presses the row. Outcomes come back directly, through a
 * promise or through a signal, and are turned into a TestCaseResult for the row's callback.
 */
#include "devtools/suites/TestSuites.h"

#include "contracts/social/ISocialService.h"
#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/store/IStoreManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/country/RegionalService.h"
#include "server/reachability/NetworkCheck.h"
#include "social/teams/ITeamSyncService.h"

namespace Zintar {
namespace {

using Code = TestCaseResultCode;

// A precondition that holds, for rows that need no state before they run. TestCase::Run asks it
// like any other and goes on to the action.
TestPrecondition Always() {
    return TestPrecondition::Create([] { return true; }, "");
}

TestCaseResult Result(Code code, std::string details) { return TestCaseResult::Create(code, std::move(details)); }

// "<type>: <message>" of a rejection.
std::string FullText(const promise::Error& error) {
    // Stays in place when the rejection carries something not derived from std::exception, so the
    // text still has a type part.
    std::string type = "unknown error";
    try {
        // Throwing the stored error again is how its concrete type is recovered: typeid on the
        // caught reference gives the dynamic type, not std::exception. Both handlers end here, so
        // FullText itself goes on to build the text.
        error.Rethrow();
    } catch (const std::exception& e) {
        type = engine::DemangledName(typeid(e));
    } catch (...) {
    }
    return type + ": " + error.Message();
}

}  // namespace

// ---- energy ----

void EnergyTestSuite::Inject(ioc::Injector& in) {
    // The base Inject is not virtual and this one hides it, so it has to be called by name;
    // otherwise the suite would have neither injector nor logger.
    TestSuite::Inject(in);
    in.Into(energySystemService);
}

void EnergyTestSuite::Init() {
    // The local copy lets the action capture the shared pointer by value, so the row keeps the
    // service alive and needs no access to the suite.
    auto energy = energySystemService;
    AddTest(
        [energy](TestResultCallback report) {
            // Each press spends one more unit. Success says that the call returned, since the
            // service gives no outcome here to judge.
            energy->ConsumeEnergy(1);
            report(Result(Code::Success, "Success!"));
        },
        "Consume Energy", "", {Always()});
    AddTest(
        [energy](TestResultCallback report) {
            energy->ChargeEnergy(1, false);
            report(Result(Code::Success, "Success!"));
        },
        "Charge Energy", "", {Always()});
}

// ---- publishing ----

void PublishingTestSuite::Inject(ioc::Injector& in) {
    TestSuite::Inject(in);
    in.Into(rewardedAds);
    in.Into(locationManager);
    in.Into(bannerAds);
    in.Into(requestAppShelfSignal);
    in.Into(requestInterstitialSignal);
    in.Into(interstitialDoneSignal);
}

void PublishingTestSuite::Init() {
    const ApplicationLocation sessionStart = ApplicationLocation::AppLoaded();
    const ApplicationLocation sceneTransitions("sceneTransitions");
    const ApplicationLocation moreApps = ApplicationLocation::MoreApps();
    auto locations = locationManager;
    // IsReady in the argument list is evaluated now, during Init, while Show waits for the press.
    // A location that becomes ready later still gives CannotArrange until a suite is built anew.
    AddTest(
        [locations, sessionStart](TestResultCallback report) {
            locations->Show(sessionStart)
                .Then([report](const LocationResult& result) {
                    // A fulfilled promise is not yet a success: the location can answer with
                    // success false. That gives Failure with a fixed text, whereas a rejection
                    // gives Failure with the error's own message.
                    report(result.success ? Result(Code::Success, "Successfully shown")
                                          : Result(Code::Failure, "Failed to show"));
                })
                .Catch([report](const promise::Error& error) { report(Result(Code::Failure, error.Message())); });
        },
        "Show Session Start", "", locations->IsReady(sessionStart), "Session Start location is not ready");
    auto rewarded = rewardedAds;
    AddTest(
        [rewarded](TestResultCallback report) {
            // The promise yields whether the ad was shown. False and a rejection end in the same
            // Failure text, so the row does not tell them apart.
            rewarded->ShowAd()
                .Then([report](const bool& shown) {
                    report(TestCaseResult::CreateFromCondition(shown, "Successfully shown", "Failed to show"));
                })
                .Catch([report](const promise::Error&) { report(Result(Code::Failure, "Failed to show")); });
        },
        "Show Rewarded Ads", "", rewarded->IsAdReady(), "Rewarded ads are not ready");
    auto done = interstitialDoneSignal;
    auto request = requestInterstitialSignal;
    AddTest(
        [done, request](TestResultCallback report) {
            // The listener goes on before the request is dispatched, because an interstitial that
            // finished during Dispatch would otherwise signal with nobody listening. AddOnce
            // limits it to one signal, so a press does not leave a listener that reports again for
            // later interstitials. A null result counts as not shown.
            done->AddOnce([report](const std::shared_ptr<LocationResult>& result) {
                report(TestCaseResult::CreateFromCondition(result && result->success, "Successfully shown",
                                                           "Failed to show"));
            });
            request->Dispatch();
        },
        "Show Interstitial", "", locations->IsReady(sceneTransitions), "Scene Transitions location is not ready");
    auto banners = bannerAds;
    // Read once and shared by the Show and Hide rows, so pressing one does not alter the other's
    // precondition.
    const bool bannersActive = banners->IsActive();
    AddTest(
        [banners](TestResultCallback report) {
            banners->Show().Then([report] { report(Result(Code::Success, "Successfully shown")); });
        },
        "Show Banners", "", bannersActive, "Banner ads are not active");
    AddTest([banners](TestResultCallback report) { banners->Hide().Then([report] { report(Result(Code::Success, "")); }); },
            "Hide Banners", "", bannersActive, "Banner ads are not active");
    auto shelf = requestAppShelfSignal;
    AddTest(
        [locations, moreApps, shelf](TestResultCallback report) {
            // Readiness is asked again at the press, apart from the precondition fixed in Init. If
            // the location was ready at Init but is not now, the row runs, reports Failure with
            // "More Apps Unavailable", and still dispatches the shelf request.
            const bool ready = locations->IsReady(moreApps);
            report(TestCaseResult::CreateFromCondition(ready, "More Apps Available", "More Apps Unavailable"));
            shelf->Dispatch();
        },
        "MoreApps", "", locations->IsReady(moreApps), "More apps location is not ready");
}

// ---- requests ----

void RequestsTestSuite::Init() {
    // These two rows touch no service: one reports Success and the other Failure, which exercises
    // the runner, its colours and the suite's log. That is why the suite has no Inject of its own.
    AddTest(
        [this](TestResultCallback report) {
            Log("Dummy test");
            report(Result(Code::Success, "Success!"));
        },
        "", "", {Always()});
    AddTest(
        [this](TestResultCallback report) {
            Log("Dummy failing test");
            report(Result(Code::Failure, "Failed"));
        },
        "", "", {Always()});
}

// ---- social ----

void SocialTestSuite::Inject(ioc::Injector& in) {
    TestSuite::Inject(in);
    in.Into(socialService);
    in.Into(networkCheck);
}

void SocialTestSuite::Init() {
    // One reading serves all three rows. Losing or gaining the connection after Init does not
    // change whether they run.
    const bool online = networkCheck->HasInternetConnection();
    auto social = socialService;
    // Used just for the row's label. Every platform other than Android takes the second name.
    const char* service =
        engine::Application::platform() == engine::RuntimePlatform::Android ? "GooglePlay" : "Game Center";
    AddTest(
        [social](TestResultCallback report) {
            social->Init();
            // Reported as soon as Init returns. The connection notice is native UI that this code
            // cannot observe, so the tester has to judge it, hence Inconclusive.
            report(Result(Code::Inconclusive, "Expecting user to see native UI notifying of connection"));
        },
        std::string("Connect to ") + service, "", online, "No network connection");
    AddTest(
        [social](TestResultCallback report) {
            social->ShowLeaderboard();
            report(Result(Code::Inconclusive, "Expecting user to see native UI popup"));
        },
        "Show Leaderboard", "", online, "No network connection");
    AddTest(
        [social](TestResultCallback report) {
            social->ShowAchievements();
            report(Result(Code::Inconclusive, "Expecting user to see native UI popup"));
        },
        "Show Achievements", "", online, "No network connection");
}

// ---- store ----

void StoreTestSuite::Inject(ioc::Injector& in) {
    TestSuite::Inject(in);
    in.Into(storeManager);
}

void StoreTestSuite::Init() {
    auto store = storeManager;
    AddTest(
        [store](TestResultCallback report) {
            // The store is asked at the press, not in Init. Either answer may be right for the
            // current catalogue, so the code passes no verdict: with nothing to buy the row turns
            // yellow and reads "False".
            report(Result(Code::Inconclusive, store->AnyItemAvailableToBuy(CurrencyType::AutoDetect) ? "True" : "False"));
        },
        "Any Item Available To Buy", "Returns True/False", {Always()});
}

// ---- teams ----

void TeamsTestSuite::Inject(ioc::Injector& in) {
    TestSuite::Inject(in);
    in.Into(regionalService);
    in.Into(teamSyncService);
}

void TeamsTestSuite::Init() {
    auto regional = regionalService;
    AddTest(
        [regional](TestResultCallback report) {
            // A rejection is reported through FullText, so the row shows the kind of exception as
            // well as its message.
            regional->GetCountryName(true)
                .Then([report](const std::string& name) { report(Result(Code::Success, "Country name:" + name)); })
                .Catch([report](const promise::Error& error) { report(Result(Code::Failure, FullText(error))); });
        },
        "Get Country", "", {Always()});
    auto teams = teamSyncService;
    // The callback parameter is unnamed because the action does not report; the row keeps its
    // colour and text, and the teams found are read from the log.
    AddTest(
        [this, teams](TestResultCallback) {
            // A failure leaves the row as it is.
            teams->GetTeamsByName("I").Then([this](const std::vector<TeamData>& found) {
                // One log line per team, in the order the service returned them; an empty list
                // writes nothing.
                for (const TeamData& team : found) Log(team.ToString());
            });
        },
        "Get Teams by name", "", {Always()});
}

}  // namespace Zintar
