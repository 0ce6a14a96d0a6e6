// The shipped map scene and hills: loaded from content into the map world, a
// return from a won level walks the pin on and opens the next pre-level
// popup; the second door shows its own levels; the HUD shows the lives and
// each button when it is unlocked, the buttons open their popups, the shop
// lesson's message closes by a tap, and the map scrolls from anywhere on it.
#include <set>

#include "MapWorld.h"
#include "levelflow/loader/LevelLoader.h"
#include "map/board/MapComponentTypes.h"
#include "map/relays/MapUIAnimEvents.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/UiPointer.h"

namespace Zintar::testing {
namespace {

// Loads the real map scene into the test world and reads the result from MapUI, from the objects
// found by path and from the popups the world records. Progress, the returning level or the chosen
// door must be in place before LoadMap, because the map picks its stations and its current level
// while it starts. Component types and popup signals are registered earlier still, in SetUp, since
// the scene's content refers to them as it is built. After loading, time is moved on by Seconds
// wherever a walk or a slide has to end before the next check.
class MapContent : public MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        engine::MediaComponentTypes::Register();
        MapComponentTypes::Register();
        // The tutorial layer's relay answers every popup's animation events.
        BindSignals<PreLevelPopupAnimationInFinished, MessagesPopupAnimationInFinished,
                    MessagesPopupAnimationOutFinished, ReadMessagePopupAnimationOutFinished,
                    SettingsPopupAnimationInFinished, SettingsPopupAnimationOutFinished, ShopPopupAnimationInFinished,
                    ShopPopupAnimationOutFinished, CharacterSelectionPopupAnimationInFinished,
                    CharacterSelectionPopupAnimationOutFinished, OutOfLivesPopupAnimationOutFinished,
                    GetMoreLivesPopupAnimationOutFinished, AskForLivesPopupAnimationOutFinished,
                    RewardNotificationPopupAnimationOutFinished, EnergyRestoredPopupAnimationOutFinished,
                    GatePanelAnimationInFinished, BuyNotificationPopupAnimationInFinished,
                    BuyNotificationPopupAnimationOutFinished, EventNotConnectedPopupAnimationOutFinished,
                    EventNoEventsPopupAnimationOutFinished, EventAvailableEventsPopupAnimationOutFinished,
                    EventEnterNamePopupAnimationOutFinished, ModalFacebookPermissionPopupOutFinished,
                    ModalCreditsAnimationOUT, UnlockDoorModalPopupAnimOutFinished, ModalYearBookOutFinished>();
        // Registered without a builder function, so the scene's objects come from the content and
        // not from test code.
        engine::SceneManager::AddScene("Map");
    }
    // Returns null when the scene has no "Map" object or it carries no MapUI, so callers assert on
    // the result before using it. The frame after loading lets the views start, and the pointer is
    // also kept in the fixture's map field.
    MapUI* LoadMap() {
        EXPECT_TRUE(engine::SceneManager::LoadScene("Map"));
        Frame();
        auto* object = engine::SceneObject::Find("Map");
        map = object ? object->GetComponent<MapUI>() : nullptr;
        return map;
    }
};

TEST_F(MapContent, ReturningFromAWonLevelTheShippedMapWalksThePinOnAndOpensTheNextPreLevelPopup) {
    // The objects built from content are not handed to a context by the test, so their views need
    // the world's context to be the first one.
    ASSERT_TRUE(ioc::Context::FirstContext() == &context);
    // Stations are counted from zero and level names from one: stars up to index 2 cover levels 1
    // to 3. Coming back from level "3" gives return index 2, and the pin has to walk on to index
    // 3.
    StarsUpTo(2, 3);
    LevelLoaderBase::levelName() = "3";
    std::vector<int> opened;
    // Listens before the map is loaded, so no popup opened during the start or the walk is missed.
    Signal<PreLevelPopupModalStarted>()->AddListener([&](int index) { opened.push_back(index); });
    auto* ui = LoadMap();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->allLevels.size(), 20u);
    EXPECT_EQ(ui->allLevels[0].Get()->buttonText.Get()->text, "1");
    EXPECT_EQ(ui->GetReturnLevelIndex(), 2);
    EXPECT_EQ(ui->currentGlobalLevelIndex_, 3);
    EXPECT_EQ(Look(2), "StationDone");
    EXPECT_EQ(Look(3), "StationCurrent");
    EXPECT_EQ(Look(4), "StationLocked");
    auto* hud = engine::SceneObject::Find("Hud");
    ASSERT_NE(hud, nullptr);
    // The next station is index 3, one before the shop lesson at index 4, so the shop button is
    // still hidden.
    EXPECT_FALSE(hud->transform().Find("Shop")->sceneObject().activeSelf());

    // Long enough for the pin to walk from station 2 to station 3 and for the popup to open on
    // arrival.
    Seconds(2.2f);
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(3));
    EXPECT_EQ(opened, std::vector<int>{3});
    EXPECT_EQ(popups->Paths(), std::vector<std::string>{MapUI::PreLevelPopupPath});
    auto* pinObject = ui->mapPinPointer.Get();
    // The pin does not stand on the station's centre but 0.3 above it.
    EXPECT_NEAR(pinObject->transform().position().y, StationPosition(3).y + 0.3f, 1e-3);

    // A tap on a done station opens its popup; a locked one is not interactable.
    ui->allLevels[1].Get()->button.Get()->onClick.Invoke();
    EXPECT_EQ(opened.back(), 1);
    // The tap above was sent straight to onClick, which says nothing about whether a button
    // accepts input, so the locked station is checked by its interactable state.
    EXPECT_FALSE(Interactable(4));
}

TEST_F(MapContent, TheSecondDoorShowsLevelsTwentyOneToForty) {
    auto* loaderObject = engine::SceneObject::Create("LevelLoader");
    loaderObject->SetActive(false);
    auto* loader = loaderObject->AddComponent<LevelLoader>();
    loader->requiresContext = false;
    loader->autoRegisterWithContext = false;
    // Door index 2 is set while the loader is inactive, and the loader is checked below to be the
    // one that Loader() returns, before the map is loaded.
    loader->doorConfigData = std::make_shared<ItemConfigData>();
    loader->doorConfigData->index = 2;
    loaderObject->SetActive(true);
    Frame();
    ASSERT_EQ(LevelLoader::Loader(), loader);
    // Stars up to index 22 make index 23 the first one open. This door starts at index 20, so 23
    // is its station 3 and 22 its station 2, which is why Look is asked for 3 and 2 below.
    StarsUpTo(22);
    auto* ui = LoadMap();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->allLevels.size(), 20u);
    // The index is counted over all doors from zero and the label is one higher: station 0 has
    // index 20 and shows "21", station 19 has index 39 and shows "40".
    EXPECT_EQ(ui->allLevels[0].Get()->levelindex, 20);
    EXPECT_EQ(ui->allLevels[0].Get()->buttonText.Get()->text, "21");
    EXPECT_EQ(ui->allLevels[19].Get()->buttonText.Get()->text, "40");
    EXPECT_EQ(ui->lastFoundLevel, 23);
    EXPECT_EQ(Look(2), "StationDone");
    EXPECT_EQ(Look(3), "StationCurrent");
}

TEST_F(MapContent, AtTheShopLessonTheShippedHudShowsTheLivesAndTheUnlockedButtonsWhichOpenTheirPopups) {
    StarsUpTo(3);  // the fifth station is the first without stars: the shop lesson
    auto* ui = LoadMap();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->lastFoundLevel, 4);
    // Asks for the state in the hierarchy, so a button under a hidden parent counts as hidden, and
    // so does a path that finds nothing.
    auto shown = [](const char* path) {
        auto* found = engine::SceneObject::Find("Map")->transform().Find(path);
        return found && found->sceneObject().activeInHierarchy();
    };
    EXPECT_TRUE(shown("Hud/Energy")) << "the lives counter is always on the map";
    EXPECT_TRUE(shown("Hud/Shop/Button"));
    EXPECT_TRUE(shown("Hud/YearBook/Button"));
    EXPECT_FALSE(shown("Hud/Character/Button")) << "the hero's button comes with its own lesson";
    EXPECT_FALSE(shown("Hud/Corridor/Button")) << "on the first door the way back comes at the corridor lesson";
    EXPECT_FALSE(shown("Hud/Message/Button")) << "the tutorial layer hides the inbox on the map";
    // A set, because the order of the buttons in the list and repeated kinds do not matter here,
    // just which kinds wait for an unlock.
    std::set<UIMapButtons> kinds;
    for (const auto& pair : ui->hudButtons) kinds.insert(pair.enumValue);
    EXPECT_EQ(kinds, (std::set<UIMapButtons>{UIMapButtons::SHOP, UIMapButtons::CHARACTER_SELECTION,
                                             UIMapButtons::YEARBOOK, UIMapButtons::HOME_GO_TO_CORRIDOR}))
        << "no button waits in the list for an unlock that never comes";

    // The lesson's message: shown at once, closed by a tap once it has slid in.
    auto* text = engine::SceneObject::Find("Map")->transform().Find("Tutorial/Overlay/Balloon/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->sceneObject().GetComponent<engine::Text>()->text, "Don\u2019t forget to UPGRADE your powerups!");
    EXPECT_TRUE(shown("Tutorial/Overlay"));
    // The message cannot be closed while it slides in, so the tap has to wait; the same time after
    // the tap lets it slide out.
    Seconds(0.5f);
    auto* close = engine::SceneObject::Find("Map")->transform().Find("Tutorial/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(engine::UiPointer::Tap(close->sceneObject()));
    Seconds(0.5f);
    EXPECT_FALSE(shown("Tutorial/Overlay"));

    // Forgets the popups recorded so far, so the exact comparison below sees what the shop tap
    // alone has opened.
    popups->added.clear();
    auto* shop = engine::SceneObject::Find("Map")->transform().Find("Hud/Shop/Button");
    EXPECT_TRUE(engine::UiPointer::Tap(shop->sceneObject()));
    EXPECT_EQ(popups->Paths(), std::vector<std::string>{MapUI::ShopPopupPath});
}

TEST_F(MapContent, TheShippedMapScrollsByTheWheelFromAnywhereOnIt) {
    auto* ui = LoadMap();
    ASSERT_NE(ui, nullptr);
    Seconds(2.5f);  // the pin's first walk holds the content still
    auto* scroll = engine::SceneObject::Find("Map")->transform().Find("Scroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->sceneObject().GetComponent<engine::Image>(), nullptr) << "the empty map takes the pointer";
    const float before = ui->mapRect.Get()->transform().localPosition().y;
    engine::PointerEventData wheel;
    // A positive y is a turn upwards; the content then moves down, so its local y has to become
    // smaller than before.
    wheel.scrollDelta = {0, 3};
    EXPECT_TRUE(engine::UiPointer::Scroll(scroll->sceneObject(), wheel));
    EXPECT_LT(ui->mapRect.Get()->transform().localPosition().y, before) << "turned up, the upper stations come down";
}

}  // namespace
}  // namespace Zintar::testing
