// A rewarded-video request through the command binder: one result per
// request, the reward handed back untouched, the command held only while a
// video plays. The provider here is scripted: the test settles its promise.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "contracts/vexa/NullRewardedAds.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Context.h"
#include "vexa/ads/ShowRewardedAdsCommand.h"

namespace Zintar::testing {
namespace {

// Each ShowAd() returns a handle to the same `closed` promise, so settling that member settles
// what the command waits on. Once settled it stays settled, so a test that needs another outcome
// makes a new provider. IsAdPlaying() keeps the interface's own answer.
class ScriptedRewardedAds final : public IRewardedAds {
public:
    bool ready = true;
    int shows = 0;
    promise::Promise<bool> closed;
    bool IsAdReady() override { return ready; }
    promise::Promise<bool> ShowAd() override {
        ++shows;
        return closed;
    }
};

// Fills the logger binding without writing anything, so the refused and failed cases leave no
// output.
class QuietLogger final : public engine::ILogger {
public:
    void Log(std::string_view, std::string_view) override {}
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view, std::string_view) override {}
};

class RewardedAdsTest : public ::testing::Test {
protected:
    // Wires one context and must run once for each context, before Request(). Both signals are
    // singletons: the instance dispatched by Request() has to be the one bound to the command, and
    // the result signal listened to here has to be the one the command answers on.
    void Use(std::shared_ptr<IRewardedAds> ads) {
        auto& in = context->injectionBinder();
        in.Bind<engine::ILogger>().ToValue(std::make_shared<QuietLogger>());
        in.Bind<IRewardedAds>().ToValue(std::move(ads));
        in.Bind<RequestRewardedAdsSignal>().ToSingleton();
        in.Bind<RewardedAdResultSignal>().ToSingleton();
        context->commandBinder().Bind<RequestRewardedAdsSignal>().To<ShowRewardedAdsCommand>();
        in.GetInstance<RewardedAdResultSignal>()->AddListener(
            [this](bool watched, std::shared_ptr<GameElementData> reward) { results.emplace_back(watched, reward); });
    }
    void Request() { context->injectionBinder().GetInstance<RequestRewardedAdsSignal>()->Dispatch(reward); }
    // Counts commands kept alive by the binder after they ran. It is 1 while a video is open and
    // must return to 0, or the command would never be let go.
    std::size_t Held() const { return context->commandBinder().HeldCommandCount(); }

    std::unique_ptr<ioc::Context> context = std::make_unique<ioc::Context>();
    // Kept as a member so that tests can compare pointers and prove that the same object comes
    // back, not an equal copy.
    std::shared_ptr<GameElementData> reward = std::make_shared<GameElementData>(GameElementType::Currency, "SOFT", 50);
    std::vector<std::pair<bool, std::shared_ptr<GameElementData>>> results;
};

TEST_F(RewardedAdsTest, AShownVideoAnswersOnceWithItsOutcomeAndTheSameReward) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned);
        results.clear();
        // A fresh context for each outcome, because Use() makes all bindings and adds a listener;
        // the second round starts with neither a settled promise nor an old listener.
        context = std::make_unique<ioc::Context>();
        auto ads = std::make_shared<ScriptedRewardedAds>();
        Use(ads);
        Request();
        // The promise is still open, so there is no answer yet and the command has to be held to
        // receive one later.
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(Held(), 1u);
        ads->closed.Resolve(earned);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].first, earned);
        EXPECT_EQ(results[0].second, reward);
        EXPECT_EQ(Held(), 0u);
    }
}

TEST_F(RewardedAdsTest, NoVideoReadyAnswersUnwatchedAtOnceWithoutShowing) {
    auto ads = std::make_shared<ScriptedRewardedAds>();
    ads->ready = false;
    Use(ads);
    Request();
    // Readiness is asked before showing. The answer is false at once and the command isn't held,
    // as there is no promise to wait for.
    EXPECT_EQ(ads->shows, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);
    EXPECT_EQ(Held(), 0u);
}

TEST_F(RewardedAdsTest, ARefusedShowEndsItsRequestUnwatchedAndReleases) {
    auto ads = std::make_shared<ScriptedRewardedAds>();
    Use(ads);
    Request();
    // A rejection is turned into an ordinary "not watched" result, so the requester needs no error
    // path and still hears one answer.
    ads->closed.Reject("Attempted to show a rewarded video while a video is playing");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);
    EXPECT_EQ(Held(), 0u);
}

TEST_F(RewardedAdsTest, WithTheNullProviderAVideoIsOfferedAndEveryRequestEndsUnwatched) {
    auto ads = std::make_shared<NullRewardedAds>();
    EXPECT_TRUE(ads->IsAdReady());
    EXPECT_FALSE(ads->IsAdPlaying());
    Use(ads);
    Request();
    // The test settles nothing here, yet both requests end by themselves. A second request also
    // shows that the first left nothing behind that would block it.
    Request();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].first);
    EXPECT_FALSE(results[1].first);
    EXPECT_EQ(Held(), 0u);
}

}  // namespace
}  // namespace Zintar::testing
