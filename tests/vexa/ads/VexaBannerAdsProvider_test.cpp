// The banners provider over a set-up SDK manager (editor), with and without
// a scripted "VexaBannersService", driven by the hub's banner events.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../VexaTesting.h"
#include "platform/engine/Screen.h"
#include "vexa/ads/VexaBannerAdsProvider.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

using Publishing::VexaBannerAdsProvider;

// Show() and Hide() count their calls and report success, since the counter is above zero after
// the increment. Neither raises an event, so a test decides when the banner really appears or
// goes.
class ScriptedBanners final : public IVexaBanners {
public:
    float height = 50.0f;
    int shows = 0, hides = 0;
    void vexaStartedEvent() override {}
    bool Hide() override { return ++hides > 0; }
    bool Show() override { return ++shows > 0; }
    float GetAdHeight() override { return height; }
    bool IsBlockingViewNeeded() override { return false; }
    bool IsActive() override { return true; }
    bool IsAlignedToTop() override { return false; }
    bool Setup() override { return true; }
    IVexaBanners* GetImplementation() override { return this; }
};

class BannersProviderTest : public VexaTest {
protected:
    // The order matters. The test's factory is registered after the standard ones, so it takes the
    // place of the entry with that name, and before Setup(), which builds the services. The
    // provider comes after that, and its signals are set before PostConstruct() so that they are
    // there when hub events arrive.
    void Start(bool withService) {
        VexaServiceTypes::Register();
        // Without: a build whose banners class makes none.
        VexaServiceRegistry::Register("Zintar.Plugins.Vexa.VexaBannersService",
                                      [this, withService](IVexaServiceManager&) -> std::shared_ptr<IVexaService> {
                                          // Hands out the fixture's own object, so its counters
                                          // and height stay within reach of the test after
                                          // Setup().
                                          return withService ? service : nullptr;
                                      });
        ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
        provider = std::make_unique<VexaBannerAdsProvider>();
        provider->bannerAdsShownSignal = std::make_shared<BannerAdsShownSignal>();
        provider->bannerAdsHiddenSignal = std::make_shared<BannerAdsHiddenSignal>();
        provider->PostConstruct();
    }
    void TearDown() override { engine::Screen::ResetForTests(); }
    // Dereferences the instance without a check, so use it after Start().
    static VexaEventSystem& Hub() { return *VexaEventSystem::Instance(); }

    std::shared_ptr<ScriptedBanners> service = std::make_shared<ScriptedBanners>();
    std::unique_ptr<VexaBannerAdsProvider> provider;
};

TEST_F(BannersProviderTest, ShownAndHiddenEventsSettleTheHandedOutPromisesAndSetVisibility) {
    Start(true);
    auto shown = provider->Show();
    EXPECT_EQ(service->shows, 1);
    // The service's true answer isn't enough: the promise waits for the shown event from the hub.
    EXPECT_TRUE(shown.IsPending());
    Hub().onBannerShownEvent.Raise();
    EXPECT_TRUE(shown.IsResolved());
    EXPECT_TRUE(provider->IsShowing());
    // Asking again while the banner is visible gives a new pending promise, not the one that was
    // already resolved.
    EXPECT_TRUE(provider->Show().IsPending());
    auto hidden = provider->Hide();
    // The hidden event settles the promise from Hide() and turns visibility off in the same step.
    Hub().onBannerHiddenEvent.Raise();
    EXPECT_TRUE(hidden.IsResolved());
    EXPECT_FALSE(provider->IsShowing());
}

TEST_F(BannersProviderTest, TheHeightFractionScalesByDensityOverTheScreenHeight) {
    Start(true);
    engine::Screen::SetResolution(1080, 1920);
    engine::Screen::SetDpi(320.0f);
    // The density is 320 / 160 = 2, so a banner of 50 units is 50 * 2 = 100 pixels high, and 100 /
    // 1920 is about 0.052 of the screen. The width of 1080 plays no part.
    EXPECT_FLOAT_EQ(provider->GetAdHeightInPercentage(), 100.0f / 1920.0f);
}

TEST_F(BannersProviderTest, WithoutABannersServiceBannersAreInactiveAndTakeNoRoom) {
    Start(false);
    EXPECT_FALSE(provider->IsActive());
    EXPECT_EQ(provider->GetAdHeightInPercentage(), 0.0f);
    // With no service there is nothing to raise the event, so the promise just stays pending. Code
    // that must go on without a banner can't wait for it; it can ask IsActive() first.
    EXPECT_TRUE(provider->Show().IsPending());
    EXPECT_FALSE(provider->IsShowing());
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
