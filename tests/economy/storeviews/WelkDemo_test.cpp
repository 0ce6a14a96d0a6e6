// The developer demo's buttons: banners shown and hidden, an interstitial
// asked for, the no-ads item bought with the result logged only once the
// store answers; nothing at all outside a development build.
#include "economy/storeviews/WelkDemo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/BuildInfo.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace {

using namespace Zintar;

// Drives WelkDemo with small recording services in place of the real ones. Banner calls and
// interstitial requests go into one shared list, so their order can be compared, while purchases
// are kept with promises that stay open until a test resolves them. The fixture hands the services
// over while the demo's object is still inactive, and clicks reach an operation by its name
// through a button's persistent listener.
struct RecordingBanners final : IBannerAds {
    promise::Promise<void> Show() override {
        calls->push_back("show");
        return {};
    }
    promise::Promise<void> Hide() override {
        calls->push_back("hide");
        return IBannerAds::Hide();
    }
    // Points at the fixture's list and is not owned here. It must be set before Show or Hide runs,
    // as both write through it.
    std::vector<std::string>* calls = nullptr;
};

// Holds each purchase open until the test answers it.
struct HeldStore final : IStoreManager {
    promise::Promise<BuyItemResult> BuyItem(const std::string& itemId, CurrencyType currencyType) override {
        purchases.emplace_back(itemId, currencyType);
        // Keeps one promise for each purchase, at the same index as in `purchases`. The caller
        // gets a copy, and resolving the kept one has to reach that copy.
        return pending.emplace_back();
    }
    promise::Promise<BuyItemResult> BuyItemGroup(const std::string&) override { return {}; }
    bool AnyItemAvailableToBuy(CurrencyType) override { return false; }

    std::vector<std::pair<std::string, CurrencyType>> purchases;
    std::vector<promise::Promise<BuyItemResult>> pending;
};

class WelkDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        banners->calls = &calls;
        // Written to the same list as the banner calls, which is what lets a test check the order
        // across both services.
        interstitial->AddListener([this] { calls.push_back("interstitial"); });
        auto* go = engine::SceneObject::Create("WelkDemo");
        // Inactive while the fields are set, so the demo does not start before its services are in
        // place and its two context flags are off.
        go->SetActive(false);
        demo = go->AddComponent<WelkDemo>();
        demo->requiresContext = false;
        demo->autoRegisterWithContext = false;
        demo->bannersAds = banners;
        demo->requestInterstitialSignal = interstitial;
        demo->storeManager = store;
        go->SetActive(true);
    }
    // The demo scene binds each button by the operation's name.
    void Click(const std::string& operation) {
        auto* button = engine::SceneObject::Create(operation)->AddComponent<engine::Button>();
        button->onClick.AddPersistentListener(*demo, operation);
        button->onClick.Invoke();
    }

    std::vector<std::string> calls;
    std::shared_ptr<RecordingBanners> banners = std::make_shared<RecordingBanners>();
    std::shared_ptr<RequestInterstitialSignal> interstitial = std::make_shared<RequestInterstitialSignal>();
    std::shared_ptr<HeldStore> store = std::make_shared<HeldStore>();
    // Belongs to its scene object; the fixture only points to it.
    WelkDemo* demo = nullptr;
    engine::LogCapture log;
};

TEST_F(WelkDemoTest, EachButtonRunsItsOperation) {
    Click("ShowBanners");
    Click("ShowInterstitial");
    Click("HideBanners");
    Click("PurchaseRemoveAds");
    // The list follows the order of the clicks, with the hide after the interstitial; the purchase
    // goes to the store and leaves no entry here.
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "interstitial", "hide"}));
    ASSERT_EQ(store->purchases.size(), 1u);
    EXPECT_EQ(store->purchases[0].first, "NoAds");
    EXPECT_EQ(store->purchases[0].second, CurrencyType::AutoDetect);
}

TEST_F(WelkDemoTest, ThePurchaseResultIsLoggedWhenTheStoreAnswers) {
    demo->PurchaseRemoveAds();
    demo->PurchaseRemoveAds();
    EXPECT_EQ(log.Count("PurchaseRemoveAds - Result:"), 0u);
    // Answered in reverse order, the second purchase first. Each open purchase must log its own
    // result once, so the demo cannot keep just the latest promise.
    store->pending[1].Resolve(BuyItemResult(BuyItemResultCode::Success));
    store->pending[0].Resolve(BuyItemResult(BuyItemResultCode::InsufficientCurrency));
    EXPECT_EQ(log.Count("PurchaseRemoveAds - Result:Success"), 1u);
    EXPECT_EQ(log.Count("PurchaseRemoveAds - Result:InsufficientCurrency"), 1u);
}

TEST_F(WelkDemoTest, OutsideADevelopmentBuildNoButtonDoesAnything) {
    // Switched off after SetUp has already activated the demo, so the build has to be checked when
    // an operation runs and not just at start.
    engine::BuildInfo::SetDebugBuild(false);
    for (const char* operation : {"ShowBanners", "HideBanners", "ShowInterstitial", "PurchaseRemoveAds"}) Click(operation);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(store->purchases.empty());
}

// Uses no fixture, so the service fields are left unset. The call must then throw and not pass
// silently, as it does outside a development build.
TEST(WelkDemoWiring, AnOperationWithoutItsServiceFailsLoudly) {
    auto* demo = engine::SceneObject::Create("Bare")->AddComponent<WelkDemo>();
    EXPECT_ANY_THROW(demo->ShowBanners());
    EXPECT_ANY_THROW(demo->PurchaseRemoveAds());
}

}  // namespace
