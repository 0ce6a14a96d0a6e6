// SDK location requests over a scripted location manager, on stepped frames
// of real time: immediate and waiting requests, loads, closes, time-outs
// (also with the game paused) and failed shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tasks/RoutineRunner.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "presentation/sdkpopup/PopupHandle.h"
#include "contracts/vexa/NullLocations.h"
#include "contracts/vexa/PublishingSignals.h"

namespace Zintar {
namespace {

// Runs a popup handle against a scripted location manager: a test sets whether the location is
// ready, dispatches the load and close signals by hand and settles the promise that Show returned.
// The fixture's listeners turn outcomes into short strings, so one comparison checks their text,
// order and number. Waiting requests move on only as Seconds steps engine frames. The last test
// leaves the fixture aside and checks the handle that NullLocations gives out.
class ScriptedLocations final : public ILocationManager {
public:
    bool ready = false;
    // Settled by the test; a fresh one per Show.
    std::vector<promise::Promise<LocationResult>> shows;
    bool failAtOnce = false;
    std::shared_ptr<LocationLoadedSignal> loaded = std::make_shared<LocationLoadedSignal>();
    std::shared_ptr<LocationClosedSignal> closed = std::make_shared<LocationClosedSignal>();

    bool IsReady(const ApplicationLocation&) override { return ready; }
    promise::Promise<LocationResult> Show(const ApplicationLocation&) override {
        // The stored copy and the returned one share their outcome, so settling shows[0] in a test
        // reaches the handle that called Show.
        promise::Promise<LocationResult> p;
        // Rejected before it is returned, so the handle has to cope with a promise that has
        // already failed when it attaches its handlers.
        if (failAtOnce) p.Reject("location was already requested");
        shows.push_back(p);
        return p;
    }
    std::shared_ptr<LocationLoadedSignal> locationLoadedSignal() const override { return loaded; }
    std::shared_ptr<LocationClosedSignal> locationClosedSignal() const override { return closed; }
};

// Payload for the signals and for Resolve. The handle compares the location name with its own, so
// the string decides whether it reacts.
std::shared_ptr<LocationResult> Result(const std::string& location, bool success = true) {
    return std::make_shared<LocationResult>(ApplicationLocation(location), true, success, false);
}

struct PopupHandleTest : ::testing::Test {
    engine::LogCapture log;
    std::shared_ptr<ScriptedLocations> locations = std::make_shared<ScriptedLocations>();
    std::shared_ptr<RoutineRunner> runner = std::make_shared<RoutineRunner>();
    // The name of this location is "sessionStart", the text expected in the log, in results and in
    // closes.
    PopupHandle handle{ApplicationLocation::AppLoaded()};
    std::vector<std::string> results, closes;

    PopupHandleTest() {
        runner->contextView = engine::SceneObject::Create("Context");
        runner->PostConstruct();
        handle.locationManager = locations;
        handle.routineRunner = runner;
        handle.Result()->AddListener([this](std::shared_ptr<LocationResult> r) {
            results.push_back(r->location.Name() + (r->success ? " shown" : " failed"));
        });
        handle.Closed()->AddListener([this](std::shared_ptr<LocationResult> r) { closes.push_back(r->location.Name()); });
    }
    // Steps 0.1 s frames. Adding 0.5 before the cast rounds to the nearest count, since a product
    // just under a whole number would lose a frame: 3 gives 30 ticks, 9.5 gives 95.
    static void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) engine::Engine::Instance().Tick(0.1f);
    }
};

TEST_F(PopupHandleTest, AnImmediateRequestShowsAReadyLocationAndHearsItsClose) {
    locations->ready = true;
    // A negative wait makes the request immediate. It is shown because ready was set first; the
    // handle asks once and does not wait for a load.
    handle.Open(-1);
    EXPECT_TRUE(log.Contains("PopupHandle.Open for location: sessionStart Is Immediate Request:True"));
    ASSERT_EQ(locations->shows.size(), 1u);
    locations->shows[0].Resolve(*Result("sessionStart"));
    EXPECT_EQ(results, (std::vector<std::string>{"sessionStart shown"}));
    locations->closed->Dispatch(Result("sessionStart"));
    EXPECT_EQ(closes, (std::vector<std::string>{"sessionStart"}));
}

TEST_F(PopupHandleTest, AnImmediateRequestOnALocationNotReadyFailsAtOnceWithoutACloseListener) {
    // Zero counts as immediate too: the failure is there before a single frame has been stepped.
    handle.Open(0);
    EXPECT_EQ(results, (std::vector<std::string>{"sessionStart failed"}));
    EXPECT_TRUE(log.Contains("PopupHandle.Open for location: sessionStart - Location is not ready"));
    // Readiness is checked before Show, so the manager is not asked to show anything.
    EXPECT_TRUE(locations->shows.empty());
    EXPECT_EQ(locations->closed->ListenerCount(), 0u);
}

TEST_F(PopupHandleTest, AWaitingRequestShowsTheLocationWhenItLoadsAndReportsOnce) {
    // The location is not ready and stays so throughout; the load signal alone leads to the Show.
    handle.Open(10);
    Seconds(3);
    locations->loaded->Dispatch(Result("interstitial"));  // another location: ignored
    EXPECT_TRUE(results.empty());
    locations->loaded->Dispatch(Result("sessionStart"));
    // The success is reported on the load, while the promise from Show is still pending.
    EXPECT_EQ(results, (std::vector<std::string>{"sessionStart shown"}));
    EXPECT_EQ(locations->shows.size(), 1u);
    // 3 s and 12 s make 15 s, well past the 10 s limit. A time-out left running would add a
    // failure after the success.
    Seconds(12);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(locations->loaded->ListenerCount(), 0u);
}

TEST_F(PopupHandleTest, AWaitingRequestFailsOnceAfterItsRealTimeEvenWhilePaused) {
    // A scale of 0 stops scaled game time, so a wait counted in that time would never end.
    engine::Time::SetTimeScale(0);
    handle.Open(10);
    // At 9.5 s the request is still waiting; one more second takes it to 10.5 s, past its limit of
    // 10.
    Seconds(9.5f);
    EXPECT_TRUE(results.empty());
    Seconds(1);
    EXPECT_EQ(results, (std::vector<std::string>{"sessionStart failed"}));
    Seconds(5);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(locations->loaded->ListenerCount(), 0u);
}

TEST_F(PopupHandleTest, ACloseOfAnotherLocationOnlyEndsTheListening) {
    locations->ready = true;
    handle.Open(-1);
    // The close listener serves one dispatch, whichever location it names. This one uses it up
    // without a report, so the matching close that follows goes unheard.
    locations->closed->Dispatch(Result("moreApps"));
    locations->closed->Dispatch(Result("sessionStart"));
    EXPECT_TRUE(closes.empty());
}

TEST_F(PopupHandleTest, AFailedShowIsReportedOnceAndDropsTheCloseListener) {
    locations->ready = true;
    locations->failAtOnce = true;
    handle.Open(-1);
    EXPECT_TRUE(log.Contains("PopupHandle opening failed:location was already requested"));
    EXPECT_EQ(results, (std::vector<std::string>{"sessionStart failed"}));
    EXPECT_EQ(locations->closed->ListenerCount(), 0u);

    locations->failAtOnce = false;
    results.clear();
    // The same handle opens again, this time with a promise that fails after Show has returned.
    // The outcome must match the early rejection: one failure and no close listener left.
    handle.Open(-1);
    // The list still holds the promise of the first attempt, so the current one is at the back.
    locations->shows.back().Reject("the SDK reported a failure");
    EXPECT_EQ(results, (std::vector<std::string>{"sessionStart failed"}));
    EXPECT_EQ(locations->closed->ListenerCount(), 0u);
}

TEST_F(PopupHandleTest, TheCallbackHearsOnlyTheFirstResult) {
    int calls = 0;
    // The location is not ready, so both opens fail at once. The callback belongs to the first and
    // is gone by the second, while the fixture's own listener hears both: 1 call against 2
    // results.
    handle.Open([&](std::shared_ptr<LocationResult>) { ++calls; }, -1);
    handle.Open(-1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(results.size(), 2u);
}

TEST(NullPopupHandleTest, EveryOpenFailsAtOnceAndNothingCloses) {
    engine::LogCapture log;
    NullLocations locations;
    auto handle = locations.Get(ApplicationLocation::MoreApps());
    EXPECT_EQ(handle->Name(), "Null Popup");
    EXPECT_EQ(handle->Location(), ApplicationLocation::MoreApps());
    EXPECT_FALSE(handle->IsReady());
    std::vector<std::shared_ptr<LocationResult>> results;
    // The 5 s wait is ignored: the failure arrives with no frame stepped.
    handle->Open([&](std::shared_ptr<LocationResult> result) { results.push_back(result); }, 5);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->location, ApplicationLocation::MoreApps());
    EXPECT_FALSE(results[0]->success);
    EXPECT_EQ(log.Count("NullPopupHandle.Open"), 1u);
    // Two calls give two different signals, so a listener has to be added to the very object it
    // will be dispatched on.
    EXPECT_NE(handle->Closed(), handle->Closed());
}

}  // namespace
}  // namespace Zintar
