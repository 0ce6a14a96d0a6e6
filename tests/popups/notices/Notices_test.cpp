// The small notices on the real popup manager, animator and map relay: the
// buy notice's texts, countdown and result relay; the restoring notice's
// closes; the reward notice that leaves the back button to the listener
// below; the quit popup's buttons and back press.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../frame/MetaPopupWorld.h"
#include "popups/frame/PopupFrame.h"
#include "popups/notices/ModalBuyNotificationPopup.h"
#include "popups/notices/ModalPopupGatesList.h"
#include "popups/notices/ModalPopupQuitApp.h"
#include "popups/notices/ModalPopupRestoringPurchases.h"
#include "popups/notices/ModalPopupRewardNotification.h"

namespace Zintar::testing {
namespace {

// Adds a named child under parent and returns it, so a template can hang a component on it in the
// same expression.
engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    auto* child = engine::SceneObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

// Registers a template for each popup under its path, with the names of its in and out animation
// events and a function that adds the view. The shop notice has both events, so a test runs Clip
// to let it finish; the quit and restoring popups have none and are gone as soon as they close.
struct Notices : MetaPopupWorld {
    Notices() {
        BindSignals<BuyNotificationPopupStarted, RestoringPurchasesPopupModalStarted, RestoringPurchasesCloseModal,
                    RewardNotificationPopupModalStarted, QuitAppModalStarted, QuitPanelAnimationInFinished,
                    QuitPanelAnimationOutFinished>();
        Template(PopupPaths::ShopNotification, "ShopNotificationPopup", "AnimEventShopNotificationAnimationInFinished",
                 "AnimEventShopNotificationAnimationOutFinished", [](engine::SceneObject& o) {
                     auto* view = o.AddComponent<ModalBuyNotificationPopup>();
                     view->buyStatus = Child(o, "Status")->AddComponent<engine::Text>();
                 });
        Template(PopupPaths::RewardNotification, "RewardNotificationPopup", "",
                 "AnimEventRewardNotificationAnimationOutFinished",
                 [](engine::SceneObject& o) { o.AddComponent<ModalPopupRewardNotification>(); });
        Template(PopupPaths::QuitApp, "QuitAppPopup", "", "",
                 [](engine::SceneObject& o) { o.AddComponent<ModalPopupQuitApp>(); });
        Template(PopupPaths::RestoringPurchases, "RestoringPurchasesPopup", "", "",
                 [](engine::SceneObject& o) { o.AddComponent<ModalPopupRestoringPurchases>(); });
        Template(PopupPaths::Settings, "SettingsPopup", "", "", {});
    }
    // Gives null for an empty handle or one without a view. Text does not check for that, so it
    // needs a notice that is already showing.
    template <class V>
    static V* ViewOf(const std::shared_ptr<AppModalHandle<>>& h) {
        return h && h->View() ? h->View()->template GetComponent<V>() : nullptr;
    }
    // The last true lets the notice stack over the popup that opened it. Code, group and currency
    // travel as arguments of the started signal.
    std::shared_ptr<AppModalHandle<>> Notice(BuyItemResultCode code, const std::string& group,
                                             const std::string& currency = "SOFT") {
        return PopupFrame::Open(manager, PopupPaths::ShopNotification, IModalMaskType::Masked, true, true,
                                Signal<BuyNotificationPopupStarted>(), code, group, currency);
    }
    static std::string Text(const std::shared_ptr<AppModalHandle<>>& h) {
        return ViewOf<ModalBuyNotificationPopup>(h)->buyStatus->text;
    }
};

TEST_F(Notices, TheBuyNoticeSaysHowThePurchaseEndedAndFreeVideoWinsOverTheCode) {
    // Keeps one instance ready, which the loop uses again for each notice. The last case relies on
    // this: code 9 writes no text, so the instance still shows "Coins reward!" from the FreeVideo
    // case before it. Moving the cases around would change that expectation.
    pool->AddToPool(PopupPaths::ShopNotification, 1);
    struct Case {
        BuyItemResultCode code;
        const char* group;
        const char* text;
    };
    const Case cases[] = {
        {BuyItemResultCode::Success, "Pack", "Purchase successful!"},
        {BuyItemResultCode::RestrictionsNotMet, "Pack", "Restrictions Not Met"},
        {BuyItemResultCode::InsufficientCurrency, "Pack", "Not enough cash"},
        {BuyItemResultCode::InAppPurchaseFailed, "Pack", "Purchase failed!"},
        {BuyItemResultCode::Error, "Pack", "Error"},
        {BuyItemResultCode::InsufficientCurrency, "FreeVideo", "Coins reward!"},
        {static_cast<BuyItemResultCode>(9), "Pack", "Coins reward!"},  // unknown: the text stays
    };
    for (const auto& c : cases) {
        auto notice = Notice(c.code, c.group);
        EXPECT_EQ(Text(notice), c.text) << static_cast<int>(c.code) << " " << c.group;
        ViewOf<ModalBuyNotificationPopup>(notice)->OnClickHandlerOkButton();
        Clip();
        // Stops the test here, since a notice left open would lie under the next one and spoil the
        // cases that follow.
        ASSERT_FALSE(manager->IsModalPresent());
    }
}

// At 60 frames a second, 100 frames after the in clip are about 1.7 s, so the notice still stands.
// Another 40 make 2.3 s, past the countdown, and Clip then plays the out animation to its end.
TEST_F(Notices, TheBuyNoticeClosesByItselfTwoSecondsAfterItsInAnimationAlsoForFreeVideo) {
    for (const char* group : {"Pack", "FreeVideo"}) {
        auto notice = Notice(BuyItemResultCode::Success, group);
        Frames(15);  // the in clip has ended: the countdown restarts from 2 s
        Frames(100);
        EXPECT_TRUE(manager->IsModalPresent()) << group;
        Frames(40);
        Clip();
        EXPECT_FALSE(manager->IsModalPresent()) << group;
    }
}

// Closes the notice with the back button, which plays the same tap sound as a button. The opener
// learns the result after the out clip, as code 2 with HARD, and is then the current popup again.
TEST_F(Notices, OkClosesTheNoticeAtOnceAndItsRelayCarriesTheLackingCurrencyToTheOpener) {
    std::vector<std::string> heard;
    Signal<BuyNotificationPopupAnimationOutFinished>()->AddListener([&](BuyItemResultCode code, std::string currency) {
        heard.push_back(std::to_string(static_cast<int>(code)) + " " + currency);
    });
    auto settings = PopupFrame::Open(manager, PopupPaths::Settings, IModalMaskType::Masked, true, false);
    auto notice = Notice(BuyItemResultCode::InsufficientCurrency, "HardPack", "HARD");
    Clip();
    EXPECT_TRUE(Shown(settings)) << "the notice stacks over its opener";
    // Empties the list of played sounds, so that the next reading holds those of the back press
    // alone.
    Played();
    back->Press();
    EXPECT_EQ(Played(), std::vector<std::string>{"menu-tap"});
    Clip();
    EXPECT_EQ(heard, std::vector<std::string>{"2 HARD"});
    EXPECT_EQ(manager->Current(), settings);
}

// Opens the popup four times and closes it a different way in each round. The check follows with
// no clip in between, because this popup has no out animation to wait for.
TEST_F(Notices, TheRestoringNoticeClosesOnItsSignalItsButtonTheBackButtonAndAnyFocusChange) {
    for (int way = 0; way < 4; ++way) {
        auto handle = PopupFrame::Open(manager, PopupPaths::RestoringPurchases, IModalMaskType::Masked, true, true);
        Frame();
        ASSERT_TRUE(manager->IsModalPresent());
        auto* view = ViewOf<ModalPopupRestoringPurchases>(handle);
        Played();
        if (way == 0) Signal<RestoringPurchasesCloseModal>()->Dispatch();
        if (way == 1) view->OnClickHandlerClose();
        if (way == 2) back->Press();
        // Losing the focus is enough to close it.
        if (way == 3) engine::Engine::Instance().SendApplicationFocus(false);
        EXPECT_FALSE(manager->IsModalPresent()) << way;
        if (way == 1) { EXPECT_EQ(Played(), std::vector<std::string>{"menu-close"}); }
        Frame();
    }
    // A restore that ends after the notice was closed by hand finds nothing to close.
    Signal<RestoringPurchasesCloseModal>()->Dispatch();
    EXPECT_FALSE(manager->IsModalPresent());
}

// The variable settings holds a quit popup here, chosen because it reacts to the back button. With
// the reward notice on top, the press must pass through to it: the popup below closes while the
// one above stays.
TEST_F(Notices, TheRewardNoticeLeavesTheBackButtonToTheListenerBelowAndClosesByItsButton) {
    auto settings = PopupFrame::Open(manager, PopupPaths::QuitApp, IModalMaskType::Masked, true, false,
                                     Signal<QuitAppModalStarted>());
    Frame();
    auto reward = PopupFrame::Open(manager, PopupPaths::RewardNotification, IModalMaskType::Masked, true, true,
                                   Signal<RewardNotificationPopupModalStarted>());
    Clip();
    back->Press();  // the quit popup below takes it
    EXPECT_TRUE(Shown(reward));
    EXPECT_FALSE(Shown(settings));
    Played();
    ViewOf<ModalPopupRewardNotification>(reward)->OnClickHandlerClose();
    EXPECT_EQ(Played(), std::vector<std::string>{"menu-close"});
    Clip();
    EXPECT_FALSE(manager->IsModalPresent());
}

// Opens the quit popup three times, for No, back and OK. OK comes last, since the earlier checks
// need the quit request to be still unset.
TEST_F(Notices, QuitNoClosesOnceATenthLaterBackClosesAtOnceAndOkQuits) {
    auto quit = [this] {
        return PopupFrame::Open(manager, PopupPaths::QuitApp, IModalMaskType::Masked, true, false,
                                Signal<QuitAppModalStarted>());
    };
    auto first = quit();
    Frame();
    auto* view = ViewOf<ModalPopupQuitApp>(first);
    view->OnClickHandlerNoButton();
    // A second click during the delay must not start another close.
    view->OnClickHandlerNoButton();
    // A tenth of a second is 6 frames. After 3 the popup is still there, after 8 it has closed.
    Frames(3);
    EXPECT_TRUE(manager->IsModalPresent());
    Frames(5);
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_FALSE(engine::Engine::Instance().quitRequested());

    quit();
    Frame();
    // The back button has no such delay, so the popup is checked without letting a frame pass.
    back->Press();
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_FALSE(engine::Engine::Instance().quitRequested());

    auto last = quit();
    Frame();
    ViewOf<ModalPopupQuitApp>(last)->OnClickHandlerOkButton();
    EXPECT_TRUE(engine::Engine::Instance().quitRequested());
}

}  // namespace
}  // namespace Zintar::testing
