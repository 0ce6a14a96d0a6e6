// The rewarded-ads provider over a set-up SDK manager (editor) with a
// scripted "VexaRewardedAds" service, driven by the hub's events.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../VexaTesting.h"
#include "vexa/ads/VexaRewardedAdsProvider.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

using Publishing::VexaRewardedAdsProvider;

// Behaves like a player with one screen: a show that starts sets `playing`, which stays true until
// CloseVideo() clears it. With `starts` off the show is counted but nothing plays and no event
// follows.
class ScriptedVexaRewardedAds final : public IVexaRewardedAds {
public:
    bool ready = true, playing = false, starts = true;
    int shows = 0;
    void vexaStartedEvent() override {}
    bool Setup() override { return true; }
    bool ShowAd() override {
        ++shows;
        if (starts) playing = true;
        return starts;
    }
    bool IsAdReady() override { return ready; }
    bool IsAdPlaying() override { return playing; }
    IVexaRewardedAds* GetImplementation() override { return this; }
};

// An unset `earned` with an empty error means the promise is pending; a set false means the video
// ended without a reward.
struct Outcome {
    std::optional<bool> earned;
    std::string error;
};

class VexaRewardedAdsProviderTest : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
        // Must come before Setup(), which builds the services from the registry, and after the
        // standard registration, whose entry of that name it replaces.
        VexaServiceRegistry::Register("Zintar.Plugins.Vexa.VexaRewardedAds",
                                      [this](IVexaServiceManager&) { return service; });
        ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
        // Setup() has to have made the hub by now: the provider is driven by its events, and the
        // tests dereference it without a check.
        ASSERT_NE(VexaEventSystem::Instance(), nullptr);
        provider = std::make_unique<VexaRewardedAdsProvider>();
        provider->rewardedAdClosedSignal = closedSignal;
        provider->rewardedAdReadySignal = readySignal;
        provider->rewardedAdWillShowSignal = std::make_shared<RewardedAdWillShowSignal>();
        provider->PostConstruct();
        // The listeners join after PostConstruct(), so `closed` and `readiness` hold just what the
        // hub events cause later.
        closedSignal->AddListener([this](bool earned) { closed.push_back(earned); });
        readySignal->AddListener([this](bool ready) { readiness.push_back(ready); });
    }
    // Both callbacks share ownership of the outcome, so a test can read it before and after the
    // promise settles.
    std::shared_ptr<Outcome> Track(const promise::Promise<bool>& promise) {
        auto outcome = std::make_shared<Outcome>();
        promise.Then([outcome](bool earned) { outcome->earned = earned; },
                     [outcome](const promise::Error& error) { outcome->error = error.Message(); });
        return outcome;
    }
    // Clears `playing` before the event, so that the provider, or a listener that asks for the
    // next video at once, no longer finds one playing.
    void CloseVideo(bool earned) {
        service->playing = false;
        VexaEventSystem::Instance()->onRewardedAdDidClosedWithResultEvent.Raise(earned);
    }

    std::shared_ptr<ScriptedVexaRewardedAds> service = std::make_shared<ScriptedVexaRewardedAds>();
    std::shared_ptr<RewardedAdClosedSignal> closedSignal = std::make_shared<RewardedAdClosedSignal>();
    std::shared_ptr<RewardedAdReadySignal> readySignal = std::make_shared<RewardedAdReadySignal>();
    std::unique_ptr<VexaRewardedAdsProvider> provider;
    std::vector<bool> closed, readiness;
};

// The first round ends with true. If the second ShowAd() gave back the same promise, its outcome
// would already be set before the video closed, and the first check of that round would fail.
TEST_F(VexaRewardedAdsProviderTest, TheClosedEventSettlesTheRequestAndTheNextGetsAFreshPromise) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned);
        auto outcome = Track(provider->ShowAd());
        // Tests that the optional is empty, not that its value is false.
        EXPECT_FALSE(outcome->earned);
        CloseVideo(earned);
        EXPECT_EQ(outcome->earned, earned);
        EXPECT_EQ(closed.back(), earned);
    }
    EXPECT_EQ(service->shows, 2);
}

// The refusal is made while the scripted service reports a video playing, and the SDK isn't asked
// to show: the count stays 1. The first request neither fails nor settles, and later gets its own
// true.
TEST_F(VexaRewardedAdsProviderTest, ARequestWhileAVideoPlaysIsRefusedAloneAndThePlayingOneKeepsItsReward) {
    auto playing = Track(provider->ShowAd());
    auto refused = Track(provider->ShowAd());
    EXPECT_EQ(refused->error, VexaRewardedAdsProvider::PlayingError);
    EXPECT_FALSE(playing->earned);
    EXPECT_TRUE(playing->error.empty());
    EXPECT_EQ(service->shows, 1);
    CloseVideo(true);
    EXPECT_EQ(playing->earned, std::optional<bool>(true));
}

TEST_F(VexaRewardedAdsProviderTest, AShowTheSdkDoesNotStartEndsAtOnceUnwatched) {
    service->starts = false;
    auto outcome = Track(provider->ShowAd());
    // No closed event is raised, so the provider has to end the request from the SDK's false
    // answer. The result is a plain false, not a rejection as for a video already playing.
    EXPECT_EQ(outcome->earned, std::optional<bool>(false));
    // A later video is not settled by the old outcome.
    service->starts = true;
    auto next = Track(provider->ShowAd());
    // Still open although the request before it ended, so the old false wasn't carried over to the
    // new promise.
    EXPECT_FALSE(next->earned);
    CloseVideo(true);
    EXPECT_EQ(next->earned, std::optional<bool>(true));
}

// IsAdReady() asks the service each time, so the flag shows at once. The signal follows the events
// alone: the ready event sends true even though the service says false at that moment.
TEST_F(VexaRewardedAdsProviderTest, ReadinessFollowsTheServiceAndTheHubsEvents) {
    EXPECT_TRUE(provider->IsAdReady());
    service->ready = false;
    EXPECT_FALSE(provider->IsAdReady());
    VexaEventSystem::Instance()->onRewardedAdIsReadyEvent.Raise();
    VexaEventSystem::Instance()->onRewardedAdIsNotReadyEvent.Raise();
    EXPECT_EQ(readiness, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
