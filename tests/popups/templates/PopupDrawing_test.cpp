// Every shipped popup as a player sees it: opened on the shipped content
// through the popup manager with its started signal, then laid out by the
// window's drawer. Each must be drawn, keep its parts inside the window and
// its frame, and set every text at 24 px or more in a box that holds its
// words whole and its lines.
#include <algorithm>

#include "DrawnUi.h"
#include "ShippedPopupWorld.h"

#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "platform/engine/Engine.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar::testing {
namespace {

class PopupDrawing : public ShippedPopupTemplates {
protected:
    // `runsOn`: a scroll content whose parts past the first may lie beyond its view (the drawer
    // clips nothing), as a carousel's cells do until they are scrolled to.
    void ExpectDrawnAndFitting(const std::shared_ptr<AppModalHandle<>>& handle, const std::string& what,
                               const std::string& runsOn = {}) {
        ASSERT_TRUE(Shown(handle)) << what << " did not open";
        std::string faults;
        const auto& root = handle->View()->sceneObject();
        const auto* content = runsOn.empty() ? nullptr : root.transform().Find(runsOn);
        const std::string first =
            content && content->childCount() > 0 ? runsOn + "/" + content->GetChild(0)->sceneObject().name() : "";
        for (const auto& fault : ui.Faults(root)) {
            const bool beyond = content && fault.starts_with(runsOn + "/") &&
                                !(fault.starts_with(first + ":") || fault.starts_with(first + "/") ||
                                  fault.starts_with(first + " "));
            if (!beyond) faults += "\n  " + fault;
        }
        EXPECT_TRUE(faults.empty()) << what << ":" << faults;
    }
    DrawnUi ui;
};

TEST_F(PopupDrawing, EachShippedPopupIsDrawnWithItsTextsFittingTheirBoxes) {
    ASSERT_TRUE(ui.ready()) << "no software renderer or no DejaVu font";
    struct Case {
        const char* path;
        std::function<void()> started;
        IModalMaskType mask = IModalMaskType::Masked;
        const char* runsOn = "";
    };
    const std::vector<Case> cases = {
        {PopupPaths::Settings, Dispatcher<SettingsPopupModalStarted>()},
        {PopupPaths::Credits, Dispatcher<ModalCreditsAnimationIN>()},
        {PopupPaths::DailyReward, Dispatcher<DailyRewardModalStarted>(), IModalMaskType::NonMasked},
        {PopupPaths::QuitApp, Dispatcher<QuitAppModalStarted>()},
        {PopupPaths::RestoringPurchases, nullptr},
        {PopupPaths::RewardNotification, Dispatcher<RewardNotificationPopupModalStarted>()},
        {PopupPaths::ShopNotification,
         [this] {
             GameBinder().GetInstance<BuyNotificationPopupStarted>()->Dispatch(BuyItemResultCode::InsufficientCurrency,
                                                                              "StarterPack", "SOFT");
         }},
        {PopupPaths::RateUs, Dispatcher<RateUsModalStarted>()},
        {PopupPaths::Prompt,
         [this] { GameBinder().GetInstance<PromptModalStarted>()->Dispatch(true, false); },
         IModalMaskType::NonMasked},
        {PopupPaths::CharacterSelection, Dispatcher<CharacterSelectionModalStarted>(), IModalMaskType::Masked,
         "ScrollView/Characters"},
        {PopupPaths::SelectHero, Dispatcher<ModalSelectHeroPopupStarted>()},
        {PopupPaths::Message, Dispatcher<MessagesPopupModalStarted>()},
        {PopupPaths::ReadMessage, Dispatcher<ReadMessagePopupModalStarted>()},
        {PopupPaths::YearBook, Dispatcher<ModalYearBookStarted>()},
        {PopupPaths::MysteryBoxPrizeList,
         [this] { GameBinder().GetInstance<ModalMysteryBoxPrizeListStarted>()->Dispatch(std::string("MysteryBoxNormal")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        auto handle = Open(c.path, c.started, c.mask);
        ExpectCleanLoad(log);
        ExpectDrawnAndFitting(handle, c.path, c.runsOn);
        if (handle && handle->View()) {
            handle->View()->Close();
            Settle();
        }
    }
}

// The credits rise by themselves after their pause and stop at their end, inside their view
// at every step (the drawer clips nothing).
TEST_F(PopupDrawing, TheCreditsRiseInsideTheirViewToTheirEnd) {
    auto settings = Open(PopupPaths::Settings, Dispatcher<SettingsPopupModalStarted>());
    Press(settings, "Frame/Credits");
    auto credits = Open(PopupPaths::Credits, Dispatcher<ModalCreditsAnimationIN>());
    ASSERT_TRUE(Shown(credits));
    auto& text = credits->View()->transform().Find("Frame/Viewport/Content/Scrolled")->sceneObject();
    const float start = text.transform().localPosition().y;
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        ExpectDrawnAndFitting(credits, "the credits");
        for (int i = 0; i < 15; ++i) Frame();
    }
    EXPECT_GT(text.transform().localPosition().y, start) << "the text rose";
    EXPECT_FLOAT_EQ(text.transform().localPosition().y, -800) << "and stopped at its end";
}

TEST_F(PopupDrawing, EachShopTabIsDrawnWithItsRowsInsideTheList) {
    ASSERT_TRUE(ui.ready());
    auto handle = Open(PopupPaths::Shop, [&] {
        GameBinder().GetInstance<ShopModalStarted>()->Dispatch(ShopTabs::NONE, std::string());
    });
    ExpectDrawnAndFitting(handle, "the upgrades tab");
    auto* shop = ViewOf<ModalPopupShop>(handle);
    ASSERT_NE(shop, nullptr);
    auto shows = [&](const std::vector<std::string>& wanted) {
        const auto texts = ui.Texts(handle->View()->sceneObject());
        for (const auto& w : wanted)
            EXPECT_NE(std::find(texts.begin(), texts.end(), w), texts.end()) << "\"" << w << "\" is not drawn";
    };
    shows({"Invisibility", "100"});
    struct Tab {
        const char* button;
        const char* name;
        std::vector<std::string> texts;
    };
    for (const auto& tab : {Tab{"Frame/FreeStuffTab", "the free-stuff tab", {"All classes", "$0.99"}},
                            Tab{"Frame/StoreTab", "the store tab", {"500 coins", "50 gems", "Starter pack", "$0.99"}},
                            Tab{"Frame/UpgradesTab", "the upgrades tab again", {"Invisibility"}}}) {
        Press(handle, tab.button);
        Settle();
        ExpectDrawnAndFitting(handle, tab.name);
        SCOPED_TRACE(tab.name);
        shows(tab.texts);
    }
}

// The sound button's icon is a picture that tells the sound's state and changes when pressed.
TEST_F(PopupDrawing, TheSoundButtonShowsWhetherTheSoundPlaysAndChangesWhenPressed) {
    auto handle = Open(PopupPaths::Settings, Dispatcher<SettingsPopupModalStarted>());
    ASSERT_TRUE(Shown(handle));
    auto icon = [&] {
        auto* image = handle->View()->transform().Find("Frame/Sound/Icon")->sceneObject().GetComponent<engine::Image>();
        return image && image->sprite ? image->sprite->name() : std::string("(none)");
    };
    auto sound = GameBinder().GetInstance<SoundManager>();
    EXPECT_FALSE(sound->IsLayerMuted(SoundLayer::Main));
    EXPECT_EQ(icon(), "SoundOn");
    EXPECT_TRUE(ui.HasPicture(icon()));
    Press(handle, "Frame/Sound");
    Frame();
    EXPECT_TRUE(sound->IsLayerMuted(SoundLayer::Main));
    EXPECT_EQ(icon(), "SoundOff");
    EXPECT_TRUE(ui.HasPicture(icon()));
    Press(handle, "Frame/Sound");
    Frame();
    EXPECT_FALSE(sound->IsLayerMuted(SoundLayer::Main));
    EXPECT_EQ(icon(), "SoundOn");
}

// A new player without coins in the shipped shop: the power-up is out of reach, and the
// notice that says so leads to the store tab, which offers coins and gems at their prices.
// Each step is read from what the drawer lays out.
TEST_F(PopupDrawing, WithoutCoinsThePowerUpsNoticeLeadsToTheStoreTabsCoinsAndGems) {
    auto currency = GameBinder().GetInstance<CurrencyStateModel>();
    ASSERT_EQ(currency->GetCurrencyAmount(Currency::SOFT), 0);
    auto shop = Open(PopupPaths::Shop, [&] {
        GameBinder().GetInstance<ShopModalStarted>()->Dispatch(ShopTabs::NONE, std::string());
    });
    ASSERT_TRUE(Shown(shop));
    auto* view = ViewOf<ModalPopupShop>(shop);
    ASSERT_NE(view, nullptr);
    // The open notice, drawn over the shop.
    auto notice = [&]() -> engine::SceneObject* {
        for (auto* o : engine::Engine::Instance().Objects())
            if (o->activeInHierarchy() && o->name().starts_with("ShopNotificationPopup")) return o;
        return nullptr;
    };
    auto shows = [&](const engine::SceneObject& root, const std::string& text) {
        const auto texts = ui.Texts(root);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };

    view->Row("InvisibilityUpgrades")->buyButton.Get()->onClick.Invoke();
    Settle();
    auto* open = notice();
    ASSERT_NE(open, nullptr) << "the refused purchase shows its notice";
    EXPECT_TRUE(shows(*open, "Not enough cash"));
    std::string faults;
    for (const auto& fault : ui.Faults(*open)) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << "the notice:" << faults;
    open->transform().Find("Frame/Ok")->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    Settle();
    Settle();
    EXPECT_EQ(notice(), nullptr) << "OK closes the notice";
    EXPECT_TRUE(view->contentStore.Get()->activeInHierarchy()) << "the notice leads to the store tab";
    ExpectDrawnAndFitting(shop, "the store tab after the notice");
    for (const char* text : {"500 coins", "50 gems", "$0.99"})
        EXPECT_TRUE(shows(shop->View()->sceneObject(), text)) << text;
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), 0) << "nothing was charged";
}

}  // namespace
}  // namespace Zintar::testing
