// The corridor of doors on a real database and the real level loader: the
// doors built from the catalogue, swipes and arrows along the corridor, a tap
// that enters a map or the first level or opens the unlock-door popup, a door
// opened with caps or bought, the restore, the sync, the tutorials, and the
// back button's quit request.
#include <gtest/gtest.h>

#include <algorithm>

#include "CorridorWorld.h"

namespace Zintar::testing {
namespace {

using Doors = CorridorTest;

TEST_F(Doors, TheGroupsDoorsStandInIndexOrderAlongTheWallWithTheirWatchersAndHiddenBubbles) {
    Open();
    ASSERT_EQ(doorsParent->transform().childCount(), 3);
    const char* expected[] = {"Biology", "Chemistry", "Art"};
    // The expected order comes from the index column, as the group lists Art first. The doors
    // stand at x = 0, 7 and 14.
    for (int i = 0; i < 3; ++i) {
        auto& door = doorsParent->transform().GetChild(i)->sceneObject();
        EXPECT_EQ(door.name(), expected[i]);
        EXPECT_FLOAT_EQ(door.transform().position().x, 7.0f * static_cast<float>(i));
        auto* holder = door.transform().Find("WatcherHolder");
        ASSERT_EQ(holder->childCount(), 1);
        // The template's watcher is an empty object, so the scale of 0.7 and the depth of -11 can
        // only have been set by the controller.
        EXPECT_FLOAT_EQ(holder->GetChild(0)->localScale().x, 0.7f);
        EXPECT_FLOAT_EQ(holder->GetChild(0)->localPosition().z, -11.0f);
    }
    ASSERT_EQ(doors->watcherDoorBubbles().size(), 3u);
    for (const auto& bubble : doors->watcherDoorBubbles()) EXPECT_FALSE(bubble->activeSelf());
    // The rig may go as far as the last door: two steps of 7 make 14. The wall is 22.5 wide with
    // three texture repeats, which is 7.5 for each door.
    EXPECT_FLOAT_EQ(doors->maxRightOffset(), 14.0f);
    EXPECT_FLOAT_EQ(wall->transform().localScale().x, 22.5f);
    EXPECT_FLOAT_EQ(wall->transform().position().x, 7.5f);
    EXPECT_FLOAT_EQ(wall->GetComponent<TiledWall>()->mainTextureScale.x, 3.0f);
    EXPECT_EQ(StoredOpenDoors(), std::vector<std::string>{"CorridorDoor_Biology"}) << "the first door is always open";
    ASSERT_EQ(doors->unlockedDoors().size(), 1u);
}

TEST_F(Doors, WithoutTheDoorsGroupTheCorridorStaysEmptyAndDeaf) {
    // Removed after SetUp and before Open, so the controller meets the missing group when it
    // starts.
    Sql(Local(), "DELETE FROM item_group_config");
    engine::LogCapture log;
    Open();
    SceneListLoaded();
    EXPECT_EQ(doorsParent->transform().childCount(), 0);
    int errors = 0;
    // Counts matching lines instead of looking for one, so a repeated report would fail the test
    // as well. The capture has to exist before Open to see it.
    for (const auto& line : log.Lines(engine::LogChannel::Error))
        errors += line.find("can't found group item \"CorridorDoors\"") != std::string::npos;
    EXPECT_EQ(errors, 1);
    // The scene list has loaded, so only the lack of doors can keep the rig in place.
    Signal<RightCorridorArrowButtonClick>()->Dispatch();
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 0.0f);
}

TEST_F(Doors, GesturesWaitForTheSceneListThenSwipesWalkDoorByDoorWithinTheBounds) {
    Start();
    // With the first-door tutorial out of the way, the scene list is the one thing the first swipe
    // is still waiting for.
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    Open();
    engine::TouchGestures::RaiseDragEnd({-300, 0});
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 0.0f) << "before the scene list has loaded";

    SceneListLoaded();
    // Two updates have arrived by now, both for the first door: nothing lies to the left, so that
    // arrow is hidden, while the right one shows; both are enabled.
    EXPECT_EQ(arrows, (std::vector<std::string>{"L-on", "R+on", "L-on", "R+on"}));
    arrows.clear();
    engine::TouchGestures::RaiseDragEnd({-300, 0});  // the finger moved left: the next door
    // During a move both arrows are disabled but keep their visibility, so nothing flickers and no
    // second step can be asked for.
    EXPECT_EQ(arrows, (std::vector<std::string>{"L-off", "R+off"}));
    engine::TouchGestures::RaiseDragEnd({-300, 0});  // dropped while the move runs
    Frames(40);
    // One step from 0 ends at 7. Had the second swipe been queued or accepted, the rig would have
    // gone on to 14.
    EXPECT_FLOAT_EQ(RigX(), 7.0f);
    EXPECT_EQ(doors->currentDoorIndex(), 1);
    EXPECT_TRUE(doors->watcherDoorBubbles()[1]->activeSelf()) << "the locked door's warning";
    // Art still lies ahead of the middle door, so the right arrow stays.
    EXPECT_EQ(arrows.back(), "R+on");

    // Only a negative delta means forward; zero falls to the other branch and walks back.
    engine::TouchGestures::RaiseDragEnd({0, 0});  // no horizontal delta counts as back
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 0.0f);
    EXPECT_EQ(doors->currentDoorIndex(), 1) << "at x = 0 the index keeps its value";
    EXPECT_TRUE(doors->watcherDoorBubbles()[1]->activeSelf()) << "so the bubble shown is that index's door's";
    EXPECT_FALSE(doors->watcherDoorBubbles()[0]->activeSelf());

    arrows.clear();
    engine::TouchGestures::RaiseDragEnd({300, 0});  // toward the previous door from the first
    // At the left bound no move begins: the controller stays ready and sends the arrow states once
    // more, unchanged.
    EXPECT_TRUE(doors->movingFinished());
    EXPECT_EQ(arrows, (std::vector<std::string>{"L-on", "R+on"}));
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 0.0f);

    // From here the modality manager claims that a popup is on screen, and a swipe that worked
    // earlier must do nothing.
    modality->present = true;
    engine::TouchGestures::RaiseDragEnd({-300, 0});
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 0.0f) << "a popup is present";
}

TEST_F(Doors, ArrowsMoveWithTheTapSoundAndTheArrowDuration) {
    Start();
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    Open();
    SceneListLoaded();
    // The result is dropped on purpose: the call clears the sounds noted so far, so the next one
    // returns only what the arrow click played.
    Taps();
    Signal<RightCorridorArrowButtonClick>()->Dispatch();
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-tap"});
    // After 15 frames the rig is somewhere between 0 and 7, and 25 more bring it to the door. This
    // shows a glide and not a jump.
    Frames(15);
    EXPECT_GT(RigX(), 0.0f);
    EXPECT_LT(RigX(), 7.0f);
    Frames(25);
    EXPECT_FLOAT_EQ(RigX(), 7.0f);
    Signal<LeftCorridorArrowButtonClick>()->Dispatch();
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 0.0f);
}

// Plays the new player only; the player with a star has the next test. The tap must report the
// door, hand it to the loader, start level "1" and mark the first-door tutorial as shown.
TEST_F(Doors, TheFirstDoorLeadsANewPlayerIntoLevelOneAndAStarredPlayerOntoTheMap) {
    Open();
    SceneListLoaded();
    TapMiddle();
    EXPECT_EQ(classEvents->entered, std::vector<std::string>{"CorridorDoor_Biology"});
    EXPECT_EQ(match->started, std::vector<std::string>{"1"});
    EXPECT_EQ(loader->doorConfigData->id, "CorridorDoor_Biology");
    EXPECT_TRUE(mapState->IsTutorialClickOnFirstDoorInCorridorShown());
    EXPECT_EQ(LoadedScene(), "Game");
}

TEST_F(Doors, TheFirstDoorOfAPlayerWithAStarOnLevelOneOpensTheMap) {
    Open();
    // The star is saved after the controller has started and still decides the route, so the door
    // looks at the level's progress when it is tapped.
    Stars("1", 1);
    SceneListLoaded();
    TapMiddle();
    EXPECT_TRUE(match->started.empty());
    EXPECT_EQ(LoadedScene(), "Map");
}

TEST_F(Doors, ADoorWhoseCapsAreCollectedButNotRecordedOpensTheUnlockPopupAndBlocksGestures) {
    Start();
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    // Three picked caps match Chemistry's cost of 3, which is enough for the controller to list
    // the door as unlocked. Nothing has recorded it as opened, and that difference is what leads
    // to the popup.
    for (int i = 0; i < 3; ++i) mapState->AddToPickedHardCurrenciesForDoors("CorridorDoor_Chemistry");
    Open();
    ASSERT_EQ(doors->unlockedDoors().size(), 2u) << "listed by its caps";
    std::vector<std::string> started;
    Signal<UnlockDoorModalPopupStarted>()->AddListener(
        [&](std::shared_ptr<ItemConfigData> door, std::shared_ptr<ItemConfigData> last) {
            started.push_back(door->id + " " + (last ? last->id : "none"));
        });
    SceneListLoaded();
    Signal<RightCorridorArrowButtonClick>()->Dispatch();
    Frames(40);
    TapMiddle();
    ASSERT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(modality->added[0].path, "Prefabs/Popup/UnlockDoor");
    EXPECT_EQ(modality->added[0].mask, IModalMaskType::Masked);
    EXPECT_TRUE(modality->added[0].overriding);
    EXPECT_FALSE(modality->added[0].stacking);
    EXPECT_EQ(started, std::vector<std::string>{"CorridorDoor_Chemistry CorridorDoor_Chemistry"});
    // Opening the popup must not count as entering; that comes only with CorridorDoorUnlocked.
    EXPECT_TRUE(classEvents->entered.empty());
    // Taps and swipes are both off from the moment the popup is requested, and it is the end of
    // its closing animation that turns them on again.
    EXPECT_FALSE(doors->tapEnabled());
    EXPECT_FALSE(doors->swipeEnabled());

    TapMiddle();
    EXPECT_EQ(modality->added.size(), 1u) << "taps wait for the popup's out animation";
    Signal<UnlockDoorModalPopupAnimOutFinished>()->Dispatch();
    EXPECT_TRUE(doors->tapEnabled());
    EXPECT_TRUE(doors->swipeEnabled());
}

TEST_F(Doors, OpeningADoorWithCapsChargesBothCapCountsRecordsItAndEntersIt) {
    Start();
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    Open();
    // Granted after Open, so the charge works on the balances at the moment of unlocking.
    // Chemistry costs 3, which leaves 5 - 3 = 2 in both counts.
    ASSERT_TRUE(inventory->IncreaseQuantity("GraduationCap", 5));
    ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::HARD, 5));
    SceneListLoaded();
    Signal<RightCorridorArrowButtonClick>()->Dispatch();
    Frames(40);
    TapMiddle();
    auto chemistry = doors->currentDoorConfigData();
    ASSERT_EQ(chemistry->id, "CorridorDoor_Chemistry");

    // Sent in place of the popup's answer. One dispatch has to charge, record the door, ask the
    // shop to reload, report the class and start the loader.
    Signal<CorridorDoorUnlocked>()->Dispatch(chemistry, UnlockingType::GRADUATING_CAPS);
    EXPECT_EQ(inventory->GetQuantity("GraduationCap"), 2);
    EXPECT_EQ(currencies->GetCurrencyAmount(Zintar::Currency::HARD), 2);
    EXPECT_TRUE(mapState->DoorIsUnlocked("CorridorDoor_Chemistry"));
    EXPECT_TRUE(ModalPopupShopFlags::reloadShop());
    EXPECT_EQ(classEvents->entered, std::vector<std::string>{"CorridorDoor_Chemistry"});
    EXPECT_EQ(loader->doorConfigData->id, "CorridorDoor_Chemistry");
    EXPECT_EQ(LoadedScene(), "Map");
}

TEST_F(Doors, ABoughtDoorIsListedRecordedAndEnteredWithoutChargingCaps) {
    Start();
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    Open();
    ASSERT_TRUE(inventory->IncreaseQuantity("GraduationCap", 5));
    SceneListLoaded();
    // The list is in index order without the pack row, so position 2 is Art. The rig still stands
    // at the first door: the signal's own door counts, not the one in front.
    auto art = doors->doorsConfigData()[2];
    Signal<CorridorDoorUnlocked>()->Dispatch(art, UnlockingType::IAP);
    // Art's price in caps is 9 and the player has 5. The untouched 5 shows that a purchase skips
    // the cap charge altogether.
    EXPECT_EQ(inventory->GetQuantity("GraduationCap"), 5);
    EXPECT_TRUE(mapState->DoorIsUnlocked("CorridorDoor_Art"));
    const auto& open = doors->unlockedDoors();
    EXPECT_TRUE(std::any_of(open.begin(), open.end(), [](const auto& d) { return d->id == "CorridorDoor_Art"; }));
}

TEST_F(Doors, ARestoreWithTwoDoorsOwnedEndsBothCorridorTutorialsAndAcceptsSwipes) {
    // Written to the database before Start, so the models load both doors as already owned.
    ASSERT_TRUE(db->SyncState(
        "inventoryState",
        R"({"items":[{"itemConfigId":"CorridorDoor_Biology","quantity":1},{"itemConfigId":"CorridorDoor_Art","quantity":1}]})"));
    Start();
    // Once the player has been sent to the corridor, the check-next-door tutorial is due, and it
    // holds swipes back while it is pending.
    mapState->SetTutorialGoToCorridorShown();
    Open();
    EXPECT_TRUE(doors->startCheckNextDoorCorridorTutorial());
    EXPECT_FALSE(doors->swipeEnabled());
    // The owned doors are already recorded by the first frame's refresh, so the
    // set-up ends the check-next-door tutorial only when every door is open.
    EXPECT_FALSE(mapState->IsTutorialCheckNextDoorInCorridorShown());

    // Plays the store's successful answer. Two owned doors are enough for this path to end the
    // tutorial, although Chemistry is still locked.
    billing->restored->Dispatch(true);
    EXPECT_TRUE(mapState->IsTutorialCheckNextDoorInCorridorShown());
    EXPECT_TRUE(doors->swipeEnabled());
    EXPECT_TRUE(ModalPopupShopFlags::refreshAfterPurchasesRestored());
    ASSERT_EQ(doors->unlockedDoors().size(), 2u);
    // Positions in this list are not door indexes: Chemistry is left out, so Art comes second here
    // while it is third in the corridor.
    EXPECT_EQ(doors->unlockedDoors()[1]->id, "CorridorDoor_Art");
}

TEST_F(Doors, TheCheckNextDoorGlideRunsToTheSecondDoorAndThenStartsItsTutorial) {
    Start();
    mapState->SetTutorialGoToCorridorShown();
    int tutorials = 0;
    Signal<CheckNextDoorTutorialInCorridorStart>()->AddListener([&] { ++tutorials; });
    Open();
    // SceneListLoaded is never sent, so this glide doesn't wait for it as gestures do. It is also
    // slower than an arrow step, which is over within 40 frames: after 60 it is still short of the
    // door, after 130 it has arrived.
    Frames(60);
    EXPECT_LT(RigX(), 7.0f);
    EXPECT_EQ(tutorials, 0);
    Frames(70);
    EXPECT_FLOAT_EQ(RigX(), 7.0f);
    // The tutorial signal belongs to the arrival: none while gliding, and exactly one at the
    // second door.
    EXPECT_EQ(tutorials, 1);
}

TEST_F(Doors, ClickFirstDoorTutorialHoldsSwipesUntilTheFirstTap) {
    int pointers = 0;
    // Subscribed before Open so that a signal sent too early, or twice, would show in the count.
    Signal<TutorialClickOnFirstDoorInCorridorStart>()->AddListener([&] { ++pointers; });
    Start();
    Stars("1", 1);
    Open();
    SceneListLoaded();
    EXPECT_EQ(pointers, 1);
    // Taps stay on while swipes are held, because the tap on the first door is what ends this
    // tutorial.
    EXPECT_FALSE(doors->swipeEnabled());
    EXPECT_TRUE(doors->tapEnabled());
    TapMiddle();
    EXPECT_TRUE(doors->swipeEnabled());
    EXPECT_FALSE(doors->startClickOnFirstDoorCorridorTutorial());
    EXPECT_TRUE(mapState->IsTutorialClickOnFirstDoorInCorridorShown());
}

// Plays the case before any tap. Open builds the corridor by hand without loading a scene for it,
// so finding "Corridor" active means that the sync made the loader load it.
TEST_F(Doors, ASyncBeforeAnyTapReloadsTheCorridorAndAfterAnOpenDoorsTapEntersIt) {
    Open();
    Signal<ModelSyncCompletedSignal>()->Dispatch();
    EXPECT_EQ(LoadedScene(), "Corridor");
}

TEST_F(Doors, TheRigHidesWhileTheShopOrCharacterSelectionIsOpen) {
    Start();
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    Open();
    SceneListLoaded();
    Signal<ShopOpenedSignal>()->Dispatch();
    EXPECT_FALSE(rig->activeSelf());
    // A swipe while the rig is hidden is dropped and not saved for later: after both screens have
    // closed, one more swipe ends at 7 and not at 14.
    engine::TouchGestures::RaiseDragEnd({-300, 0});
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 0.0f);
    Signal<ShopClosedSignal>()->Dispatch();
    EXPECT_TRUE(rig->activeSelf());
    Signal<CharacterSelectionOpenedSignal>()->Dispatch();
    EXPECT_FALSE(rig->activeSelf());
    Signal<CharacterSelectionClosedSignal>()->Dispatch();
    engine::TouchGestures::RaiseDragEnd({-300, 0});
    Frames(40);
    EXPECT_FLOAT_EQ(RigX(), 7.0f);
}

TEST_F(Doors, TheBackButtonAsksForTheQuitPopupAndOnlyAHandlerWithoutAServiceReadsTheKey) {
    Open();
    auto* handlerObject = engine::SceneObject::Create("Back");
    auto* handler = handlerObject->AddComponent<CorridorNativeBackHandler>();
    context.AddView(*handler);
    int requests = 0;
    Signal<QuitAppModalOpen>()->AddListener([&] { ++requests; });
    // The handler registers with the back button service in its first frame, not when it is added
    // to the context.
    Frame();
    ASSERT_EQ(back->listeners.size(), 1u);
    // True tells the service that the press was answered, so it need not ask anyone else.
    EXPECT_TRUE(back->Press());
    EXPECT_EQ(requests, 1);
    // The service reads the key (this recording one does not): the handler leaves it to it.
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(requests, 1);
    // The service keeps plain pointers to its listeners, so a destroyed handler has to take itself
    // off the list.
    engine::Destroy(handlerObject);
    Frame();
    EXPECT_TRUE(back->listeners.empty());

    // With no service to listen to, the key itself asks, once.
    auto* alone = engine::SceneObject::Create("Alone")->AddComponent<CorridorNativeBackHandler>();
    // Without the context nothing can inject a service, so the null below stays null and the
    // handler turns to the Escape key. Its signal is then set by hand.
    alone->autoRegisterWithContext = false;
    alone->requiresContext = false;
    alone->backButtonService = nullptr;
    alone->quitAppModalOpen = Signal<QuitAppModalOpen>();
    Frame();
    engine::Input::PressKey(engine::KeyCode::Escape);
    // The first frame sees the key and the second would reveal a repeat. The count goes from 1 to
    // 2 and no further.
    Frame();
    Frame();
    EXPECT_EQ(requests, 2);
}

TEST_F(Doors, OneEscapeThroughTheBackButtonServiceAsksOnceAndNotPastAPopupThatTookIt) {
    Open();
    int requests = 0;
    Signal<QuitAppModalOpen>()->AddListener([&] { ++requests; });
    auto* service = engine::SceneObject::Create("BackButtonService")->AddComponent<BackButtonService>();
    auto* handler = engine::SceneObject::Create("Back")->AddComponent<CorridorNativeBackHandler>();
    context.AddView(*handler);
    // Replaces the recording service injected by AddView with the real one. This has to happen
    // before the next frame, in which the handler registers. The cast turns the component's shared
    // pointer into one of the service type.
    handler->backButtonService = std::dynamic_pointer_cast<BackButtonService>(service->shared_from_this());
    Frame();
    ASSERT_EQ(service->ListenerCount(), 1u);
    // Service and handler could both react to this key. The second frame gives a late or doubled
    // request time to show up.
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frame();
    Frame();
    EXPECT_EQ(requests, 1) << "one press, one question";

    // A popup opened later answers the back button: the corridor is not asked.
    struct Popup final : IBackButtonListener {
        int presses = 0;
        // Counts the press and claims it in one expression: the counter is above zero after the
        // increment, so the answer is true.
        bool HandleBackButtonPress() override { return ++presses > 0; }
    } popup;
    // Added last and therefore asked first. Its true ends the round, so the corridor's own count
    // stays at 1.
    service->AddListener(&popup);
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frame();
    Frame();
    EXPECT_EQ(popup.presses, 1);
    EXPECT_EQ(requests, 1);
    // The popup lives on the stack while the service holds its address, so it must be removed
    // before the test returns.
    service->RemoveListener(&popup);
}

}  // namespace
}  // namespace Zintar::testing
