// The in-app test runner: running a row (preconditions, results, colours),
// the suite view's rows, and every suite's rows over small stand-ins of the
// services they exercise (the energy suite over the real energy service).
#include <gtest/gtest.h>

#include "../../economy/energy/EnergyFixture.h"
#include "../../server/connection/ConnectionFixture.h"
#include "contracts/social/NullSocialProvider.h"
#include "foundation/logging/CoreLogger.h"
#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "devtools/suites/TestSuites.h"
#include "devtools/testrunner/TestViews.h"
#include "economy/store/IStoreManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "server/country/RegionalService.h"
#include "server/reachability/NetworkCheck.h"
#include "social/teams/ITeamSyncService.h"

namespace Zintar {
namespace {

using Code = TestCaseResultCode;

// What a row showed: its results in arrival order.
struct Recorder {
    // Results append as they arrive, so a row that reports after its press adds to the end and the
    // index here can differ from the row's place in the suite.
    std::vector<TestCaseResult> results;
    void Run(const TestCase& row) {
        // The callback holds this recorder by pointer, so the recorder must outlive any report the
        // row may still deliver after Run returns.
        row.Run([this](const TestCaseResult& r) { results.push_back(r); });
    }
};

// Keeps suite order, so comparing the list pins both the labels and the positions that the tests
// below use to pick rows.
std::vector<std::string> Descriptions(const TestSuite& suite) {
    std::vector<std::string> out;
    for (const auto& row : suite.tests) out.push_back(row->Description);
    return out;
}

// The middle precondition can be switched while the other two are fixed, which lets one row be
// stopped at b, then at c, then run through. The order of questions is recorded to show where the
// asking ended.
TEST(TestRows, PreconditionsAreAskedInOrderAndTheFirstUnmetOneStopsTheAction) {
    int ran = 0;
    std::vector<std::string> asked;
    TestCase row;
    row.Test = [&](TestResultCallback report) {
        ++ran;
        report(TestCaseResult::Create(Code::Success, "done"));
    };
    // Captured by reference below, so flipping it changes the answer of a precondition that is
    // already stored in the row.
    bool second = false;
    row.preconditions = {TestPrecondition::Create([&] { asked.push_back("a"); return true; }, "no a"),
                         TestPrecondition::Create([&] { asked.push_back("b"); return second; }, "no b"),
                         TestPrecondition::Create([&] { asked.push_back("c"); return false; }, "no c")};
    Recorder shown;
    shown.Run(row);
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(shown.results.size(), 1u);
    EXPECT_EQ(shown.results[0].Result, Code::CannotArrange);
    EXPECT_EQ(shown.results[0].Details, "no b");
    // The missing "c" is the point: asking ended at b, the first condition to answer false, and
    // its message became the details.
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
    // Asked again at each press.
    second = true;
    // Now a and b hold, so the same row gets as far as c and reports "no c" without having been
    // rebuilt.
    shown.Run(row);
    EXPECT_EQ(shown.results.back().Details, "no c");
    // Dropping c, which answers false at each press, leaves two conditions that hold. The next two
    // presses therefore take ran from 0 to 2.
    row.preconditions.pop_back();
    shown.Run(row);
    shown.Run(row);
    EXPECT_EQ(ran, 2) << "each press runs the action again";

    // The condition picks the code and the text together: true gives Success with the first text,
    // false gives the second text.
    EXPECT_EQ(TestCaseResult::CreateFromCondition(true, "yes", "no").Result, Code::Success);
    EXPECT_EQ(TestCaseResult::CreateFromCondition(false, "yes", "no").Details, "no");
}

// Unlike the callable preconditions above, a bool passed to AddTest is a value fixed at that call.
// A suite that needs a fresh answer has to be opened again or use a callable.
TEST(TestRows, ABoolPreconditionIsTakenWhenTheRowIsAdded) {
    TestSuite suite;
    bool online = false;
    suite.AddTest([](TestResultCallback report) { report(TestCaseResult::Create(Code::Success, "")); }, "Row", "d",
                  online, "offline");
    // Changing the variable after AddTest has no effect on the stored condition, so the press
    // below is still refused as offline.
    online = true;
    Recorder shown;
    shown.Run(*suite.tests.at(0));
    EXPECT_EQ(shown.results.at(0).Result, Code::CannotArrange);
    EXPECT_EQ(shown.results.at(0).Details, "offline");
}

// The suite view over a suite, with its row template.
class SuiteView : public ::testing::Test {
protected:
    // Builds by hand the pieces a test row needs. The template has to be registered before
    // LoadTestCaseViews runs, because the rows are made from it.
    void SetUp() override {
        engine::Resources::AddTemplate(TestCaseView::TemplatePath, "DebugTest", [](engine::SceneObject& row) {
            auto* view = row.AddComponent<TestCaseView>();
            auto* button = engine::SceneObject::Create("ActButton");
            button->transform().SetParent(&row.transform(), false);
            view->ActButton = button->AddComponent<engine::Button>();
            auto* label = engine::SceneObject::Create("Label");
            // The label hangs under the button and the details text under the row itself, so
            // Label, which searches from the button down, finds the caption and not the details.
            label->transform().SetParent(&button->transform(), false);
            label->AddComponent<engine::Text>();
            auto* image = engine::SceneObject::Create("Result");
            image->transform().SetParent(&row.transform(), false);
            view->resultImage = image->AddComponent<engine::Image>();
            auto* details = engine::SceneObject::Create("Details");
            details->transform().SetParent(&row.transform(), false);
            view->details = details->AddComponent<engine::Text>();
        });
        auto* object = engine::SceneObject::Create("DebugTestSuite");
        object->AddComponent<AppModalView>();
        view = object->AddComponent<TestSuiteView>();
        view->layout = engine::SceneObject::Create("Layout");
        suite = std::make_shared<TestSuite>();
    }
    // Reads the layout's children afresh at each call, in child order, so index i is the i-th case
    // after one build and a second build shows up as further entries.
    std::vector<TestCaseView*> Rows() const {
        std::vector<TestCaseView*> rows;
        const engine::Transform& layout = view->layout->transform();
        for (int i = 0; i < layout.childCount(); ++i)
            rows.push_back(layout.GetChild(i)->sceneObject().GetComponent<TestCaseView>());
        return rows;
    }
    // Raises the click event directly, so a press takes the same listener path as a tap without
    // any input handling.
    static void Press(TestCaseView* row) { row->ActButton->onClick.Invoke(); }
    static std::string Label(TestCaseView* row) {
        return row->ActButton->sceneObject().GetComponentInChildren<engine::Text>()->text;
    }

    TestSuiteView* view = nullptr;
    std::shared_ptr<TestSuite> suite;
};

// Five rows cover the ways a press can end: success without text, failure with text, no report, a
// report long after the press, and a refusal by the precondition.
TEST_F(SuiteView, EachCaseGetsARowThatShowsItsResultsInColour) {
    // Keeps the Later row's callback beyond its press, so the test can choose when that report
    // arrives.
    TestResultCallback later;
    suite->AddTest([](TestResultCallback r) { r(TestCaseResult::Create(Code::Success, "")); }, "Quiet", "keeps", true, "");
    suite->AddTest([](TestResultCallback r) { r(TestCaseResult::Create(Code::Failure, "bad")); }, "Fails", "", true, "");
    suite->AddTest([](TestResultCallback) {}, "Never", "waits", true, "");
    suite->AddTest([&](TestResultCallback r) { later = r; }, "Later", "", true, "");
    // The action would report Inconclusive with "look", but its condition is false. Seeing
    // "cannot" later proves that the action was not reached.
    suite->AddTest([](TestResultCallback r) { r(TestCaseResult::Create(Code::Inconclusive, "look")); }, "Look", "", false,
                   "cannot");
    view->SetData(suite);
    view->LoadTestCaseViews();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Label(rows[0]), "Quiet");
    EXPECT_EQ(rows[0]->details->text, "keeps");
    // Taken before any press, as the look that the silent row must still have afterwards.
    const engine::Color initial = rows[2]->resultImage->color;

    for (auto* row : rows) Press(row);
    EXPECT_EQ(rows[0]->resultImage->color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(rows[0]->details->text, "keeps") << "a result without details keeps the text";
    EXPECT_EQ(rows[1]->resultImage->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(rows[1]->details->text, "bad");
    EXPECT_EQ(rows[2]->resultImage->color, initial) << "a row whose action never reports keeps its look";
    EXPECT_EQ(rows[2]->details->text, "waits");
    // An unmet precondition has its own colour, magenta, which keeps it apart from the red of a
    // failed action and the yellow of an inconclusive one.
    EXPECT_EQ(rows[4]->resultImage->color, engine::Color(1, 0, 1, 1));
    EXPECT_EQ(rows[4]->details->text, "cannot");
    // Row 3 was pressed in the loop and has shown nothing since. Calling the stored callback must
    // colour that row and no other path is involved.
    later(TestCaseResult::Create(Code::Inconclusive, "at last"));
    EXPECT_EQ(rows[3]->resultImage->color, engine::Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(rows[3]->details->text, "at last");

    // A second build makes every row again.
    view->LoadTestCaseViews();
    // Building adds to the layout without clearing it, so the 5 rows of the first build and the 5
    // of the second make 10.
    EXPECT_EQ(Rows().size(), 10u);
}

// ---- the suites ----

template <class Suite>
std::shared_ptr<Suite> Opened(std::shared_ptr<Suite> suite) {
    // Assign the suite's services before this call. Init creates the rows and takes their
    // readiness conditions from those services at that moment.
    suite->Init();
    return suite;
}

// Readiness is a set of location names the test edits. Show notes the name and returns a promise
// that is already resolved, so a row reports before its press returns.
class Locations final : public ILocationManager {
public:
    std::set<std::string> ready;
    std::vector<std::string> shown;
    bool IsReady(const ApplicationLocation& l) override { return ready.count(l.Name()) > 0; }
    promise::Promise<LocationResult> Show(const ApplicationLocation& l) override {
        shown.push_back(l.Name());
        promise::Promise<LocationResult> p;
        p.Resolve(LocationResult(l, true, true, false));
        return p;
    }
};
// Both the readiness and the outcome are plain fields, and the promise is resolved before it is
// handed back, so no stepping of the loop is needed.
class Rewarded final : public IRewardedAds {
public:
    bool ready = true;
    bool watched = true;
    bool IsAdReady() override { return ready; }
    promise::Promise<bool> ShowAd() override {
        promise::Promise<bool> p;
        p.Resolve(watched);
        return p;
    }
};
// Counts the calls, because the banner rows' results alone would not show that Show and Hide each
// reached the service once.
class Banners final : public IBannerAds {
public:
    bool active = true;
    int shows = 0, hides = 0;
    bool IsActive() const override { return active; }
    promise::Promise<void> Show() override {
        ++shows;
        promise::Promise<void> p;
        p.Resolve();
        return p;
    }
    promise::Promise<void> Hide() override {
        ++hides;
        promise::Promise<void> p;
        p.Resolve();
        return p;
    }
};

class PublishingSuite : public ::testing::Test {
protected:
    std::shared_ptr<PublishingTestSuite> Open() {
        auto suite = std::make_shared<PublishingTestSuite>();
        suite->locationManager = locations;
        suite->rewardedAds = rewarded;
        suite->bannerAds = banners;
        suite->requestAppShelfSignal = shelf;
        suite->requestInterstitialSignal = interstitial;
        suite->interstitialDoneSignal = done;
        return Opened(suite);
    }
    std::shared_ptr<Locations> locations = std::make_shared<Locations>();
    std::shared_ptr<Rewarded> rewarded = std::make_shared<Rewarded>();
    std::shared_ptr<Banners> banners = std::make_shared<Banners>();
    std::shared_ptr<RequestAppShelfSignal> shelf = std::make_shared<RequestAppShelfSignal>();
    std::shared_ptr<RequestInterstitialSignal> interstitial = std::make_shared<RequestInterstitialSignal>();
    std::shared_ptr<InterstitialDoneSignal> done = std::make_shared<InterstitialDoneSignal>();
};

// Presses the six rows with everything ready, then opens a second suite with nothing ready.
// Results are checked by arrival, which differs from row order because the interstitial row waits
// for a signal.
TEST_F(PublishingSuite, RowsReportTheAdsOutcomesAndJudgeReadinessWhenOpened) {
    locations->ready = {"sessionStart", "sceneTransitions", "moreApps"};
    auto suite = Open();
    EXPECT_EQ(Descriptions(*suite), (std::vector<std::string>{"Show Session Start", "Show Rewarded Ads",
                                                              "Show Interstitial", "Show Banners", "Hide Banners",
                                                              "MoreApps"}));
    Recorder shown;
    // Six presses leave five results. The interstitial row is still waiting, so from there on
    // results sit one place earlier than their rows: Show Banners is row 3 but result 2.
    for (const auto& row : suite->tests) shown.Run(*row);
    // The interstitial answers through its signal; the app shelf was asked after its report.
    std::vector<std::size_t> whenShelfAsked;
    // Added after the first round, so the MoreApps press in the loop is not noted and the list
    // holds just the one made below.
    shelf->AddListener([&] { whenShelfAsked.push_back(shown.results.size()); });
    // Answers the waiting interstitial row with an unsuccessful result, which becomes the sixth
    // entry, at index 5.
    done->Dispatch(std::make_shared<LocationResult>(ApplicationLocation("sceneTransitions"), true, false, false));
    // The second MoreApps press adds the seventh result. The listener sees a count of 7, not 6,
    // because the row reports before it dispatches the shelf request.
    shown.Run(*suite->tests[5]);
    ASSERT_EQ(shown.results.size(), 7u);
    // The interstitial and MoreApps rows do not show their locations through the manager, so the
    // session start is the single entry.
    EXPECT_EQ(locations->shown, std::vector<std::string>{"sessionStart"});
    EXPECT_EQ(shown.results[0].Details, "Successfully shown");
    EXPECT_EQ(shown.results[1].Details, "Successfully shown");
    EXPECT_EQ(shown.results[2].Details, "Successfully shown");  // Show Banners
    EXPECT_EQ(shown.results[3].Result, Code::Success);           // Hide Banners
    EXPECT_EQ(shown.results[3].Details, "");
    EXPECT_EQ(shown.results[4].Details, "More Apps Available");
    EXPECT_EQ(shown.results[5].Details, "Failed to show") << "the interstitial reported no success";
    EXPECT_EQ(whenShelfAsked, std::vector<std::size_t>{7}) << "the report comes before the shelf request";
    EXPECT_EQ(banners->shows, 1);
    EXPECT_EQ(banners->hides, 1);

    // Opened while nothing is ready: every row stops at its precondition, whatever happens later.
    locations->ready.clear();
    rewarded->ready = false;
    banners->active = false;
    // The conditions are fixed here, while nothing is ready. Making the locations ready again on
    // the next line must not change any row's answer.
    auto closed = Open();
    locations->ready = {"sessionStart", "sceneTransitions", "moreApps"};
    Recorder refused;
    // Here the interstitial row reports at once as well, since its precondition stops it before it
    // waits for the signal. Results and rows therefore line up, six to six.
    for (const auto& row : closed->tests) refused.Run(*row);
    std::vector<std::string> why;
    for (const auto& r : refused.results) {
        EXPECT_EQ(r.Result, Code::CannotArrange);
        why.push_back(r.Details);
    }
    EXPECT_EQ(why, (std::vector<std::string>{"Session Start location is not ready", "Rewarded ads are not ready",
                                             "Scene Transitions location is not ready", "Banner ads are not active",
                                             "Banner ads are not active", "More apps location is not ready"}));
}

// Opens one suite offline and a second one online over the same social service and network check,
// so the difference in answers comes from the moment of opening.
TEST(SocialSuite, TheNetworkIsJudgedWhenTheSuiteIsOpened) {
    // The null games service says what it was asked at Debug.
    CoreLogger::Enabled = true;
    // The threshold must admit Debug messages, or the provider's line checked at the end would not
    // reach the capture.
    CoreLogger::SetThreshold(CoreLogger::Severity::Trace);
    engine::LogCapture log;
    auto network = std::make_shared<NetworkCheck>();
    // The failed probe must come before the suite is opened, since that is when its rows take the
    // network state.
    network->OnProbeResult(false);
    auto suite = std::make_shared<SocialTestSuite>();
    suite->socialService = std::make_shared<NullSocialProvider>();
    suite->networkCheck = network;
    Opened(suite);
    EXPECT_EQ(Descriptions(*suite),
              (std::vector<std::string>{"Connect to Game Center", "Show Leaderboard", "Show Achievements"}));
    // The network is back, yet the rows of the suite opened earlier go on refusing.
    network->OnProbeResult(true);
    Recorder shown;
    for (const auto& row : suite->tests) shown.Run(*row);
    for (const auto& r : shown.results) {
        EXPECT_EQ(r.Result, Code::CannotArrange);
        EXPECT_EQ(r.Details, "No network connection");
    }

    // Set before the next suite is built, because the first row's label names the platform's games
    // service.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto reopened = std::make_shared<SocialTestSuite>();
    reopened->socialService = suite->socialService;
    reopened->networkCheck = network;
    Opened(reopened);
    EXPECT_EQ(reopened->tests[0]->Description, "Connect to GooglePlay");
    Recorder online;
    for (const auto& row : reopened->tests) online.Run(*row);
    // The outcome is native UI that the code cannot observe, so the row reports Inconclusive and
    // tells the user what to look for.
    EXPECT_EQ(online.results[0].Result, Code::Inconclusive);
    EXPECT_EQ(online.results[0].Details, "Expecting user to see native UI notifying of connection");
    EXPECT_EQ(online.results[1].Details, "Expecting user to see native UI popup");
    // Shows that the press really reached the provider, which the row's fixed text alone would not
    // prove.
    EXPECT_TRUE(log.Contains("Leaderboard showing"));
}

TEST(StoreAndRequestsSuites, ReportTheirFixedAnswers) {
    // Just the availability question matters here. It answers true for AutoDetect alone, so a row
    // that asked about another currency would report "False" on the first press.
    class Store final : public IStoreManager {
    public:
        bool available = true;
        promise::Promise<BuyItemResult> BuyItem(const std::string&, CurrencyType) override { return {}; }
        promise::Promise<BuyItemResult> BuyItemGroup(const std::string&) override { return {}; }
        bool AnyItemAvailableToBuy(CurrencyType type) override { return available && type == CurrencyType::AutoDetect; }
    };
    auto store = std::make_shared<Store>();
    auto storeSuite = std::make_shared<StoreTestSuite>();
    storeSuite->storeManager = store;
    Opened(storeSuite);
    ASSERT_EQ(storeSuite->tests.size(), 1u);
    EXPECT_EQ(storeSuite->tests[0]->Details, "Returns True/False");
    Recorder shown;
    shown.Run(*storeSuite->tests[0]);
    // Availability is asked at each press rather than at opening, so the same row now gives the
    // other answer.
    store->available = false;
    shown.Run(*storeSuite->tests[0]);
    EXPECT_EQ(shown.results[0].Details, "True");
    EXPECT_EQ(shown.results[1].Details, "False");
    // Even "False" is Inconclusive and not Failure: the row shows the store's answer without
    // judging it.
    EXPECT_EQ(shown.results[1].Result, Code::Inconclusive);

    engine::LogCapture log;
    auto requests = Opened(std::make_shared<RequestsTestSuite>());
    // Both rows have empty descriptions, so it is their results below that tell them apart and pin
    // their order.
    EXPECT_EQ(Descriptions(*requests), (std::vector<std::string>{"", ""}));
    Recorder dummy;
    for (const auto& row : requests->tests) dummy.Run(*row);
    EXPECT_EQ(dummy.results[0].Details, "Success!");
    EXPECT_EQ(dummy.results[1].Result, Code::Failure);
    EXPECT_EQ(dummy.results[1].Details, "Failed");
    EXPECT_TRUE(log.Contains("Dummy test"));
    EXPECT_TRUE(log.Contains("Dummy failing test"));
}

// The team service as the teams suite sees it: a list of teams or a failure.
class Teams final : public ITeamSyncService {
public:
    // A list, even an empty one, resolves the request; no value at all makes it reject.
    std::optional<std::vector<TeamData>> answer;
    std::vector<std::string> asked;
    promise::Promise<std::vector<TeamData>> GetTeamsByName(const std::string& prefix) override {
        // Noted before the outcome is chosen, so failed requests are recorded too.
        asked.push_back(prefix);
        promise::Promise<std::vector<TeamData>> p;
        if (answer) p.Resolve(*answer);
        else
            p.Reject("no teams today");
        return p;
    }
    // The teams row uses GetTeamsByName; the calls from here on exist to complete the interface
    // and return default values.
    promise::Promise<std::vector<TeamData>> GetTopTeams(bool) override { return {}; }
    promise::Promise<std::vector<TeamStateData>> GetTeamTopPlayers() override { return {}; }
    promise::Promise<RankChange> CheckRankChanges() override { return {}; }
    promise::Promise<TopData> RefreshTopIds() override { return {}; }
    promise::Promise<TeamStateData> JoinTeam(const std::string&) override { return {}; }
    promise::Promise<TeamData> GetTeamData(const std::string&) override { return {}; }
    promise::Promise<int> UpdateTeamScore(int) override { return {}; }
    Data::TimeSpan TimeUntilNextTeamScoreReset() override { return {}; }
};

class TeamsSuite : public zintar::testing::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // The server's address has to be configured before Handler() is handed to the regional
        // service, so that its requests go to the loopback server.
        Configure(server.Url("/"));
        suite = std::make_shared<TeamsTestSuite>();
        suite->regionalService = std::make_shared<RegionalService>();
        suite->regionalService->connectionHandler = Handler();
        suite->regionalService->routineRunner = std::make_shared<zintar::testing::TestRoutineRunner>();
        suite->teamSyncService = teams;
        Opened(suite);
    }
    // The answer crosses a real socket, so the loop is stepped until a result arrives or 20 real
    // seconds pass. On a timeout the expectation fails and a default result is returned, which
    // avoids indexing an empty list.
    TestCaseResult RunCountry() {
        Recorder shown;
        shown.Run(*suite->tests[0]);
        EXPECT_TRUE(zintar::testing::StepUntil([&] { return !shown.results.empty(); },
                                               {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
        return shown.results.empty() ? TestCaseResult{} : shown.results[0];
    }
    zintar::testing::LoopbackHttpServer server;
    std::shared_ptr<Teams> teams = std::make_shared<Teams>();
    std::shared_ptr<TeamsTestSuite> suite;
};

TEST_F(TeamsSuite, TheCountryRowReportsTheCutNameOrTheFailure) {
    EXPECT_EQ(Descriptions(*suite), (std::vector<std::string>{"Get Country", "Get Teams by name"}));
    server.On("GET", "/country", zintar::testing::LoopbackHttpServer::Reply{404, "nobody home"});
    const TestCaseResult failed = RunCountry();
    EXPECT_EQ(failed.Result, Code::Failure);
    // The body of the 404 reply becomes the rejection's message, and the row shows it behind the
    // error type's name.
    EXPECT_EQ(failed.Details, "promise::RejectionError: nobody home");
    // Registering the same path again replaces the 404 answer for the second press.
    server.On("GET", "/country", zintar::testing::LoopbackHttpServer::Reply{200, "{\"country\":\"BA\"}", {{"ZRSTATUS", "200"}}, "application/json"});
    const TestCaseResult found = RunCountry();
    EXPECT_EQ(found.Result, Code::Success);
    // The country code is turned into a name and the whole text is cut: 13 characters of "Country
    // name:" and 12 of the name remain, 25 in all, before the mark.
    EXPECT_EQ(found.Details, "Country name:Bosnia and H... TRUNCATED");
}

// This row speaks through the log alone. Neither a list of teams nor a rejection produces a
// result, so the recorder stays empty after both presses.
TEST_F(TeamsSuite, TheTeamsRowLogsEachTeamAndReportsNothing) {
    engine::LogCapture log;
    TeamData ivy;
    ivy.id = "7";
    // Written through without being assigned first, which relies on a new TeamData already holding
    // its team info.
    ivy.teamInfo->name = "Ivy";
    teams->answer = std::vector<TeamData>{ivy};
    Recorder shown;
    shown.Run(*suite->tests[1]);
    EXPECT_EQ(teams->asked, std::vector<std::string>{"I"});
    EXPECT_TRUE(log.Contains(ivy.ToString()));
    teams->answer.reset();
    shown.Run(*suite->tests[1]);
    EXPECT_TRUE(shown.results.empty());
}

class EnergySuite : public zintar::testing::EnergyTest {};

// Presses charge, consume, charge from a full store, so the lives go 5, 5, 4, 5 and both the upper
// limit and a real change are seen.
TEST_F(EnergySuite, TheRowsTakeAndGiveOneLifeWithinTheMaximum) {
    NotFirstRun();
    StoreLives(5);
    // The fixture keeps ownership of the service. The empty deleter gives the suite the shared
    // pointer it needs without destroying the service a second time.
    auto energy = std::shared_ptr<EnergySystemService>(&Service(), [](EnergySystemService*) {});
    auto suite = std::make_shared<EnergyTestSuite>();
    suite->energySystemService = energy;
    Opened(suite);
    EXPECT_EQ(Descriptions(*suite), (std::vector<std::string>{"Consume Energy", "Charge Energy"}));
    Recorder shown;
    shown.Run(*suite->tests[1]);
    EXPECT_EQ(Lives(), 5) << "no charge beyond the maximum";
    shown.Run(*suite->tests[0]);
    EXPECT_EQ(Lives(), 4);
    shown.Run(*suite->tests[1]);
    EXPECT_EQ(Lives(), 5);
    // The charge that changed nothing at 5 lives reports success as well, so the row's text does
    // not tell whether a life was added; the checks on Lives do.
    for (const auto& r : shown.results) EXPECT_EQ(r.Details, "Success!");
}

}  // namespace
}  // namespace Zintar
