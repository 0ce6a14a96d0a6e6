// Billing without a store: it says so, nothing ever ends, every answer is no.
#include <gtest/gtest.h>

#include "contracts/economy/StoreSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/ioc/Context.h"
#include "contracts/vexa/NullBannerAds.h"
#include "contracts/vexa/NullBillingService.h"

namespace Zintar::testing {
namespace {

// The service is resolved through a context because it takes its two signals by injection; the
// three singletons make pointer comparison meaningful, and a signal bound per request would fail
// it.
TEST(NullBillingService, StartsNothingReportsNothingAndAnswersNo) {
    ioc::Context context;
    auto& in = context.injectionBinder();
    in.Bind<PurchasedIAPSignal>().ToSingleton();
    in.Bind<PurchasesRestoredSignal>().ToSingleton();
    in.Bind<IBillingService>().To<NullBillingService>().ToSingleton();
    auto billing = in.GetInstance<IBillingService>();
    EXPECT_EQ(billing->purchasedIAPSignal(), in.GetInstance<PurchasedIAPSignal>());
    EXPECT_EQ(billing->purchasesRestoredSignal(), in.GetInstance<PurchasesRestoredSignal>());
    // Both listeners add to this one counter, so a final 0 rules out a report on either signal.
    int reports = 0;
    billing->purchasedIAPSignal()->AddListener([&reports](const std::shared_ptr<PurchaseIAPResult>&) { ++reports; });
    billing->purchasesRestoredSignal()->AddListener([&reports](bool) { ++reports; });

    engine::LogCapture log;
    billing->PurchaseItem("com.coins");
    billing->RestorePurchases();
    // Three frames are run before the count is read: a zero checked right after the calls would
    // miss an answer put off to a later frame.
    for (int i = 0; i < 3; ++i) engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(log.Contains("NullBillingService - PurchaseItem : com.coins"));
    EXPECT_TRUE(log.Contains("NullBillingService - RestorePurchases"));
    EXPECT_FALSE(billing->IsPurchaseInProgress());
    EXPECT_FALSE(billing->IsRestoreInProgress());
    EXPECT_EQ(billing->GetLocalizedPriceString("com.coins"), "");
    EXPECT_FALSE(billing->IsPurchased("com.coins"));
    EXPECT_FALSE(billing->IsConsumable("com.coins"));

    // Made by hand it has no signals, and still answers.
    NullBillingService bare;
    // Without the binder nothing fills the signals in, so they are null here; code holding a
    // hand-made service must check before adding a listener.
    EXPECT_EQ(bare.purchasedIAPSignal(), nullptr);
    EXPECT_FALSE(bare.IsPurchaseInProgress());
}

TEST(NullBannerAds, NoBannerIsEverShownOrHiddenSoNeitherPromiseSettles) {
    NullBannerAds banner;
    auto shown = banner.Show();
    auto hidden = banner.Hide();
    // Both promises are taken before the frames run, so one that settled late, and not only one
    // settled at once, would fail the pending checks below.
    for (int i = 0; i < 3; ++i) engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_TRUE(shown.IsPending());
    EXPECT_TRUE(hidden.IsPending());
    EXPECT_FALSE(banner.IsActive());
    EXPECT_EQ(banner.GetAdHeightInPercentage(), 0.0f);
}

}  // namespace
}  // namespace Zintar::testing
