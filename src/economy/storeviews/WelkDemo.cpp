/*
 * Connects the demo scene's buttons to the banner, interstitial and store services. The message
 * table maps each button's message to a handler, which leaves at once outside a debug build, then
 * asserts the one service it needs and makes a single call on it.
 */
#include "economy/storeviews/WelkDemo.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"

namespace Zintar {

void WelkDemo::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(bannersAds);
    in.Into(requestInterstitialSignal);
    in.Into(storeManager);
}

void WelkDemo::ShowBanners() {
    // Tested before the assertion, so a missing service is not reported in builds where the demo
    // is inactive.
    if (!engine::BuildInfo::isDebugBuild()) return;
    Debugger::Assert(bannersAds != nullptr, "WelkDemo.ShowBanners() - the banner ads are required");
    bannersAds->Show();
}

void WelkDemo::HideBanners() {
    if (!engine::BuildInfo::isDebugBuild()) return;
    Debugger::Assert(bannersAds != nullptr, "WelkDemo.HideBanners() - the banner ads are required");
    bannersAds->Hide();
}

void WelkDemo::ShowInterstitial() {
    if (!engine::BuildInfo::isDebugBuild()) return;
    Debugger::Assert(requestInterstitialSignal != nullptr,
                     "WelkDemo.ShowInterstitial() - the interstitial request signal is required");
    requestInterstitialSignal->Dispatch();
}

// Makes the same store manager call as the shop's buy button, but with a fixed item and without a
// network check or a click sound.
void WelkDemo::PurchaseRemoveAds() {
    if (!engine::BuildInfo::isDebugBuild()) return;
    Debugger::Assert(storeManager != nullptr, "WelkDemo.PurchaseRemoveAds() - the store manager is required");
    // The log line does not need the view: a purchase may end after the demo scene.
    storeManager->BuyItem(NoAdsItemId, CurrencyType::AutoDetect).Then([](const BuyItemResult& result) {
        engine::Debug::Log("PurchaseRemoveAds - Result:" + ToString(result.resultCode));
    });
}

// The strings are what the scene's buttons send; renaming one here cuts off its button.
const engine::MessageTable* WelkDemo::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("ShowBanners", &WelkDemo::ShowBanners)
                                                  .Add("HideBanners", &WelkDemo::HideBanners)
                                                  .Add("ShowInterstitial", &WelkDemo::ShowInterstitial)
                                                  .Add("PurchaseRemoveAds", &WelkDemo::PurchaseRemoveAds);
    return &table;
}

}  // namespace Zintar
