// The shipped popup templates as the game opens them: the kernel with its
// popup manager and canvas starts up on the full binding tables, the game's
// component types are registered, and each template under content/resources
// is opened through the popup manager by its path with its started signal.
// Each must load without a refused setting or an unplaced link (so its view
// has every reference it needs), open and show, and close again from its
// close button through its out animation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/economy/MysteryBoxData.h"
#include "contracts/popups/EventPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/records/EventLeaderboardItem.h"
#include "economy/items/ItemServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/MediaComponentTypes.h"
#include "popups/dailyreward/DailyRewardComponentTypes.h"
#include "popups/dailyreward/ModalPopupDailyReward.h"
#include "popups/events/EventComponentTypes.h"
#include "popups/events/ModalPopupCurrentEvent.h"
#include "popups/events/ModalPopupEnterEventName.h"
#include "popups/events/ModalPopupEventLeaderboard.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/frame/PopupFrame.h"
#include "platform/engine/PlayerPrefs.h"
#include "popups/mysterybox/ModalMysteryBoxRewardView.h"
#include "popups/mysterybox/MysteryBoxComponentTypes.h"
#include "popups/rateus/ModalPopupRateUs.h"
#include "popups/rateus/RateUsManager.h"
#include "popups/rateus/RateUsComponentTypes.h"
#include "popups/settings/ModalCreditsPanel.h"
#include "popups/settings/ModalPopupSettings.h"
#include "popups/settings/SettingsComponentTypes.h"
#include "popups/shop/ModalPopupShop.h"
#include "popups/shop/ShopComponentTypes.h"
#include "popups/social/ModalPopupPrompt.h"
#include "popups/social/SocialComponentTypes.h"
#include "popups/unlock/ModalPopupUnlockDoor.h"
#include "popups/unlock/ModalUnlockPopup.h"
#include "popups/unlock/UnlockComponentTypes.h"
#include "presentation/dialog/CanvasGeneralDialog.h"
#include "presentation/dialog/GeneralDialogService.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"
#include "root/startup/LevelComponentTypes.h"

namespace Zintar::testing {
namespace {

class ShippedPopupTemplates : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // The shipped kernel's popup manager and canvas, as its template has them.
        engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
            root.AddComponent<ObjectPool>();
            root.AddComponent<ModalityManager>();
            root.AddComponent<GeneralDialogService>();
            root.AddComponent<IocRoot>();
            root.AddComponent<GameApplication>();
            auto* canvas = engine::SceneObject::Create("ModalsCanvas");
            canvas->transform().SetParent(&root.transform(), false);
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<ModalsCanvas>();
        });
        // What the runner and the start-up register.
        engine::MediaComponentTypes::Register();
        LevelComponentTypes::Register();
        SettingsComponentTypes::Register();
        DailyRewardComponentTypes::Register();
        UnlockComponentTypes::Register();
        ShopComponentTypes::Register();
        FrameComponentTypes::Register();
        EventComponentTypes::Register();
        RateUsComponentTypes::Register();
        SocialComponentTypes::Register();
        MysteryBoxComponentTypes::Register();
        RunStartUp();
        manager = MainBinder().GetInstance<IModalityManager>();
        ASSERT_NE(std::dynamic_pointer_cast<ModalityManager>(manager), nullptr) << "the kernel's popup manager is not bound";
    }

    // Opens the template at the path, then dispatches `started` as its opener does.
    std::shared_ptr<AppModalHandle<>> Open(const char* path, const std::function<void()>& started,
                                           IModalMaskType mask = IModalMaskType::Masked) {
        auto handle = PopupFrame::Open(manager.get(), path, mask, true, false);
        if (started) started();
        for (int i = 0; i < 30; ++i) Frame();
        return handle;
    }
    // Closed through its state machine: the manager has destroyed (or pooled) the view.
    static bool Closed(const std::shared_ptr<AppModalHandle<>>& handle) {
        auto* view = handle ? handle->View() : nullptr;
        return view == nullptr || !view->IsOpen();
    }
    static bool Shown(const std::shared_ptr<AppModalHandle<>>& handle) {
        auto* view = handle ? handle->View() : nullptr;
        return view && view->sceneObject().activeInHierarchy() && view->State() == AppModalView::States::Open;
    }
    // Clicks the button at the path below the popup and lets its out animation end.
    static void Press(const std::shared_ptr<AppModalHandle<>>& handle, const char* path) {
        ASSERT_TRUE(handle && handle->View()) << "no popup to press " << path << " on";
        auto* found = handle->View()->transform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        auto* button = found->sceneObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    void Settle() {
        for (int i = 0; i < 40; ++i) Frame();
    }
    // Every view below the popup has each of its links inside itself: the
    // copy's own objects, not the dormant template's.
    static void ExpectLinksInside(const std::shared_ptr<IModalHandle>& handle) {
        auto* typed = dynamic_cast<AppModalHandleBase*>(handle.get());
        ASSERT_TRUE(typed && typed->View());
        for (auto* component : typed->View()->sceneObject().GetComponentsInChildren<engine::Component>(true)) {
            std::string outside;
            for (const auto& field : PopupLinksOutside(*component)) outside += field + " ";
            EXPECT_TRUE(outside.empty()) << component->sceneObject().name() << ": " << outside;
        }
    }
    static void ExpectCleanLoad(const engine::LogCapture& log) {
        for (const char* fault : {"could not be placed", "is left out", "has no setting", "no layer is named",
                                  "nothing answers", "cannot be loaded"})
            EXPECT_FALSE(log.Contains(fault)) << fault;
    }
    // The first object of that name anywhere below `at`.
    static engine::SceneObject* Below(engine::Transform& at, const std::string& name) {
        for (int i = 0; i < at.childCount(); ++i) {
            auto* child = at.GetChild(i);
            if (child->sceneObject().name() == name) return &child->sceneObject();
            if (auto* found = Below(*child, name)) return found;
        }
        return nullptr;
    }
    template <class S>
    std::function<void()> Dispatcher() {
        return [this] { GameBinder().GetInstance<S>()->Dispatch(); };
    }
    template <class V>
    static V* ViewOf(const std::shared_ptr<AppModalHandle<>>& handle) {
        return handle && handle->View() ? handle->View()->GetComponent<V>() : nullptr;
    }

    std::shared_ptr<IModalityManager> manager;
};

TEST_F(ShippedPopupTemplates, TheSettingsPopupOpensLinkedAndClosesFromItsCloseButton) {
    engine::LogCapture log;
    auto handle = Open(PopupPaths::Settings, [&] { GameBinder().GetInstance<SettingsPopupModalStarted>()->Dispatch(); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupSettings>(handle);
    ASSERT_NE(view, nullptr);
    // Links resolve to the instance's own objects, not the dormant template's.
    EXPECT_TRUE(view->fbButton.Get()->transform().IsChildOf(view->transform()));
    EXPECT_EQ(view->animator.Get(), view->GetComponent<engine::Animator>());
    ASSERT_NE(view->soundOn, nullptr);
    EXPECT_EQ(view->soundOn->name(), "SoundOn");

    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

TEST_F(ShippedPopupTemplates, TheCreditsOpenFromTheSettingsAndCloseFromTheirCloseButton) {
    engine::LogCapture log;
    auto settings = Open(PopupPaths::Settings, [&] { GameBinder().GetInstance<SettingsPopupModalStarted>()->Dispatch(); });
    Press(settings, "Frame/Credits");
    Settle();
    ExpectCleanLoad(log);
    EXPECT_EQ(manager->ModalName(), "CreditsPanel");
    // The credits stack on the settings, which stay open beneath.
    EXPECT_TRUE(settings->View() && settings->View()->IsOpen());

    auto credits = Open(PopupPaths::Credits,
                        [&] { GameBinder().GetInstance<ModalCreditsAnimationIN>()->Dispatch(); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(credits));
    ExpectLinksInside(credits);
    auto* panel = ViewOf<ModalCreditsPanel>(credits);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->anim.Get(), panel->GetComponent<engine::Animator>());
    auto* scroll = Below(credits->View()->transform(), "Viewport");
    ASSERT_NE(scroll, nullptr);
    auto* control = scroll->GetComponent<ModalCreditsPanelControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->ScrollableText.Get()->transform().IsChildOf(scroll->transform()));
    Press(credits, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(credits));
}

TEST_F(ShippedPopupTemplates, TheDailyRewardPopupOpensWithItsWeekOfTicketsAndCloses) {
    engine::LogCapture log;
    auto handle = Open(PopupPaths::DailyReward,
                       [&] { GameBinder().GetInstance<DailyRewardModalStarted>()->Dispatch(); },
                       IModalMaskType::NonMasked);
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupDailyReward>(handle);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rewardGrid.size(), 7u);
    for (const auto& ticket : view->rewardGrid) {
        ASSERT_NE(ticket.Get(), nullptr);
        EXPECT_NE(ticket.Get()->PRICE.Get(), nullptr);
        EXPECT_TRUE(ticket.Get()->COINS.Get()->transform().IsChildOf(ticket.Get()->transform()));
    }
    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

TEST_F(ShippedPopupTemplates, TheUnlockDoorPopupShowsTheDoorAndCloses) {
    engine::LogCapture log;
    // The corridor's first door, as the corridor reads its doors.
    auto items = GameBinder().GetInstance<ItemServices>();
    const auto group = items->itemGroupConfigModel->GetGroup("CorridorDoors");
    ASSERT_NE(group, nullptr);
    const auto doors = items->GetSortedListItem(*group, ItemServices::SortOrder::ASC);
    ASSERT_FALSE(doors.empty());
    const auto door = doors.front();
    auto handle = Open(PopupPaths::UnlockDoor, [&] {
        GameBinder().GetInstance<UnlockDoorModalPopupStarted>()->Dispatch(door, nullptr);
    });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupUnlockDoor>(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->PlayButton.Get(), nullptr);
    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

TEST_F(ShippedPopupTemplates, TheShopOpensOnItsUpgradesTabSwitchesTabsAndCloses) {
    engine::LogCapture log;
    auto handle = Open(PopupPaths::Shop, [&] {
        GameBinder().GetInstance<ShopModalStarted>()->Dispatch(ShopTabs::NONE, std::string());
    });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* shop = ViewOf<ModalPopupShop>(handle);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->pressedTab, ShopTabs::UPGRADES);
    EXPECT_TRUE(shop->upgradesPressed.Get()->activeSelf());
    EXPECT_EQ(shop->softCurrencyText.Get()->text, "0");

    Press(handle, "Frame/StoreTab");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(shop->pressedTab, ShopTabs::STORE);
    EXPECT_TRUE(shop->storePressed.Get()->activeSelf());
    EXPECT_FALSE(shop->upgradesPressed.Get()->activeSelf());
    EXPECT_FALSE(shop->contentUpgrades.Get()->activeSelf());

    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

// The event popups: each opens from its path, shows, and closes from its button.
TEST_F(ShippedPopupTemplates, EachEventPopupOpensAndClosesFromItsButton) {
    struct Case {
        const char* path;
        std::function<void()> started;
        const char* closeButton;
    };
    const std::vector<Case> cases = {
        {PopupPaths::EventNotConnected, Dispatcher<EventNotConnectedPopupModalStarted>(), "Frame/Ok"},
        {PopupPaths::ShowNotConnected, Dispatcher<EventNotConnectedPopupModalStarted>(), "Frame/Close"},
        {PopupPaths::NoEvents, Dispatcher<EventNoEventsPopupModalStarted>(), "Frame/Ok"},
        {PopupPaths::AvailableEvents, Dispatcher<EventAvailableEventsPopupModalStarted>(), "Frame/Close"},
        {PopupPaths::EnterEventName, Dispatcher<EventEnterNamePopupModalStarted>(), "Frame/Close"},
        {PopupPaths::CurrentEvent, Dispatcher<CurrentEventPopupModalStarted>(), "Frame/Close"},
        {PopupPaths::CurrentEvents, Dispatcher<CurrentEventPopupModalStarted>(), "Frame/Close"},
        {PopupPaths::EventLeaderboard, Dispatcher<EventLeaderboardPopupModalStarted>(), "Frame/Back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        auto handle = Open(c.path, c.started);
        ExpectCleanLoad(log);
        ASSERT_TRUE(Shown(handle));
        ExpectLinksInside(handle);
        Press(handle, c.closeButton);
        Settle();
        EXPECT_TRUE(Closed(handle));
    }
}

TEST_F(ShippedPopupTemplates, TheCurrentEventPopupHasItsSixGoalsAndFiveRankTiersLinked) {
    auto handle = Open(PopupPaths::CurrentEvent, Dispatcher<CurrentEventPopupModalStarted>());
    auto* view = ViewOf<ModalPopupCurrentEvent>(handle);
    ASSERT_NE(view, nullptr);
    for (const auto* goals : {&view->barArrows, &view->objectiveWonGfx, &view->prizeIcon})
        EXPECT_EQ(goals->size(), static_cast<std::size_t>(ModalPopupCurrentEvent::GoalSlots));
    for (const auto* texts : {&view->pointsGoalTextNotWon, &view->pointsGoalTextWon, &view->prizeTextNotWon,
                              &view->prizeTextWon})
        EXPECT_EQ(texts->size(), static_cast<std::size_t>(ModalPopupCurrentEvent::GoalSlots));
    EXPECT_EQ(view->topPlaceTiersText.size(), static_cast<std::size_t>(ModalPopupCurrentEvent::RankTiers));
    EXPECT_EQ(view->tierRewardsImage.size(), static_cast<std::size_t>(ModalPopupCurrentEvent::RankTiers));
    EXPECT_NE(view->bannerImage.Get(), nullptr);

    auto board = Open(PopupPaths::EventLeaderboard, Dispatcher<EventLeaderboardPopupModalStarted>());
    auto* leaderboard = ViewOf<ModalPopupEventLeaderboard>(board);
    ASSERT_NE(leaderboard, nullptr);
    auto* row = leaderboard->rowTemplate.Get();
    ASSERT_NE(row, nullptr);
    auto* item = row->GetComponent<EventLeaderboardItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(dynamic_cast<engine::Text*>(item->score.Get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::Image*>(item->background.Get()), nullptr);
}

TEST_F(ShippedPopupTemplates, TheUnlockPopupOpensItsGiftBoxOnATapRevealsItAndClosesOnALaterTap) {
    engine::LogCapture log;
    auto started = GameBinder().GetInstance<UnlockPopupModalStarted>();
    auto handle = Open(PopupPaths::Unlock,
                       [&] { started->Dispatch(false, std::string("Powerup"), nullptr, std::string()); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalUnlockPopup>(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_unlockType, ModalUnlockPopup::UnlockType::POWERUP_UNLOCK);
    EXPECT_TRUE(view->BoxHolder.Get()->activeSelf());
    EXPECT_FALSE(view->descTitle.Get()->sceneObject().activeSelf());

    for (int i = 0; i < 40; ++i) Frame();  // past the first 0.6 s
    Press(handle, "Frame/BigTap");
    Settle();  // the box's opening clip ends in the reveal
    EXPECT_FALSE(view->bigTap.Get()->activeSelf());
    EXPECT_TRUE(view->descTitle.Get()->sceneObject().activeSelf());

    for (int i = 0; i < 110; ++i) Frame();  // past 1.6 s after the opening tap
    Press(handle, "Frame/TapToContinue");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

TEST_F(ShippedPopupTemplates, TheUnlockPopupInCapModeShowsTheCapAndClosesOnAnyTap) {
    engine::LogCapture log;
    auto items = GameBinder().GetInstance<ItemServices>();
    const auto doors = items->GetSortedListItem(*items->itemGroupConfigModel->GetGroup("CorridorDoors"),
                                                ItemServices::SortOrder::ASC);
    ASSERT_FALSE(doors.empty());
    auto started = GameBinder().GetInstance<UnlockPopupModalStarted>();
    auto handle = Open(PopupPaths::Unlock, [&] { started->Dispatch(false, std::string(), nullptr, doors.front()->id); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalUnlockPopup>(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_unlockType, ModalUnlockPopup::UnlockType::NEW_GRADUATION_CAP);
    EXPECT_TRUE(view->graduatingCapElements[0].Get()->activeSelf());
    EXPECT_FALSE(view->BoxHolder.Get()->activeSelf());
    Press(handle, "Frame/BigTap");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

TEST_F(ShippedPopupTemplates, TheMysteryBoxRewardOpensItsBoxOnATapAndCollectsAndClosesOnTheNext) {
    engine::LogCapture log;
    // A box without rewards shows the neutral prize, as the shop's opener may hand it.
    auto handle = std::make_shared<AppModalHandle<std::shared_ptr<MysteryBoxData>>>(
        PopupPaths::MysteryBoxReward, std::make_shared<MysteryBoxData>());
    manager->Add(handle, true, true);
    for (int i = 0; i < 30; ++i) Frame();
    ExpectCleanLoad(log);
    auto* modal = handle->View();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->State(), AppModalView::States::Open);
    ExpectLinksInside(handle);
    auto* view = modal->GetComponent<ModalMysteryBoxRewardView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->firstSreen.Get()->activeSelf());
    EXPECT_FALSE(view->secondSreen.Get()->activeSelf());

    view->displayTap.Get()->onClick.Invoke();
    for (int i = 0; i < 30; ++i) Frame();  // the box's opening clip ends: the prize shows
    EXPECT_TRUE(view->secondSreen.Get()->activeSelf());
    for (int i = 0; i < 200; ++i) Frame();  // the buttons grow in
    EXPECT_TRUE(view->displayTap.Get()->interactable);
    EXPECT_EQ(view->fadeInItems.front().Get()->transform().localScale().x, 1);

    view->displayTap.Get()->onClick.Invoke();
    Settle();
    EXPECT_TRUE(!handle->View() || !handle->View()->IsOpen());
}

TEST_F(ShippedPopupTemplates, TheRateUsPopupStoresTheNeverShowToggleWhenClosed) {
    engine::LogCapture log;
    auto handle = Open(PopupPaths::RateUs, Dispatcher<RateUsModalStarted>());
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupRateUs>(handle);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->NeverShowToggle.Get(), nullptr);
    view->NeverShowToggle.Get()->SetIsOn(true);
    Press(handle, "Frame/Later");
    Settle();
    EXPECT_TRUE(Closed(handle));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RateUsManager::NeverShowKey, 0), 1);
}

TEST_F(ShippedPopupTemplates, TheSocialPromptOpensWithItsRewardsAndClosesFromItsCloseButton) {
    engine::LogCapture log;
    auto handle = Open(PopupPaths::Prompt, [&] { GameBinder().GetInstance<PromptModalStarted>()->Dispatch(true, false); },
                       IModalMaskType::NonMasked);
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupPrompt>(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->checkMarks.size(), 4u);
    EXPECT_TRUE(view->fbButton.Get()->activeInHierarchy());
    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

struct CountedButton final : BasicDialogButtonData {
    explicit CountedButton(int& presses) : BasicDialogButtonData("RETRY"), presses(&presses) {}
    void Dispatch() override { ++*presses; }
    int* presses;
};

TEST_F(ShippedPopupTemplates, TheGenericDialogShowsItsDataAndAButtonPressRunsItsActionAndCloses) {
    engine::LogCapture log;
    int presses = 0;
    GeneralDialogData data;
    data.title = "No connection";
    data.message = "The game server does not answer.";
    data.buttons = {std::make_shared<CountedButton>(presses), std::make_shared<BasicDialogButtonData>("LATER")};
    auto shown = kernel->GeneralDialog()->Show(data, true, false, false);
    auto handle = std::dynamic_pointer_cast<AppModalHandle<GeneralDialogData>>(shown);
    ASSERT_NE(handle, nullptr) << "the kernel's dialog service is not the real one";
    for (int i = 0; i < 30; ++i) Frame();
    ExpectCleanLoad(log);
    auto* view = handle->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->State(), AppModalView::States::Open);
    ExpectLinksInside(handle);
    auto* dialog = view->GetComponent<CanvasGeneralDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* title = view->transform().Find("Frame/Title/Text")->sceneObject().GetComponent<engine::Text>();
    EXPECT_EQ(title->text, "No connection");
    auto& layout = dialog->buttonsLayeout.Get()->transform();
    ASSERT_EQ(layout.childCount(), 2);
    auto* retry = layout.GetChild(0)->sceneObject().GetComponent<engine::Button>();
    ASSERT_NE(retry, nullptr);
    retry->onClick.Invoke();
    Settle();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(!handle->View() || !handle->View()->IsOpen());

    // Shown again, its close button closes it without running a button's action.
    auto again = std::dynamic_pointer_cast<AppModalHandle<GeneralDialogData>>(
        kernel->GeneralDialog()->Show(data, true, false, false));
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(again && again->View());
    again->View()->transform().Find("Frame/Close")->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    Settle();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(!again->View() || !again->View()->IsOpen());
}

}  // namespace
}  // namespace Zintar::testing
