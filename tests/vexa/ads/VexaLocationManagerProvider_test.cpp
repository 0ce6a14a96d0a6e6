// The locations provider over a set-up SDK manager (editor) with a scripted
// "VexaLocationManagerService", driven by the hub's location callbacks; and
// a popup handle over it, which must hear exactly one result per open.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../VexaTesting.h"
#include "presentation/sdkpopup/PopupHandle.h"
#include "vexa/ads/VexaLocationManagerProvider.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

using Publishing::VexaLocationManagerProvider;

// Writes each request into `calls` with a prefix, such as "report moreApps", so that a test can
// compare the order of different calls in one list. LocationStatus() and IsViewVisible() leave no
// trace there.
class ScriptedLocations final : public IVexaLocations {
public:
    // Names of the locations that count as ready. It starts empty, so a test has to fill it before
    // a Show() can get through.
    std::set<std::string> ready;
    // What the SDK answers to a show. The default 2 leaves the request waiting for its hub
    // callback, while 0 is treated as a location without a source and ends it at once.
    std::int64_t showAnswer = 2;
    std::vector<std::string> calls;
    void vexaStartedEvent() override {}
    bool Setup() override { return true; }
    std::int64_t Show(const std::string& name) override {
        calls.push_back("show " + name);
        return showAnswer;
    }
    std::int64_t LocationStatus(const std::string& name) override { return ready.count(name) ? 2 : 0; }
    bool IsLocationReady(const std::string& name) override {
        calls.push_back("ready? " + name);
        return ready.count(name) != 0;
    }
    bool IsViewVisible() override { return false; }
    void ReportLocation(const std::string& name) override { calls.push_back("report " + name); }
};

// Holds how a promise ended. No result and an empty error together mean that it is still pending.
struct Outcome {
    std::optional<LocationResult> result;
    std::string error;
};

class LocationsProviderTest : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
        // Registered before Setup(), which builds the services, so the provider works with the
        // scripted one.
        VexaServiceRegistry::Register("Zintar.Plugins.Vexa.VexaLocationManagerService",
                                      [this](IVexaServiceManager&) { return service; });
        ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
        provider = std::make_shared<VexaLocationManagerProvider>();
        // The provider and the test share this signal. It must be set before PostConstruct(), and
        // the listener below collects a copy of each close in `closed`.
        provider->locationClosed = closedSignal;
        provider->locationShownSignal = std::make_shared<LocationShownSignal>();
        provider->PostConstruct();
        closedSignal->AddListener([this](std::shared_ptr<LocationResult> result) { closed.push_back(*result); });
    }
    // Records a promise's end in an object that both callbacks own, so it is still valid if the
    // promise settles after this method returned. Rejections keep just their message.
    std::shared_ptr<Outcome> Track(const promise::Promise<LocationResult>& promise) {
        auto outcome = std::make_shared<Outcome>();
        promise.Then([outcome](const LocationResult& result) { outcome->result = result; },
                     [outcome](const promise::Error& error) { outcome->error = error.Message(); });
        return outcome;
    }
    static VexaEventSystem& Hub() { return *VexaEventSystem::Instance(); }

    std::shared_ptr<ScriptedLocations> service = std::make_shared<ScriptedLocations>();
    std::shared_ptr<LocationClosedSignal> closedSignal = std::make_shared<LocationClosedSignal>();
    std::shared_ptr<VexaLocationManagerProvider> provider;
    std::vector<LocationResult> closed;
};

// In binary, 3 is 11 and sets both flags, 2 is 10 and sets the music alone, 1 is 01 and sets the
// source alone, and 4 is 100, which touches neither bit.
TEST(LocationAttributes, BitZeroIsTheSourceBitOneTheMusicOthersIgnored) {
    struct Case {
        std::int64_t attributes;
        bool source, music;
    };
    for (const Case& c : {Case{3, true, true}, Case{2, false, true}, Case{1, true, false}, Case{4, false, false}}) {
        const LocationResult result = VexaLocationManagerProvider::ParseVexaAttributes("moreApps", true, c.attributes);
        EXPECT_EQ(result.sourceAssigned, c.source) << c.attributes;
        EXPECT_EQ(result.playsMusic, c.music) << c.attributes;
        EXPECT_EQ(result.location, ApplicationLocation::MoreApps());
    }
}

TEST_F(LocationsProviderTest, ASecondRequestWhileOneWaitsIsRefusedAndTheFirstEndsByItsCallback) {
    // AppLoaded() goes by the name "sessionStart" in the SDK. The same name in the hub events
    // below is what leads a callback back to its waiting request.
    service->ready = {"sessionStart"};
    auto first = Track(provider->Show(ApplicationLocation::AppLoaded()));
    auto second = Track(provider->Show(ApplicationLocation::AppLoaded()));
    EXPECT_EQ(second->error, VexaLocationManagerProvider::AlreadyRequestedError);
    // The refusal belongs to the second promise alone; the first is still open and gets its result
    // from the event.
    EXPECT_FALSE(first->result);
    // Attributes 3 have bit zero set, which is why sourceAssigned is true in the result.
    Hub().onShownEvent.Raise("sessionStart", 3);
    ASSERT_TRUE(first->result);
    EXPECT_TRUE(first->result->success);
    EXPECT_TRUE(first->result->sourceAssigned);
    // The location takes requests again; a shown-failed callback ends one as failed.
    auto third = Track(provider->Show(ApplicationLocation::AppLoaded()));
    // A failed show resolves the promise with success false. It does not reject it, so callers
    // must look at the flag and not just at the error path.
    Hub().onShownFailedEvent.Raise("sessionStart", 0);
    ASSERT_TRUE(third->result);
    EXPECT_FALSE(third->result->success);
    Hub().onShownEvent.Raise("sessionStart", 2);  // nothing waits: ignored
}

TEST_F(LocationsProviderTest, ReadinessReportsTheLocationFirstAndANotReadyShowFailsAtOnce) {
    auto outcome = Track(provider->Show(ApplicationLocation::MoreApps()));
    EXPECT_EQ(outcome->error, std::string(VexaLocationManagerProvider::NotReadyError) + "moreApps");
    // The full list proves two things: the location is reported even when it turns out not to be
    // ready, and no "show" follows.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"report moreApps", "ready? moreApps"}));
    service->ready = {"moreApps"};
    auto again = Track(provider->Show(ApplicationLocation::MoreApps()));
    // An empty error here means the request got through and is waiting, since no callback was
    // raised.
    EXPECT_TRUE(again->error.empty());
    EXPECT_EQ(service->calls.back(), "show moreApps");
}

// The show answer 0 has two effects. The requester's promise is rejected, and listeners of the
// closed signal get a result parsed from attributes 0: both flags are off, while success is true.
TEST_F(LocationsProviderTest, ALocationWithoutASourceFailsItsRequestAndReportsAClose) {
    service->ready = {"moreApps"};
    service->showAnswer = 0;
    auto outcome = Track(provider->Show(ApplicationLocation::MoreApps()));
    EXPECT_FALSE(outcome->error.empty());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_TRUE(closed[0].success);
    EXPECT_FALSE(closed[0].sourceAssigned);
    EXPECT_FALSE(closed[0].playsMusic);
}

// Two ways to end, one result each. "shown" ends by the hub event with true and no close. "no
// source" ends inside Open() with false, and the close that goes with it reaches the Closed()
// listener once.
TEST_F(LocationsProviderTest, APopupHandleHearsOneResultWhetherShownFailedOrWithoutSource) {
    struct Case {
        const char* name;
        std::int64_t showAnswer;
        bool shownEvent;
        bool success;
        int closes;  // the no-source close reaches a handle already listening; its requester is not
    };
    for (const Case& c : {Case{"shown", 2, true, true, 0}, Case{"no source", 0, false, false, 1}}) {
        SCOPED_TRACE(c.name);
        service->ready = {"sceneTransitions"};
        service->showAnswer = c.showAnswer;
        // A new handle for each case over the same provider, so the second case also shows that
        // the first left no request waiting for this location.
        PopupHandle handle(ApplicationLocation("sceneTransitions"));
        handle.locationManager = provider;
        std::vector<bool> results;
        int closes = 0;
        // Added before Open() because the no-source close is sent during that call and would be
        // missed by a later listener.
        handle.Closed()->AddListener([&](std::shared_ptr<LocationResult>) { ++closes; });
        handle.Open([&](std::shared_ptr<LocationResult> result) { results.push_back(result->success); }, -1);
        if (c.shownEvent) Hub().onShownEvent.Raise("sceneTransitions", 2);
        // Comparing the whole list checks the count as well: a second callback would make it
        // longer and fail.
        EXPECT_EQ(results, std::vector<bool>{c.success});
        EXPECT_EQ(closes, c.closes);
    }
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
