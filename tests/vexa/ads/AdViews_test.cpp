// The rewarded-video button and the view that keeps above the banner, with
// the registration steps a context would run done by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "contracts/vexa/IBannerAds.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "presentation/sound/SoundManager.h"
#include "vexa/ads/AdjustToBannersHeightView.h"
#include "vexa/ads/RewardedAdsButtonView.h"

namespace Zintar::testing {
namespace {

// Stands in for the ads provider. IsAdReady() reads the flag at the moment it is asked, so one
// object can serve buttons made before and after a change of `ready`. ShowAd() hands back a
// default promise that nothing here settles.
class ReadyAds final : public IRewardedAds {
public:
    bool ready = true;
    promise::Promise<bool> ShowAd() override { return {}; }
    bool IsAdReady() override { return ready; }
    bool IsAdPlaying() override { return false; }
};

// The using-declaration makes OnRegister() callable from the fixture, which has no context to call
// it.
class RewardedButton final : public RewardedAdsButtonView {
public:
    using RewardedAdsButtonView::OnRegister;
};

class RewardedAdsButtonViewTest : public ::testing::Test {
protected:
    // The sound manager keeps static state, so it is reset on both sides of a test and nothing
    // passes to the next one.
    void SetUp() override { SoundManager::ResetForTests(); }
    void TearDown() override { SoundManager::ResetForTests(); }
    // Builds a button that is already registered. Readiness is tested inside OnRegister(), so
    // `ads->ready` must have its wanted value before this is called, and all the fields the view
    // needs are set before that call.
    RewardedButton* Make(bool hide) {
        auto* go = engine::SceneObject::Create("RvButton");
        go->AddComponent<engine::Button>();
        auto* view = go->AddComponent<RewardedButton>();
        view->requiresContext = false;
        view->autoRegisterWithContext = false;
        view->rewardType = GameElementType::Item;
        view->key = "SummonDusko";
        // Chooses how a missing video looks: false keeps the object active with a button that
        // can't be pressed, true deactivates the whole object.
        view->hideIfNoVideosAvalable = hide;
        view->rewardedAds = ads;
        view->requestRewardedAdsSignal = request;
        view->OnRegister();
        return view;
    }
    std::shared_ptr<ReadyAds> ads = std::make_shared<ReadyAds>();
    std::shared_ptr<RequestRewardedAdsSignal> request = std::make_shared<RequestRewardedAdsSignal>();
};

TEST_F(RewardedAdsButtonViewTest, ReadinessIsTestedOnceWhenTheViewJoins) {
    ads->ready = false;
    RewardedButton* disabled = Make(false);
    RewardedButton* hidden = Make(true);
    EXPECT_FALSE(disabled->sceneObject().GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(disabled->sceneObject().activeSelf());
    EXPECT_FALSE(hidden->sceneObject().activeSelf());
    // Readiness arrives after registration and a frame passes, yet the button stays disabled: the
    // view doesn't poll.
    ads->ready = true;
    engine::Engine::Instance().Tick(0.1f);
    EXPECT_FALSE(disabled->sceneObject().GetComponent<engine::Button>()->interactable) << "a later video changes nothing";

    // Same hide setting as `hidden`, but registered while a video is ready, so neither the object
    // nor its button is switched off.
    RewardedButton* ready = Make(true);
    EXPECT_TRUE(ready->sceneObject().activeSelf());
    EXPECT_TRUE(ready->sceneObject().GetComponent<engine::Button>()->interactable);
}

TEST_F(RewardedAdsButtonViewTest, AClickAsksForAVideoForItsReward) {
    RewardedButton* view = Make(false);
    // Set after registration and still found in the request as value 3, so the amount is read at
    // the click, not when the view joins.
    view->amount = 3;
    std::vector<std::shared_ptr<GameElementData>> asked;
    request->AddListener([&](const std::shared_ptr<GameElementData>& reward) { asked.push_back(reward); });
    view->OnClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->type, GameElementType::Item);
    EXPECT_EQ(asked[0]->key, "SummonDusko");
    EXPECT_EQ(asked[0]->value, 3);
}

// Its two height figures disagree on purpose of the check: 50 from GetAdHeight() and a fraction of
// 0.05. The expected position below follows from the fraction alone.
class Banner final : public IBannerAds {
public:
    bool showing = false;
    float fraction = 0.05f;
    bool IsShowing() const override { return showing; }
    promise::Promise<void> Show() override { return {}; }
    promise::Promise<void> Hide() override { return {}; }
    bool IsAlignedToTop() const override { return false; }
    float GetAdHeight() const override { return 50; }
    float GetAdHeightInPercentage() const override { return fraction; }
    bool IsActive() const override { return true; }
};

TEST(AdjustToBannersHeightViewTest, MovesUpByTheBannerWhileItShowsAndBack) {
    // Fixes the height that the fraction is taken of: 0.05 * 1920 = 96, so the view should go from
    // y 100 to 196.
    engine::Screen::SetResolution(1080, 1920);
    auto banner = std::make_shared<Banner>();
    auto shown = std::make_shared<BannerAdsShownSignal>();
    auto hidden = std::make_shared<BannerAdsHiddenSignal>();
    auto* go = engine::SceneObject::Create("PlayButton");
    go->transform().SetPosition({3, 100, 2});
    auto* view = go->AddComponent<AdjustToBannersHeightView>();
    view->requiresContext = false;
    view->autoRegisterWithContext = false;
    view->bannerAds = banner;
    view->bannerAdsShownSignal = shown;
    view->bannerAdsHiddenSignal = hidden;
    // The first frame lets the view record its resting height. It must come after SetPosition()
    // and before a signal, or originalY() would not be the 100 that later moves start from.
    engine::Engine::Instance().Tick(0.1f);
    EXPECT_FLOAT_EQ(view->originalY(), 100);

    banner->showing = true;
    shown->Dispatch();
    EXPECT_FLOAT_EQ(go->transform().position().y, 100 + 0.05f * 1920);
    EXPECT_FLOAT_EQ(go->transform().position().x, 3);
    EXPECT_FLOAT_EQ(go->transform().position().z, 2);
    // The flag changes before the signal goes out, so a listener that asks the provider sees the
    // new state.
    banner->showing = false;
    hidden->Dispatch();
    EXPECT_FLOAT_EQ(go->transform().position().y, 100);

    // The null banners say they show but take no room.
    banner->showing = true;
    // The offset becomes 0 * 1920 = 0, so the view stays at 100 although the banner counts as
    // showing.
    banner->fraction = 0;
    shown->Dispatch();
    EXPECT_FLOAT_EQ(go->transform().position().y, 100);
    // The resolution is static state, put back for the tests that run next.
    engine::Screen::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
