// The shipped popup templates as the game opens them: the kernel with its
// popup manager and canvas starts up on the full binding tables, the game's
// component types are registered, and each template under content/resources
// is opened through the popup manager by its path with its started signal.
// Each must load without a refused setting or an unplaced link (so its view
// has every reference it needs), open and show, and close again from its
// close button through its out animation.
#include "ShippedPopupWorld.h"

namespace Zintar::testing {
namespace {

// Opens the shipped popups and works them through their own buttons, comparing the view's fields
// and the game's models before and after. The usual path is to capture the log, open by path with
// a started signal, check the load, the shown state and the links, then press a button, let the
// frames run and check that the handle is closed. A popup that another popup opens has no handle
// in the test, so it is looked up by name or among the engine's objects. Models fetched from the
// binder are the ones the popups work on, so coins, owned items and finished levels are set there
// before the step that needs them.
TEST_F(ShippedPopupTemplates, TheSettingsPopupOpensLinkedAndClosesFromItsCloseButton) {
    // The capture has to exist before the popup is opened, because the messages it is checked for
    // are written while the template loads.
    engine::LogCapture log;
    auto handle = Open(PopupPaths::Settings, [&] { GameBinder().GetInstance<SettingsPopupModalStarted>()->Dispatch(); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupSettings>(handle);
    ASSERT_NE(view, nullptr);
    // Links resolve to the instance's own objects, not the dormant template's.
    EXPECT_TRUE(view->fbButton.Get()->transform().IsChildOf(view->transform()));
    // The animator link has to lead to the Animator on the view's own object, not to one further
    // down the tree.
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
    // The button opens the credits by the game's own route, which leaves the test without a
    // handle, so the result is checked through the manager's modal name.
    Press(settings, "Frame/Credits");
    Settle();
    ExpectCleanLoad(log);
    EXPECT_EQ(manager->ModalName(), "CreditsPanel");
    // The credits stack on the settings, which stay open beneath.
    EXPECT_TRUE(settings->View() && settings->View()->IsOpen());

    // Opened a second time by path, now with a handle whose view can be inspected and closed.
    auto credits = Open(PopupPaths::Credits,
                        [&] { GameBinder().GetInstance<ModalCreditsAnimationIN>()->Dispatch(); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(credits));
    ExpectLinksInside(credits);
    auto* panel = ViewOf<ModalCreditsPanel>(credits);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->anim.Get(), panel->GetComponent<engine::Animator>());
    // The scrolling control sits on the viewport below the panel and not on the panel's own
    // object, so it is fetched from there.
    auto* scroll = Below(credits->View()->transform(), "Viewport");
    ASSERT_NE(scroll, nullptr);
    auto* control = scroll->GetComponent<ModalCreditsPanelControl>();
    ASSERT_NE(control, nullptr);
    // The moving text has to lie inside the viewport that holds its control.
    EXPECT_TRUE(control->ScrollableText.Get()->transform().IsChildOf(scroll->transform()));
    Press(credits, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(credits));
}

TEST_F(ShippedPopupTemplates, TheDailyRewardPopupOpensWithItsWeekOfTicketsAndCloses) {
    engine::LogCapture log;
    // Opened with the non-masked type, unlike the popups here that leave the mask argument out.
    auto handle = Open(PopupPaths::DailyReward,
                       [&] { GameBinder().GetInstance<DailyRewardModalStarted>()->Dispatch(); },
                       IModalMaskType::NonMasked);
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupDailyReward>(handle);
    ASSERT_NE(view, nullptr);
    // An assertion and not an expectation, so a grid of the wrong size ends the test before its
    // tickets are read.
    ASSERT_EQ(view->rewardGrid.size(), 7u);
    for (const auto& ticket : view->rewardGrid) {
        ASSERT_NE(ticket.Get(), nullptr);
        EXPECT_NE(ticket.Get()->PRICE.Get(), nullptr);
        // Each ticket's coin object has to lie below that same ticket; a link to a neighbour's
        // object would load without complaint but show the amount in the wrong place.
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
    // Sorted ascending, so the front entry is the first door of the corridor.
    const auto doors = items->GetSortedListItem(*group, ItemServices::SortOrder::ASC);
    // Taking the front of an empty list is undefined, so the test stops here if the group has no
    // doors.
    ASSERT_FALSE(doors.empty());
    const auto door = doors.front();
    auto handle = Open(PopupPaths::UnlockDoor, [&] {
        // The popup gets its subject through the signal: the door found above is what it is asked
        // to show.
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
    // The signal asked for no particular tab, and the shop then settles on the upgrades.
    EXPECT_EQ(shop->pressedTab, ShopTabs::UPGRADES);
    EXPECT_TRUE(shop->upgradesPressed.Get()->activeSelf());
    // No coins were added in this test, so the balance reads zero.
    EXPECT_EQ(shop->softCurrencyText.Get()->text, "0");

    Press(handle, "Frame/StoreTab");
    // Switching tabs is checked after three frames, without the longer settling used for closing.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(shop->pressedTab, ShopTabs::STORE);
    EXPECT_TRUE(shop->storePressed.Get()->activeSelf());
    // The old tab has to lose both its pressed look and its content; checking only the new tab
    // would miss two tabs shown at once.
    EXPECT_FALSE(shop->upgradesPressed.Get()->activeSelf());
    EXPECT_FALSE(shop->contentUpgrades.Get()->activeSelf());

    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

// The shipped catalogue's shop rows: one per listed group (the Invisibility
// upgrades and the starter pack on the upgrades tab, the corridor doors on the
// free-stuff tab; the costume groups are the character popup's), each made
// from the shipped row template with its links, and a coin upgrade that the
// balance covers is charged and granted from its buy button.
TEST_F(ShippedPopupTemplates, TheShopShowsARowPerListedGroupAndItsCoinUpgradeIsBoughtFromItsButton) {
    engine::LogCapture log;
    auto currency = GameBinder().GetInstance<CurrencyStateModel>();
    auto inventory = GameBinder().GetInstance<InventoryStateModel>();
    // 150 coins cover the first level at 100 and leave 50, which is less than the 250 asked for
    // the second, so one purchase is possible and the remainder is easy to check.
    ASSERT_TRUE(currency->IncreaseCurrency(Currency::SOFT, 150));
    auto handle = Open(PopupPaths::Shop, [&] {
        GameBinder().GetInstance<ShopModalStarted>()->Dispatch(ShopTabs::NONE, std::string());
    });
    ExpectCleanLoad(log);
    // These two messages are looked for by their text, so a group whose row could not be made is
    // reported as such and not only as a missing row further down.
    EXPECT_FALSE(log.Contains("prefabPath is not found")) << "a listed group names no row template";
    EXPECT_FALSE(log.Contains("not populated successful"));
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* shop = ViewOf<ModalPopupShop>(handle);
    ASSERT_NE(shop, nullptr);

    std::vector<std::string> groups;
    for (const auto& [group, row] : shop->allItems) groups.push_back(group);
    // The comparison is exact and in order: the groups are expected by name from A to Z, and a
    // group added to or removed from the shipped catalogue changes this list.
    EXPECT_EQ(groups, (std::vector<std::string>{"CorridorDoors", "InvisibilityUpgrades", "MysteryBox", "StarterPack",
                                                "StoreCoins", "StoreGems"}));
    struct Case {
        const char* group;
        const char* title;
        // The container the group's row has to lie in, which is how the test tells that a row
        // landed on the right tab.
        engine::SceneObject* content;
    };
    // The titles are the shipped display texts and differ from the group names, so this also shows
    // that the row was filled from its item.
    for (const auto& c : {Case{"InvisibilityUpgrades", "Invisibility", shop->contentUpgradesPowerups.Get()},
                          Case{"StarterPack", "Starter pack", shop->contentStore.Get()},
                          Case{"CorridorDoors", "All classes", shop->contentFreeStuff.Get()}}) {
        SCOPED_TRACE(c.group);
        auto* row = shop->Row(c.group);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->title.Get()->text, c.title);
        // Being below the container is enough; the row need not be its direct child.
        EXPECT_TRUE(row->transform().IsChildOf(c.content->transform()));
        EXPECT_NE(row->buyButton.Get(), nullptr);
    }
    auto& invisibility = *shop->Row("InvisibilityUpgrades");
    // The row's object carries the name of the item on offer, so the name tells which level the
    // row currently sells.
    EXPECT_EQ(invisibility.sceneObject().name(), "Invisibility_1");
    EXPECT_EQ(invisibility.priceLabel.Get()->text, "100");
    EXPECT_TRUE(invisibility.priceLabel.Get()->sceneObject().activeInHierarchy());
    ASSERT_EQ(invisibility.emptyUpgradeStars.size(), 5u);
    // Nothing has been bought yet, so all five stars are still empty.
    for (const auto& star : invisibility.emptyUpgradeStars) EXPECT_TRUE(star.Get()->activeSelf());
    // Checked first because the next step invokes the click handler directly, and a disabled
    // button should not count as one the player can press.
    ASSERT_TRUE(invisibility.buyButton.Get()->interactable);

    invisibility.buyButton.Get()->onClick.Invoke();
    Settle();
    // 150 less the price of 100.
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), 50);
    EXPECT_TRUE(inventory->HasItem("Invisibility_1"));
    // One press grants one level and not the whole group.
    EXPECT_FALSE(inventory->HasItem("Invisibility_2"));
    // The row moves on to the next level at its price, one full star shown.
    auto& next = *shop->Row("InvisibilityUpgrades");
    // The row was looked up again by its group after the purchase, so what follows does not depend
    // on the earlier reference still being the row on show.
    EXPECT_EQ(next.sceneObject().name(), "Invisibility_2");
    EXPECT_EQ(next.priceLabel.Get()->text, "250");
    // The star at index 0 stands for the level just bought and index 1 for the one now on offer,
    // so only the first may be full.
    EXPECT_TRUE(next.fullUpgradeStars[0].Get()->activeSelf());
    EXPECT_FALSE(next.fullUpgradeStars[1].Get()->activeSelf());

    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

// The event popups: each opens from its path, shows, and closes from its button.
TEST_F(ShippedPopupTemplates, EachEventPopupOpensAndClosesFromItsButton) {
    struct Case {
        const char* path;
        // Sends the started signal; it is kept as a function so that signals of different types
        // fit in one table.
        std::function<void()> started;
        // The button differs by template, being Ok, Close or Back, so its path is part of the
        // case.
        const char* closeButton;
    };
    // Eight templates share six signals: the two not-connected popups use one, and so do the
    // single and the plural current-event popups. Only the path tells those pairs apart.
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
        // A capture per case, so a bad template is reported under its own path and does not spoil
        // the cases after it.
        engine::LogCapture log;
        auto handle = Open(c.path, c.started);
        ExpectCleanLoad(log);
        // A failed assertion leaves the whole test, so the cases after this one are then not run;
        // the trace above names the popup concerned.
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
    // A braced list in a range loop needs one element type, so the three link lists of one type
    // are checked here and the four text lists in a loop of their own.
    for (const auto* goals : {&view->barArrows, &view->objectiveWonGfx, &view->prizeIcon})
        EXPECT_EQ(goals->size(), static_cast<std::size_t>(ModalPopupCurrentEvent::GoalSlots));
    // The won and not-won texts are separate lists, and each needs an entry for every goal slot.
    for (const auto* texts : {&view->pointsGoalTextNotWon, &view->pointsGoalTextWon, &view->prizeTextNotWon,
                              &view->prizeTextWon})
        EXPECT_EQ(texts->size(), static_cast<std::size_t>(ModalPopupCurrentEvent::GoalSlots));
    // The text and the reward image of a tier are matched by index, so both lists have the same
    // length.
    EXPECT_EQ(view->topPlaceTiersText.size(), static_cast<std::size_t>(ModalPopupCurrentEvent::RankTiers));
    EXPECT_EQ(view->tierRewardsImage.size(), static_cast<std::size_t>(ModalPopupCurrentEvent::RankTiers));
    EXPECT_NE(view->bannerImage.Get(), nullptr);

    // The leaderboard is opened while the current-event popup is still open; the test looks only
    // at its links and closes neither.
    auto board = Open(PopupPaths::EventLeaderboard, Dispatcher<EventLeaderboardPopupModalStarted>());
    auto* leaderboard = ViewOf<ModalPopupEventLeaderboard>(board);
    ASSERT_NE(leaderboard, nullptr);
    // The template row from which the board's entries are made, so a broken link in it would show
    // up in each of them.
    auto* row = leaderboard->rowTemplate.Get();
    ASSERT_NE(row, nullptr);
    auto* item = row->GetComponent<EventLeaderboardItem>();
    ASSERT_NE(item, nullptr);
    // The cast checks the actual type behind the link: it gives null both for a missing component
    // and for one of another kind.
    EXPECT_NE(dynamic_cast<engine::Text*>(item->score.Get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::Image*>(item->background.Get()), nullptr);
}

TEST_F(ShippedPopupTemplates, TheUnlockPopupOpensItsGiftBoxOnATapRevealsItAndClosesOnALaterTap) {
    engine::LogCapture log;
    auto started = GameBinder().GetInstance<UnlockPopupModalStarted>();
    // The second argument names what is unlocked, and that puts the popup in its powerup mode; the
    // cap test passes a door's id as the last argument instead.
    auto handle = Open(PopupPaths::Unlock,
                       [&] { started->Dispatch(false, std::string("Powerup"), nullptr, std::string()); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalUnlockPopup>(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->unlockType_, ModalUnlockPopup::UnlockType::POWERUP_UNLOCK);
    EXPECT_TRUE(view->BoxHolder.Get()->activeSelf());
    // The description stays hidden until the box has been opened, so the reveal can be told from
    // the opening state.
    EXPECT_FALSE(view->descTitle.Get()->sceneObject().activeSelf());

    // The tap has to come after the delay: forty frames exceed 0.6 s as long as a frame lasts more
    // than 15 ms.
    for (int i = 0; i < 40; ++i) Frame();  // past the first 0.6 s
    Press(handle, "Frame/BigTap");
    Settle();  // the box's opening clip ends in the reveal
    // The large tap area is switched off once it has been used, so the closing tap has to go to
    // another button.
    EXPECT_FALSE(view->bigTap.Get()->activeSelf());
    EXPECT_TRUE(view->descTitle.Get()->sceneObject().activeSelf());

    // The second wait is counted from the opening tap, so the frames run while settling count
    // towards it too.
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
    // The front door's id is used in the next step, so the list must not be empty.
    ASSERT_FALSE(doors.empty());
    auto started = GameBinder().GetInstance<UnlockPopupModalStarted>();
    // Handing over a door's id, with no powerup named, is what selects the cap mode in the same
    // popup.
    auto handle = Open(PopupPaths::Unlock, [&] { started->Dispatch(false, std::string(), nullptr, doors.front()->id); });
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalUnlockPopup>(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->unlockType_, ModalUnlockPopup::UnlockType::NEW_GRADUATION_CAP);
    // The cap's elements and the gift box exclude each other: one is shown and the other hidden.
    EXPECT_TRUE(view->graduatingCapElements[0].Get()->activeSelf());
    EXPECT_FALSE(view->BoxHolder.Get()->activeSelf());
    // No wait and no reveal here: the first tap on the same area that opens the box in the other
    // mode already closes the popup.
    Press(handle, "Frame/BigTap");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

TEST_F(ShippedPopupTemplates, TheMysteryBoxRewardOpensItsBoxOnATapAndCollectsAndClosesOnTheNext) {
    engine::LogCapture log;
    // A box without rewards shows the neutral prize, as the shop's opener may hand it.
    auto handle = std::make_shared<AppModalHandle<std::shared_ptr<MysteryBoxData>>>(
        PopupPaths::MysteryBoxReward, std::make_shared<MysteryBoxData>());
    // The handle carries the box data as its argument and goes to the manager directly, without a
    // started signal.
    manager->Add(handle, true, true);
    // Thirty frames are allowed for the opening; the state is checked afterwards to make sure it
    // has finished.
    for (int i = 0; i < 30; ++i) Frame();
    ExpectCleanLoad(log);
    auto* modal = handle->View();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->State(), AppModalView::States::Open);
    ExpectLinksInside(handle);
    auto* view = modal->GetComponent<ModalMysteryBoxRewardView>();
    ASSERT_NE(view, nullptr);
    // The popup has two screens: the closed box comes first, and the prize takes over after the
    // tap.
    EXPECT_TRUE(view->firstSreen.Get()->activeSelf());
    EXPECT_FALSE(view->secondSreen.Get()->activeSelf());

    // The same button serves both taps: the first opens the box, the second collects and closes.
    view->displayTap.Get()->onClick.Invoke();
    for (int i = 0; i < 30; ++i) Frame();  // the box's opening clip ends: the prize shows
    EXPECT_TRUE(view->secondSreen.Get()->activeSelf());
    for (int i = 0; i < 200; ++i) Frame();  // the buttons grow in
    // The second tap needs the button to accept input, so this is checked once the growing has had
    // its 200 frames.
    EXPECT_TRUE(view->displayTap.Get()->interactable);
    // Full scale on the first item shows that the animation has ended and not merely begun.
    EXPECT_EQ(view->fadeInItems.front().Get()->transform().localScale().x, 1);

    view->displayTap.Get()->onClick.Invoke();
    Settle();
    // A closed popup may have lost its view or still hold one that is no longer open; both count
    // as closed.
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
    // Set before leaving, because the choice is read when the popup closes and not when the toggle
    // changes.
    view->NeverShowToggle.Get()->SetIsOn(true);
    Press(handle, "Frame/Later");
    Settle();
    EXPECT_TRUE(Closed(handle));
    // The default of 0 means that a key never written fails the check just like a toggle stored as
    // off.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RateUsManager::NeverShowKey, 0), 1);
}

TEST_F(ShippedPopupTemplates, TheSocialPromptOpensWithItsRewardsAndClosesFromItsCloseButton) {
    engine::LogCapture log;
    // The two flags decide what the prompt offers; with true and false the button checked below is
    // on show.
    auto handle = Open(PopupPaths::Prompt, [&] { GameBinder().GetInstance<PromptModalStarted>()->Dispatch(true, false); },
                       IModalMaskType::NonMasked);
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalPopupPrompt>(handle);
    ASSERT_NE(view, nullptr);
    // The marks are counted because a list that is too short would still have valid links.
    EXPECT_EQ(view->checkMarks.size(), 4u);
    EXPECT_TRUE(view->fbButton.Get()->activeInHierarchy());
    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

// The select-hero popup: a hero's button selects that hero and closes the
// popup through its out animation.
TEST_F(ShippedPopupTemplates, TheSelectHeroPopupSelectsTheChosenHeroAndCloses) {
    engine::LogCapture log;
    // A different hero is selected first, so finding VOSSA at the end can only come from the press
    // and not from what was selected before.
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::DUSKO;
    auto handle = Open(PopupPaths::SelectHero, Dispatcher<ModalSelectHeroPopupStarted>());
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    ASSERT_NE(ViewOf<ModalSelectHeroPopup>(handle), nullptr);
    // The hero's button is also the way out: no separate close button is pressed.
    Press(handle, "Frame/Vossa");
    Settle();
    EXPECT_TRUE(Closed(handle));
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::VOSSA);
}

// The inbox opens on its messages tab, switches to its prizes tab and closes;
// the read-message popup opens and closes from its button.
TEST_F(ShippedPopupTemplates, TheInboxSwitchesItsTabsAndClosesAndTheReadMessagePopupCloses) {
    engine::LogCapture log;
    auto handle = Open(PopupPaths::Message, Dispatcher<MessagesPopupModalStarted>());
    ExpectCleanLoad(log);
    // Looked for by text in addition to the general check, so that links missing from the inbox
    // fail with a message of their own.
    EXPECT_FALSE(log.Contains("no object at")) << "a link of the inbox finds nothing";
    EXPECT_FALSE(log.Contains("has no component for"));
    ASSERT_TRUE(Shown(handle));
    auto* inbox = ViewOf<ModalPopupMessage>(handle);
    ASSERT_NE(inbox, nullptr);
    ASSERT_NE(inbox->messagesListView.Get(), nullptr);
    // The template for a message row belongs to this inbox, two links away from the view: through
    // the list and then through its row template.
    EXPECT_TRUE(inbox->messagesListView.Get()->askRowTemplate.Get()->transform().IsChildOf(inbox->transform()));
    // The starting state is fixed first, so the changes after each tab press mean something.
    EXPECT_TRUE(inbox->contentMessage.Get()->activeSelf());
    EXPECT_FALSE(inbox->contentPrizes.Get()->activeSelf());
    Press(handle, "Frame/PrizesTab/Enabled");
    // One frame is enough, since changing tabs only switches objects on and off.
    Frame();
    EXPECT_TRUE(inbox->contentPrizes.Get()->activeSelf());
    EXPECT_FALSE(inbox->contentMessage.Get()->activeSelf());
    // The two objects of a tab are named from the button's side: the disabled one is shown while
    // the tab is open and cannot be chosen again.
    EXPECT_TRUE(inbox->tabPrizesDisabled.Get()->activeSelf()) << "the open tab shows its own look";
    // Going back shows that the switch works both ways and that the first tab's button became
    // pressable again.
    Press(handle, "Frame/MessagesTab/Enabled");
    Frame();
    EXPECT_TRUE(inbox->contentMessage.Get()->activeSelf());

    // Opened in two explicit steps on top of the inbox: the frame is requested from the manager
    // first, and the signal that starts the popup follows.
    auto read = PopupFrame::Open(manager.get(), PopupPaths::ReadMessage, IModalMaskType::Masked, true, true);
    GameBinder().GetInstance<ReadMessagePopupModalStarted>()->Dispatch();
    Settle();
    // The capture has been running since the inbox opened, so this covers the loading of both
    // popups.
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(read));
    Press(read, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(read));
    EXPECT_TRUE(Shown(handle)) << "the inbox stays open beneath";
    // The inbox can be closed only after the popup above it has gone, so the order of these two
    // closings matters.
    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

// The yearbook on the shipped characters: a row per student in the order they
// unlock, laid out left to right, the first one shown large with its locked
// name until its level's pin walk is done; the teachers' tab lists the teacher.
TEST_F(ShippedPopupTemplates, TheYearbookListsTheStudentsInUnlockOrderAndShowsTheFirstAndTheTeacher) {
    engine::LogCapture log;
    auto handle = Open(PopupPaths::YearBook, Dispatcher<ModalYearBookStarted>());
    // The list is filled and laid out over some frames, so the rows are examined only after
    // settling.
    Settle();
    ExpectCleanLoad(log);
    ASSERT_TRUE(Shown(handle));
    ExpectLinksInside(handle);
    auto* view = ViewOf<ModalAllCharactersPopUp>(handle);
    ASSERT_NE(view, nullptr);
    // The container itself stays the same when the tab changes and only its rows are replaced, so
    // this reference is used again for the teachers.
    auto& list = view->listOfItemsObj.Get()->transform();
    ASSERT_EQ(list.childCount(), 6) << "a row per visible student";
    // Starts far to the left of any row, so the first comparison passes and each later row is
    // measured against the one before.
    float left = -1e9f;
    for (int i = 0; i < list.childCount(); ++i) {
        auto& row = *list.GetChild(i);
        EXPECT_EQ(row.childCount(), 1) << "row " << i << " holds its entry";
        // A wrong count is reported but must not lead to reading a child that is not there, so the
        // loop goes on with the next row.
        if (row.childCount() != 1) continue;
        EXPECT_NE(row.GetChild(0)->sceneObject().GetComponent<AllCharactersProperty>(), nullptr);
        EXPECT_GT(row.position().x, left) << "row " << i << " stands right of the one before";
        left = row.position().x;
    }
    // Before any level is done the large entry hides who the student is, and both the name and the
    // description are placeholders.
    EXPECT_EQ(view->titleContainer.Get()->text, "A new student");
    EXPECT_EQ(view->desriptionContainer.Get()->text, "Win more levels to meet this student.");

    // Marks level index 0 as finished in the model; the open popup is not expected to change until
    // its tab is pressed.
    GameBinder().GetInstance<MapStateModel>()->AddLevelWithFinishedPinAnimation(0);
    // Pressing the tab that is already open refreshes the entry, which is how the new state
    // reaches the title.
    Press(handle, "Frame/Students");
    Settle();
    EXPECT_EQ(view->titleContainer.Get()->text, "Calm Cora") << "the first student unlocks after level index 0";
    EXPECT_FALSE(view->patronButton.Get()->interactable);
    Press(handle, "Frame/Teachers");
    Settle();
    // Six student rows give way to a single one, so the old rows have to be gone and not merely
    // covered.
    EXPECT_EQ(list.childCount(), 1);
    EXPECT_EQ(view->titleContainer.Get()->text, "The Teacher");
    EXPECT_TRUE(view->watcherTitleDisable.Get()->activeSelf());

    Press(handle, "Frame/Close");
    Settle();
    EXPECT_TRUE(Closed(handle));
}

// The shop's mystery box: its row shows the prizes button, which lists the
// box's prizes by rarity (coins rare, gems special, the two collectibles
// common); the box bought for coins opens on top of the shop, and its prizes
// button lists the same schedule.
TEST_F(ShippedPopupTemplates, TheShopsMysteryBoxListsItsPrizesAndOpensForCoinsWhosePrizesButtonListsThemToo) {
    engine::LogCapture log;
    auto currency = GameBinder().GetInstance<CurrencyStateModel>();
    // The amount is the reference for the purchase below, where any smaller balance counts as
    // paid.
    ASSERT_TRUE(currency->IncreaseCurrency(Currency::SOFT, 200));
    auto shop = Open(PopupPaths::Shop, [&] {
        GameBinder().GetInstance<ShopModalStarted>()->Dispatch(ShopTabs::NONE, std::string());
    });
    auto* view = ViewOf<ModalPopupShop>(shop);
    ASSERT_NE(view, nullptr);
    auto* box = view->Row("MysteryBox");
    ASSERT_NE(box, nullptr) << "the upgrades tab sells the mystery box";
    // The pointer is tested first, so a row without the button fails here instead of being read.
    ASSERT_TRUE(box->showPrizesButton.Get() && box->showPrizesButton.Get()->sceneObject().activeSelf());

    // Popups opened by a button give the test no handle, so the list is searched for among the
    // active objects; null means that none is open.
    auto prizeList = [&]() -> ModalMysteryBoxPrizeListView* {
        for (auto* o : engine::Engine::Instance().Objects())
            if (o->activeInHierarchy())
                if (auto* list = o->GetComponent<ModalMysteryBoxPrizeListView>()) return list;
        return nullptr;
    };
    // Used for both ways into the list. An assertion inside a lambda leaves only the lambda, so
    // the test itself carries on after a failure here.
    auto expectPrizes = [&](ModalMysteryBoxPrizeListView& list) {
        EXPECT_EQ(list.MysteryBoxConfigID, "MysteryBoxNormal");
        EXPECT_EQ(list.listOfRareItems, std::vector<std::string>{"CoinsPack"});
        EXPECT_EQ(list.listOfSpecialItems, std::vector<std::string>{"HARD"});
        EXPECT_EQ(list.listOfCommonItems, (std::vector<std::string>{"GoldStar", "Sticker"}));
        // Each rarity has a panel with the same structure, and the path leads to its first item.
        auto* rare = list.rarePanel.Get()->transform().Find("ScrollView/ViewPort/ListOfItems/item");
        ASSERT_NE(rare, nullptr);
        EXPECT_EQ(rare->sceneObject().GetComponent<MysteryRareItem>()->amountText.Get()->text, "x500");
        auto* special = list.specialPanel.Get()->transform().Find("ScrollView/ViewPort/ListOfItems/item");
        EXPECT_EQ(special->sceneObject().GetComponent<MysterySpecialItem>()->amountText.Get()->text, "50");
        auto& commons = *list.commonPanel.Get()->transform().Find("ScrollView/ViewPort/ListOfItems");
        // The count is asserted before the children are read by index; their order follows that of
        // the common items above.
        ASSERT_EQ(commons.childCount(), 2);
        EXPECT_EQ(commons.GetChild(0)->sceneObject().GetComponent<MysteryCommonItem>()->iconImage.Get()->sprite->name(),
                  "StarOn");
        EXPECT_EQ(commons.GetChild(1)->sceneObject().GetComponent<MysteryCommonItem>()->iconImage.Get()->sprite->name(),
                  "StarOff")
            << "the sticker has no icon of its own: the fallback";
        EXPECT_EQ(list.jackPotPrize.Get()->text, "What can be inside?") << "no jackpot in the schedule";
    };

    box->showPrizesButton.Get()->onClick.Invoke();
    Settle();
    ExpectCleanLoad(log);
    auto* list = prizeList();
    ASSERT_NE(list, nullptr) << "the prizes button opens the prize list";
    expectPrizes(*list);
    list->transform().Find("Frame/Close")->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    Settle();
    // The search returns only active objects, so null shows that the list has gone and not just
    // that it lies behind the shop.
    EXPECT_EQ(prizeList(), nullptr) << "its close button closes it";
    EXPECT_TRUE(Shown(shop)) << "the shop is current again";

    // The row is fetched again and not kept from before, since the shop became current again in
    // between.
    box = view->Row("MysteryBox");
    box->buyButton.Get()->onClick.Invoke();
    Settle();
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT) < 200, true) << "the box is paid in coins";
    ModalMysteryBoxRewardView* reward = nullptr;
    // The search keeps the last active match, which is enough because one box was bought.
    for (auto* o : engine::Engine::Instance().Objects())
        if (o->activeInHierarchy())
            if (auto* r = o->GetComponent<ModalMysteryBoxRewardView>()) reward = r;
    ASSERT_NE(reward, nullptr) << "the bought box opens over the shop";
    reward->displayTap.Get()->onClick.Invoke();  // the box opens: its prize and buttons show
    // The same 230 frames as in the mystery box test, 30 for the opening and 200 for the buttons,
    // so the prizes button has finished appearing when it is pressed.
    for (int i = 0; i < 230; ++i) Frame();
    reward->transform().Find("Frame/Second/PRIZES_BTN(ORANGE)")->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    Settle();
    list = prizeList();
    ASSERT_NE(list, nullptr) << "the box's prizes button opens the prize list";
    // The same checks as from the shop's row, so both ways in have to show the same schedule.
    expectPrizes(*list);
}

// A dialog button whose action only counts, so a test can tell a press that ran the action from
// one that just closed the dialog.
struct CountedButton final : BasicDialogButtonData {
    // In the initializer the name outside the brackets is the member and the one inside is the
    // parameter, so the member gets the address of the caller's counter.
    explicit CountedButton(int& presses) : BasicDialogButtonData("RETRY"), presses(&presses) {}
    void Dispatch() override { ++*presses; }
    // Borrowed from the test, so the counter has to outlive the dialog data that holds this
    // button.
    int* presses;
};

TEST_F(ShippedPopupTemplates, TheGenericDialogShowsItsDataAndAButtonPressRunsItsActionAndCloses) {
    engine::LogCapture log;
    int presses = 0;
    GeneralDialogData data;
    data.title = "No connection";
    data.message = "The game server does not answer.";
    // Only the first button counts; the second is plain and makes the number of buttons in the
    // layout worth checking.
    data.buttons = {std::make_shared<CountedButton>(presses), std::make_shared<BasicDialogButtonData>("LATER")};
    auto shown = kernel->GeneralDialog()->Show(data, true, false, false);
    // The service returns a general handle, and the cast gives access to the view; it yields null
    // if the service made another kind.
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
    // One child per entry in the data, in the same order, so child 0 is the counting button.
    ASSERT_EQ(layout.childCount(), 2);
    auto* retry = layout.GetChild(0)->sceneObject().GetComponent<engine::Button>();
    ASSERT_NE(retry, nullptr);
    retry->onClick.Invoke();
    Settle();
    // Exactly one: the action ran, and closing did not run it again.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(!handle->View() || !handle->View()->IsOpen());

    // Shown again, its close button closes it without running a button's action.
    auto again = std::dynamic_pointer_cast<AppModalHandle<GeneralDialogData>>(
        kernel->GeneralDialog()->Show(data, true, false, false));
    // The second dialog uses the same data and so the same counting button; the counter stands at
    // 1 from the first press.
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(again && again->View());
    again->View()->transform().Find("Frame/Close")->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    Settle();
    // Still 1, so the close button closed the dialog without touching the action.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(!again->View() || !again->View()->IsOpen());
}

}  // namespace
}  // namespace Zintar::testing
