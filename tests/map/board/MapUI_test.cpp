// The map board, the arrival after a level and the pin's walk, on door 1;
// the star totals that complete the star achievements.
#include "MapWorld.h"
#include "contracts/social/NullSocialProvider.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventData.h"
#include "platform/engine/UiPointer.h"

namespace Zintar::testing {
namespace {

using MapBoard = MapWorld;

// Indexes count from 0 here, while the text on a station's button counts from 1: index 0 shows "1"
// and index 19 shows "20".
TEST_F(MapBoard, ANewPlayerSeesTheFirstStationCurrentAndThePinWalksToItThenThePreLevelPopupOpens) {
    std::vector<int> opened;
    // The listener goes in before Map(), so a popup announced while the map is still being built
    // would be caught too.
    Signal<PreLevelPopupModalStarted>()->AddListener([&](int index) { opened.push_back(index); });
    auto* ui = Map();
    ASSERT_EQ(ui->allLevels.size(), 20u);
    // lastFoundLevel is the index of the first station without stars: 0 for a new player, 2 with a
    // gap at index 2, and -1 when the first door is fully starred.
    EXPECT_EQ(ui->lastFoundLevel, 0);
    EXPECT_EQ(ui->currentMapLevelIndex_, 0);
    EXPECT_EQ(Look(0), "current");
    EXPECT_TRUE(Interactable(0));
    for (int m = 1; m < 20; ++m) EXPECT_EQ(Look(m), "locked") << m;
    EXPECT_FALSE(Interactable(1));
    // Stations are numbered 1..20 and the walk started at creation.
    EXPECT_EQ(ui->allLevels[19].Get()->buttonText.Get()->text, "20");
    EXPECT_TRUE(ui->pinAnimating());
    EXPECT_FALSE(hudShop->activeSelf());

    // The walk takes no longer than this, so the resting place, the record and the popup can only
    // be checked after it.
    Seconds(1.1f);
    EXPECT_FALSE(ui->pinAnimating());
    // A pin at rest stands 0.3 above its station; one waiting to walk on from a won station stands
    // 0.5 above it.
    const auto target = StationPosition(0) + engine::Vector3{0, 0.3f, 0};
    EXPECT_NEAR(pin->transform().position().y, target.y, 1e-3);
    // This record is what keeps a later build of the map from walking the pin to the same station
    // again.
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(0));
    EXPECT_EQ(opened, std::vector<int>{0});
    EXPECT_EQ(popups->Paths(), std::vector<std::string>{MapUI::PreLevelPopupPath});
    EXPECT_TRUE(popups->added[0].overriding);
    EXPECT_FALSE(popups->added[0].stacking);
}

TEST_F(MapBoard, AfterAFirstWinTheWonStationFillsItsStarsThenThePinWalksToTheNextAndOpensItsPopup) {
    // Indexes 0 to 11 get three stars each, which makes index 12 the current station and the total
    // 12 * 3 = 36.
    StarsUpTo(11, 3);
    std::vector<int> opened;
    Signal<PreLevelPopupModalStarted>()->AddListener([&](int index) { opened.push_back(index); });
    auto* ui = Map();
    EXPECT_EQ(ui->currentMapLevelIndex_, 12);
    EXPECT_EQ(ui->currentGlobalLevelIndex_, 12);
    EXPECT_EQ(ui->lastFoundLevel, 12);
    EXPECT_EQ(ui->totalInGameEarnedStars, 36);
    EXPECT_EQ(Look(11), "done");
    EXPECT_EQ(Look(12), "current");
    EXPECT_EQ(Look(13), "locked");
    // The pin waits on the won station, raised by the walking offset.
    EXPECT_NEAR(pin->transform().position().y, StationPosition(11).y + 0.5f, 1e-3);
    Frame();
    // The star burst hides the won station's stars until they fill.
    auto* won = ui->allLevels[11].Get();
    EXPECT_FALSE(won->star1.Get()->sceneObject().activeSelf());
    // The two steps of the arrival run one after the other: the pin stays put while the stars fill
    // and walks only then.
    EXPECT_FALSE(ui->pinAnimating());

    Seconds(1.0f);
    EXPECT_TRUE(won->star3.Get()->sceneObject().activeSelf());
    EXPECT_EQ(won->star3.Get()->sprite->name(), "on");
    EXPECT_TRUE(won->threeStarLights.Get()->activeSelf());
    EXPECT_TRUE(ui->pinAnimating());
    // The popup belongs to the end of the walk, so nothing may have opened while the pin is still
    // moving.
    EXPECT_TRUE(opened.empty());

    // Stars and walk together fit into about 2.1 seconds, which is the time other tests here wait
    // for a whole arrival.
    Seconds(1.1f);
    EXPECT_NEAR(pin->transform().position().y, StationPosition(12).y + 0.3f, 1e-3);
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(12));
    EXPECT_EQ(opened, std::vector<int>{12});
}

TEST_F(MapBoard, ComingBackLaterShowsTheHudAtOnceWithoutStarsWalkOrPopup) {
    StarsUpTo(11);
    // Both entries must be in the saved state before the map is built: the first shows the shop
    // button at once, the second puts the pin straight on station 12 instead of the won station
    // 11.
    mapState->AddToUnlockedHudButtons("SHOP");
    mapState->AddLevelWithFinishedPinAnimation(12);
    auto* ui = Map();
    Frame();
    EXPECT_TRUE(hudShop->activeSelf());
    EXPECT_NEAR(pin->transform().position().y, StationPosition(12).y + 0.3f, 1e-3);
    // Three seconds outlast the stars and the walk, so an arrival that merely started late would
    // be noticed.
    Seconds(3);
    EXPECT_FALSE(ui->pinAnimating());
    EXPECT_TRUE(popups->added.empty());
}

TEST_F(MapBoard, TheEndScreensCloseButtonKeepsThePreLevelPopupShutButTheLevelIsRecorded) {
    StarsUpTo(1);
    LevelLoaderBase loader;
    // The map finds the close button's flag on the current loader, so the loader is made current
    // before Map() and stays alive on the stack until the last check.
    loader.MakeCurrent();
    loader.isClickedOnCloseButtonOnEndScreen = true;
    Map();
    Seconds(2.2f);
    // Only the popup is held back. The walk to index 2 still ends and is recorded, so the next
    // visit does not repeat it.
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(2));
    EXPECT_TRUE(popups->added.empty());
}

TEST_F(MapBoard, AFullyStarredMapKeepsThePinOnItsLastStationAndShowsMoreLevels) {
    StarsUpTo(19, 1);
    auto* ui = Map();
    // With all 20 stations starred there is no index 20 to move to, so the current index stays at
    // 19, the last valid one in allLevels.
    EXPECT_EQ(ui->currentMapLevelIndex_, 19);
    EXPECT_EQ(ui->lastFoundLevel, -1);
    for (int m = 0; m < 20; ++m) EXPECT_EQ(Look(m), "done") << m;
    auto* upper = ui->instancedHills[1].Get();
    EXPECT_TRUE(upper->transform().Find("MoreLevelsText")->sceneObject().activeSelf());
    // The lights need three stars; the single star given here makes a station "done" but leaves
    // them off.
    EXPECT_FALSE(ui->allLevels[0].Get()->threeStarLights.Get()->activeSelf());
}

TEST_F(MapBoard, AStationAfterAnUnstarredOneIsLockedEvenWithoutStarsOfItsOwn) {
    // A station with stars is "done", one without is "current" if its predecessor has stars, and
    // otherwise "locked". So indexes 2 and 4 both look current, 5 is locked because 4 has no
    // stars, and lastFoundLevel keeps the first of the two, 2.
    Stars({0, 1, 3});  // a gap at index 2
    Map();
    EXPECT_EQ(Look(2), "current");
    EXPECT_EQ(Look(3), "done");
    EXPECT_EQ(Look(4), "current");  // its predecessor has stars
    EXPECT_EQ(Look(5), "locked");
    EXPECT_EQ(map->lastFoundLevel, 2);
}

TEST_F(MapBoard, TheHillsStackInDoorOrderWithTheirHeights) {
    auto* ui = Map();
    ASSERT_EQ(ui->instancedHills.size(), 2u);
    EXPECT_FLOAT_EQ(ui->instancedHills[0].Get()->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(ui->instancedHills[1].Get()->transform().localPosition().y, kHillHeight);
    EXPECT_FLOAT_EQ(ui->instancedHills[1].Get()->transform().localPosition().z, 2);
    // allLevels is one list running on across both hills, so a station's place in it equals its
    // level index on the first door.
    EXPECT_EQ(ui->allLevels[10].Get()->levelindex, 10);
}

TEST_F(MapBoard, TheScrollPositionIsTopForTheLastFiveStationsAndBottomForTheFirstFour) {
    auto* ui = Map();
    Seconds(1.1f);  // the new player's walk detaches the content until it ends
    auto* scroll = ui->scrollRect.Get();
    struct Case {
        int current;
        float expected;
    };
    // The values are the ends of each range, 16 and 20 for the top, 1 and 4 for the bottom, and 0
    // for a map without any stars.
    for (const Case c : {Case{16, 1.0f}, Case{20, 1.0f}, Case{1, 0.0f}, Case{4, 0.0f}, Case{0, 0.0f}}) {
        ui->currentMapLevelIndex_ = c.current;
        ui->ScrollMapOnCurrentLevelButton();
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), c.expected) << c.current;
    }
    // Between them, the formula over station k: its rectangle's bottom plus its hill's height.
    struct Between {
        int k;
        float hillY;
    };
    for (const Between c : {Between{9, 0}, Between{12, kHillHeight}}) {
        // The scroll method measures the station one below currentMapLevelIndex_, so k + 1 is set
        // to have station k measured.
        ui->currentMapLevelIndex_ = c.k + 1;
        ui->ScrollMapOnCurrentLevelButton();
        const float bottom = ui->allLevels[static_cast<size_t>(c.k)].Get()->GetComponent<engine::RectTransform>()->offsetMin().y;
        // The last term adds a tenth of 0.22520342 for each station past index 10 and takes one
        // off for each before it. For k = 9 the constants come to about 0.2027 and for k = 12 to
        // about 0.2702, on top of the height divided by 4547.
        EXPECT_NEAR(scroll->verticalNormalizedPosition(),
                    (bottom + c.hillY) / 4547.0f + 0.22520342f + static_cast<float>(c.k - 10) * 0.22520342f / 10.0f, 1e-5)
            << c.k;
    }
}

TEST_F(MapBoard, DragsAndTheWheelOverAStationScrollTheMapWithinItsEnds) {
    auto* ui = Map();
    Seconds(1.1f);  // the new player's walk detaches the content until it ends
    root->AddComponent<engine::Canvas>();
    auto* scroll = ui->scrollRect.Get();
    auto* content = ui->mapRect.Get();
    // As in the shipped scene, the content with its hills lies inside the scroll view.
    content->transform().SetParent(&scroll->transform(), false);
    // The stations hang below mapModelParent, so this completes the chain from station to scroll
    // view. Without it the search upwards from a station would not end at the scroll rect.
    ui->mapModelParent.Get()->transform().SetParent(&content->transform(), false);
    scroll->SetVerticalNormalizedPosition(0);
    auto& station = ui->allLevels[3].Get()->sceneObject();
    engine::SceneObject* receiver = engine::UiPointer::DragReceiver(station);
    ASSERT_EQ(receiver, &scroll->sceneObject());
    // The wheel is sent to the station itself and has to find its way up, while a drag goes to the
    // receiver looked up once above.
    auto wheel = [&](float notches) {
        engine::PointerEventData data;
        data.scrollDelta = {0, notches};
        return engine::UiPointer::Scroll(station, data);
    };
    auto drag = [&](float pixelsUp) {
        engine::PointerEventData data;
        data.delta = {0, pixelsUp};
        // Two pixels make one unit of the content, so every drag below moves it by half its pixel
        // count.
        data.pixelsPerUnit = 2;
        engine::UiPointer::BeginDrag(*receiver, data);
        engine::UiPointer::Drag(*receiver, data);
        engine::UiPointer::EndDrag(*receiver, data);
    };
    // A notch moves the content by 40 units out of a scroll range of 1500, which gives a
    // normalized position of 40 / 1500, about 0.027.
    ASSERT_TRUE(wheel(1));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 40 / 1500.0f, 1e-6f) << "up a notch, towards the top";
    EXPECT_NEAR(content->transform().localPosition().y, -40, 1e-3f);
    // 300 pixels down are 150 units, which takes the content from -40 to -190.
    drag(-300);
    EXPECT_NEAR(content->transform().localPosition().y, -190, 1e-3f) << "the content follows the pointer down";
    // 5000 units up are far more than the 190 left, so the content must stop at 0 instead of
    // running past its end.
    drag(10000);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_NEAR(content->transform().localPosition().y, 0, 1e-3f) << "held at the bottom";
    wheel(1000);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_NEAR(content->transform().localPosition().y, -1500, 1e-3f) << "held at the top";
    // While the pin walks, the detached content stays.
    scroll->content = nullptr;
    // Both moves lead away from the top, where the content is held. Had they any effect it would
    // show, 120 units for the wheel and 100 for the drag, and could not be hidden by the limit.
    wheel(-3);
    drag(200);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_NEAR(content->transform().localPosition().y, -1500, 1e-3f);
}

TEST_F(MapBoard, HillsOutsideTheViewAreHiddenWithStrictBounds) {
    auto* ui = Map();
    auto* content = ui->mapRect.Get();
    auto* upper = &ui->instancedHills[1].Get()->sceneObject();
    auto* lower = &ui->instancedHills[0].Get()->sceneObject();
    struct Case {
        float scrollPos;
        bool lowerShown, upperShown;
    };
    // Lower hill top at 1000: hidden at exactly 1300, shown at 1299; upper hill at 1000 hidden at exactly -1600.
    for (const Case c : {Case{1299, true, true}, Case{1300, false, true}, Case{-1599, true, true},
                         Case{-1600, true, false}}) {
        // The scroll position is the content's y with the sign turned: 1300 is set as -1300, which
        // moves the hills down.
        content->transform().SetLocalPosition({0, -c.scrollPos, 0});
        // The hills are switched on and off in the map's frame, so each new position needs one
        // before the result is read.
        Frame();
        EXPECT_EQ(lower->activeSelf(), c.lowerShown) << c.scrollPos;
        EXPECT_EQ(upper->activeSelf(), c.upperShown) << c.scrollPos;
    }
}

// Configure changes the data a map is built from. All ten spawn points get 12, the index that is
// current after StarsUpTo(11).
class MapWithRateUsAt12 : public MapWorld {
    void Configure() override {
        // The other spawn points read 12 too, so index 0 holds nothing.
        for (int i = 1; i <= 5; ++i) {
            Parameter("RateUsSpawnPoint_" + std::to_string(i), "12");
            Parameter("FBPanelSpawnPoint_" + std::to_string(i), "12");
        }
    }
};

TEST_F(MapWithRateUsAt12, ARateUsSpawnPointHoldsThePinUntilAReleasingPopupCloses) {
    StarsUpTo(11);
    auto* ui = Map();
    // This is longer than a whole arrival, so a pin that has not moved by now is held and not just
    // waiting for the stars.
    Seconds(3);
    EXPECT_TRUE(ui->waitWithPinAnim_);
    EXPECT_FALSE(ui->pinAnimating());
    EXPECT_FALSE(mapState->IsFinishedPinAnimation(12));
    // The closing signal both lifts the hold and starts the walk, with no frame needed in between.
    Signal<RateUsAnimationOutFinished>()->Dispatch();
    EXPECT_TRUE(ui->pinAnimating());
    Seconds(1.1f);
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(12));
    // A second release finds nothing held.
    Signal<PromptAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(ui->pinAnimating());
}

class MapWithGiftBoxOn5 : public MapWorld {
    // The key is a level number counted from 1, so "3" puts the box on index 2, the station that
    // is current after StarsUpTo(1).
    void Configure() override { unlocks = {{"3", "DuskoCostumes"}}; }
};

TEST_F(MapWithGiftBoxOn5, AGiftBoxOnTheCurrentStationFliesInThenOpensTheUnlockPopupBeforeThePreLevelOne) {
    StarsUpTo(1);
    struct Unlock {
        bool openPreLevel;
        std::string group;
        LevelStation* station;
    };
    std::vector<Unlock> heard;
    Signal<UnlockPopupModalStarted>()->AddListener(
        [&](bool pre, std::string group, std::shared_ptr<LevelStation> station, std::string) {
            // Only the plain pointer is kept, to compare it with the station below; the list does
            // not keep the station alive.
            heard.push_back({pre, group, station.get()});
        });
    auto* ui = Map();
    auto* station = ui->allLevels[2].Get();
    ASSERT_NE(station->unlockGiftBox.Get(), nullptr);
    EXPECT_TRUE(station->unlockGiftBox.Get()->transform().GetChild(0)->sceneObject().activeSelf());
    Seconds(2.1f);  // stars, walk
    auto* box = station->unlockGiftBox.Get();
    // For its flight the box leaves the station and becomes a child of the map's own object, so it
    // no longer moves with the station.
    EXPECT_EQ(box->transform().parent(), &ui->transform());
    Seconds(1.1f);  // the box's flight
    EXPECT_NEAR(box->transform().localScale().x, 3, 1e-4);
    ASSERT_EQ(heard.size(), 1u);
    // The flag tells the unlock popup that the pre-level popup is to follow, which is why only the
    // unlock popup's path is listed so far.
    EXPECT_TRUE(heard[0].openPreLevel);
    EXPECT_EQ(heard[0].group, "DuskoCostumes");
    EXPECT_EQ(heard[0].station, station);
    EXPECT_EQ(popups->Paths(), std::vector<std::string>{MapUI::UnlockPopupPath});
    // The popup marks the box seen; when it has closed the pin is released again and the pre-level popup opens.
    std::vector<int> opened;
    Signal<PreLevelPopupModalStarted>()->AddListener([&](int index) { opened.push_back(index); });
    station->unlockSeen = true;
    Signal<UnlockPopupAnimationOutFinished>()->Dispatch();
    Seconds(1.1f);
    EXPECT_EQ(opened, std::vector<int>{2});
}

TEST_F(MapWithGiftBoxOn5, AnUnlockedGiftGroupLeavesNoBox) {
    // The group has to be unlocked before the build, because that is when a station receives its
    // box and its group id.
    mapState->AddToUnlocked("DuskoCostumes");
    auto* ui = Map();
    EXPECT_EQ(ui->allLevels[2].Get()->unlockGiftBox.Get(), nullptr);
    EXPECT_TRUE(ui->allLevels[2].Get()->unlockGiftGroupId.empty());
}

TEST_F(MapBoard, ArrivalRulesUnlockHudButtonsAndOpenTheSelectHeroPopup) {
    StarsUpTo(4);  // the first unstarred index is 5
    int selectHero = 0;
    Signal<ModalSelectHeroPopupStarted>()->AddListener([&] { ++selectHero; });
    auto* ui = Map();
    // This arrival step runs in the first frame after the build, not in the build itself.
    Frame();
    EXPECT_EQ(selectHero, 1);
    EXPECT_TRUE(ui->waitWithPinAnim_);
    EXPECT_EQ(popups->Paths().front(), MapUI::SelectHeroPopupPath);
    Signal<ModalSelectHeroPopupAnimationOutFinished>()->Dispatch();
    // Closing the popup does two things at once: it is recorded as shown, and the pin is let go.
    EXPECT_TRUE(mapState->IsSelectHeroPopupShown());
    EXPECT_TRUE(ui->pinAnimating());
}

TEST_F(MapBoard, TheShopStepUnlocksTheShopButtonAndHoldsThePinUntilTheShopCloses) {
    StarsUpTo(3);  // index 4
    auto* ui = Map();
    Frame();
    EXPECT_TRUE(mapState->HudButtonIsUnlocked("SHOP"));
    EXPECT_TRUE(mapState->HudButtonIsUnlocked("YEARBOOK"));
    EXPECT_TRUE(hudShop->activeSelf());
    // The shop step itself unlocks the buttons, but the pin is still held after two seconds; only
    // the shop's closing signal starts it.
    Seconds(2);
    EXPECT_FALSE(ui->pinAnimating());
    Signal<ShopClosedSignal>()->Dispatch();
    EXPECT_TRUE(ui->pinAnimating());
}

TEST_F(MapBoard, AHeroSwitchedInTheCharacterSelectionShowsThatHerosPin) {
    auto* ui = Map();
    Frame();
    EXPECT_TRUE(ui->duskoPinPointer->activeSelf());
    EXPECT_FALSE(ui->vossaPinPointer->activeSelf());
    // The signal carries no hero, so the selection must be changed first: the map reads it when
    // the signal arrives.
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::VOSSA;
    Signal<CharacterSelectionHeroSwitched>()->Dispatch();
    EXPECT_FALSE(ui->duskoPinPointer->activeSelf());
    EXPECT_TRUE(ui->vossaPinPointer->activeSelf());
}

TEST_F(MapBoard, TheShopButtonBelowLevelThreeShowsTheLockedMessageInstead) {
    StarsUpTo(1);
    auto* ui = Map();
    Frame();
    ui->OnClickHandlerShop();
    EXPECT_TRUE(std::find(popups->Paths().begin(), popups->Paths().end(), MapUI::ShopPopupPath) == popups->Paths().end());
}

TEST_F(MapBoard, TheQuitRequestOpensTheQuitPopupOnlyWithoutAPopup) {
    Map();
    Frame();
    // Whatever the arrival opened is dropped first, so that the list holds only what the quit
    // request adds.
    popups->added.clear();
    popups->present = true;
    Signal<QuitAppModalOpen>()->Dispatch();
    EXPECT_TRUE(popups->added.empty());
    popups->present = false;
    Signal<QuitAppModalOpen>()->Dispatch();
    EXPECT_EQ(popups->Paths(), std::vector<std::string>{MapUI::QuitAppPopupPath});
}

TEST_F(MapBoard, AGateBoughtWithCurrencyOpensTheStationBehindItAndClosesTheGatesList) {
    auto* ui = Map();
    Frame();
    // The signal hands over a shared pointer, which is obtained here from the engine's reference
    // to the station.
    auto gate = engine::Ref<LevelStation>(ui->allLevels[0].Get()).Lock();
    // Two indexes are in play: the gate is recorded under its own levelindex, 0, while the station
    // it opens is 6, taken from gateIndexes.
    ui->gateIndexes = {6};
    int closed = 0;
    Signal<GatePanelAnimationOutFinished>()->AddListener([&] { ++closed; });
    gate->levelindex = 0;
    Signal<GateUnlockWithCurrencySignal>()->Dispatch(gate);
    EXPECT_EQ(closed, 0);  // not recorded: nothing happens
    mapState->SetGateUnlockedWithCurrency(0);
    Signal<GateUnlockWithCurrencySignal>()->Dispatch(gate);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Look(6), "current");
    EXPECT_TRUE(Interactable(6));
    // After a gate the pin is placed at 0.4 above the station, not at the 0.3 where a walk ends.
    EXPECT_NEAR(pin->transform().position().y, StationPosition(6).y + 0.4f, 1e-4);
}

TEST_F(MapBoard, AFinishedSyncSendsANewPlayerStraightIntoTheFirstLevel) {
    engine::SceneManager::AddScene("Game", [] { engine::SceneObject::Create("GameRoot"); });
    engine::SceneManager::AddScene("Map", [] { engine::SceneObject::Create("MapRoot"); });
    // A level name left over from earlier play must be emptied by the sync, or it would still name
    // level 3 when the first level is opened.
    LevelLoaderBase::levelName() = "3";
    Map();
    Frame();
    Signal<ModelSyncCompletedSignal>()->Dispatch();
    Frame();
    EXPECT_EQ(LevelLoaderBase::levelName(), "");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(MapBoard, AFinishedSyncReloadsTheMapWhenTheDoorsFirstLevelHasStars) {
    engine::SceneManager::AddScene("Game", [] { engine::SceneObject::Create("GameRoot"); });
    engine::SceneManager::AddScene("Map", [] { engine::SceneObject::Create("MapRoot"); });
    // One starred station, the door's first, is enough to turn the outcome from "Game" to "Map".
    Stars({0});
    Map();
    Frame();
    Signal<ModelSyncCompletedSignal>()->Dispatch();
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Map");
}

// The fourth level awards a cap of the history door, which costs two caps.
class MapWithCapOn4 : public MapWorld {
protected:
    void Configure() override {
        // The level number "4" means index 3, so the cap box belongs to allLevels[3] and the
        // special look to index 2 before it.
        capPoints = {{"4", "CorridorDoor_History"}};
        withItemServices = true;
        // The door must be stored before the map is built, since its cost of 2 HARD decides how
        // many caps may be picked.
        ASSERT_TRUE(db->SaveConfig("item_config", "CorridorDoor_History",
                                   R"({"id":"CorridorDoor_History","name":"History","index":2,"itemType":0,)"
                                   R"("costs":[{"type":0,"key":"HARD","value":2}]})"));
    }
};

TEST_F(MapWithCapOn4, ACapPointAheadShowsTheCapBoxAndGivesTheStationBeforeItTheCapLook) {
    StarsUpTo(0);
    auto* ui = Map();
    auto* spawn = ui->allLevels[3].Get()->unlockGiftBoxSpawnPoint.Get();
    ASSERT_EQ(spawn->transform().childCount(), 1);
    EXPECT_FLOAT_EQ(spawn->transform().GetChild(0)->localPosition().z, -1200);
    // Index 2 would be "locked" by the usual rule, as index 1 before it has no stars; the cap
    // point behind it overrides that.
    EXPECT_EQ(Look(2), "graduation");
    EXPECT_EQ(Look(1), "current");
    EXPECT_TRUE(popups->added.empty());
}

TEST_F(MapWithCapOn4, ACapPointThatIsCurrentOpensTheUnlockPopupDuringTheBuildUntilEnoughCapsArePicked) {
    StarsUpTo(2);
    std::vector<std::string> doors;
    Signal<UnlockPopupModalStarted>()->AddListener(
        [&](bool pre, std::string, std::shared_ptr<LevelStation>, std::string door) {
            EXPECT_FALSE(pre);
            doors.push_back(door);
        });
    auto* ui = Map();
    // No frame has run yet, so the signal must have come from the build itself.
    EXPECT_EQ(doors, std::vector<std::string>{"CorridorDoor_History"});
    EXPECT_TRUE(ui->waitWithPinAnim_);
    // A cap point that is current shows no box of its own, because the popup takes its place.
    EXPECT_EQ(ui->allLevels[3].Get()->unlockGiftBoxSpawnPoint.Get()->transform().childCount(), 0);

    // The first map has to be gone before the second is built, and the frame lets the destruction
    // take effect. Otherwise two maps would share the same signals.
    engine::Destroy(root);
    Frame();
    doors.clear();
    // Two picks equal the door's cost of two, so the same station now opens nothing.
    mapState->AddToPickedHardCurrenciesForDoors("CorridorDoor_History");
    mapState->AddToPickedHardCurrenciesForDoors("CorridorDoor_History");
    Map();
    EXPECT_TRUE(doors.empty());
}

// The history door's two caps come from the fourth and the seventh level.
class MapWithCapsOn4And7 : public MapWithCapOn4 {
    void Configure() override {
        // The base goes first, because it sets capPoints to the fourth level alone; called second,
        // it would wipe out the two points set here.
        MapWithCapOn4::Configure();
        capPoints = {{"4", "CorridorDoor_History"}, {"7", "CorridorDoor_History"}};
    }
};

// Each point gives its one cap: the map built again at a point whose cap was picked opens no
// second one (its box is gone too), while the next point still waits with its own.
TEST_F(MapWithCapsOn4And7, EachCapPointGivesItsCapOnceHoweverOftenTheMapIsBuiltThere) {
    std::vector<std::string> doors;
    Signal<UnlockPopupModalStarted>()->AddListener(
        [&](bool, std::string, std::shared_ptr<LevelStation>, std::string door) { doors.push_back(door); });
    struct Case {
        int starredUpTo;  // the current station is the one after
        int picked;
        bool opens;
        const char* why;
    };
    // The first point opens while fewer than one cap is picked, the second while fewer than two.
    // So with one cap picked, index 3 stays shut and index 6 still opens.
    for (const Case c : {Case{2, 0, true, "the first point, nothing picked"},
                         Case{2, 1, false, "the first point's cap is picked"},
                         Case{5, 1, true, "the second point with one cap picked"},
                         Case{5, 2, false, "both picked: the door's cost"}}) {
        SCOPED_TRACE(c.why);
        doors.clear();
        // Picks can only be added and all cases share one state, so the cases must be listed with
        // a picked count that never falls.
        while (mapState->CountPickedHardCurrenciesForDoor("CorridorDoor_History") < c.picked)
            mapState->AddToPickedHardCurrenciesForDoors("CorridorDoor_History");
        StarsUpTo(c.starredUpTo);
        auto* ui = Map();
        EXPECT_EQ(doors.size(), c.opens ? 1u : 0u);
        if (c.starredUpTo == 2) {
            EXPECT_EQ(ui->allLevels[6].Get()->unlockGiftBoxSpawnPoint.Get()->transform().childCount(), 1)
                << "the second point ahead shows its cap box";
        }
        engine::Destroy(root);
        Frame();
    }
}

// The fifth door holds the hundredth level.
class MapOfTheFifthDoor : public MapWorld {
    void Configure() override { levelCount = 100; }
};

TEST_F(MapOfTheFifthDoor, WithEveryLevelStarredTheHundredthLevelCountsAsFound) {
    auto* loaderObject = engine::SceneObject::Create("LevelLoader");
    // The object stays inactive until the loader's fields are set, so that it wakes with the door
    // already known and without asking for a context.
    loaderObject->SetActive(false);
    auto* live = loaderObject->AddComponent<LevelLoader>();
    live->requiresContext = false;
    live->autoRegisterWithContext = false;
    live->doorConfigData = std::make_shared<ItemConfigData>();
    // At 20 levels to a door, door 5 begins at index (5 - 1) * 20 = 80 and ends at 99.
    live->doorConfigData->index = 5;
    loaderObject->SetActive(true);
    Frame();
    ASSERT_EQ(LevelLoader::Loader(), live);
    for (int i = 80; i < 100; ++i) Stars({i}, 1);
    // A door takes two hills, so the fifth needs entries nine and ten in the list. The four test
    // hills are reused in turn: 5 gives Hill2, 8 gives Hill1 and 10 gives Hill3.
    configure = [](MapUI& ui) {
        for (int h = 5; h <= 10; ++h) ui.mapPrefabs.push_back("Test/Hill" + std::to_string((h % 4) + 1));
    };
    auto* ui = Map();
    ASSERT_EQ(ui->allLevels.size(), 20u);
    EXPECT_EQ(ui->allLevels[0].Get()->levelindex, 80);
    // On door 1 a full set of stars gives -1; at the hundredth level the index 99 is reported
    // instead, which is 99 - 80 = 19 within the door.
    EXPECT_EQ(ui->lastFoundLevel, 99);
    EXPECT_EQ(ui->currentMapLevelIndex_, 19);
}

TEST_F(MapBoard, TheMapsStarTotalCompletesTheStarAchievementsItHasReached) {
    // The stored achievements are cleared first, so the manager knows just the three saved below.
    Sql(Local(), "DELETE FROM achievement_config");
    for (const char* name : {"So_Shiny", "Shining_Bright", "Star_Hoarder"})
        ASSERT_TRUE(db->SaveConfig("achievement_config", name,
                                   nlohmann::json{{"id", name}, {"name", name}, {"achievementId", name},
                                                  {"progress", 1}, {"store", "google"}}.dump()));
    auto achievements = std::make_shared<AchievementManager>();
    achievements->configModel = std::make_shared<AchievementsConfigModel>(db, configsSignal);
    achievements->configModel->Init();
    achievements->stateModel = std::make_shared<AchievementStateModel>(db, statesSignal);
    achievements->stateModel->Init();
    achievements->socialService = std::make_shared<NullSocialProvider>();
    achievements->matchEndSignal = std::make_shared<MatchEndSignal>();
    // The manager is initialised last, once its models are loaded and its service and signal are
    // in place.
    achievements->Init();
    // The binding must exist before Map(), which receives the manager by injection; the check
    // after the build confirms it got this one.
    context.injectionBinder().Bind<AchievementManager>().ToValue(achievements);
    auto* ui = Map();
    ASSERT_EQ(ui->achievementManager, achievements);
    // The total is set by hand because 20 stations with three stars each give at most 60, too few
    // to reach these achievements.
    ui->totalInGameEarnedStars = 250;
    ui->SendAchievementData();
    EXPECT_FALSE(achievements->IsTracked("So_Shiny")) << "reached: done and reported";
    EXPECT_FALSE(achievements->IsTracked("Shining_Bright"));
    EXPECT_TRUE(achievements->IsTracked("Star_Hoarder")) << "300 stars are not reached";
}

}  // namespace
}  // namespace Zintar::testing
