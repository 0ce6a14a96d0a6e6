// The corridor and the map as a returning player plays them through the
// window, started as scripts/play starts it (GameRoad.h): the corridor's ">"
// glides to the next door without opening it; the locked door's popup shows
// its class, picture and caps; it is bought in the store, or opened with the
// caps it costs, and its map of levels 21 to 40 opens; the map scrolls by the
// wheel and by a drag anywhere on it until its last station's number is drawn;
// the HUD shows the lives, the way back to the corridor on a later door, and
// at the shop lesson its message, the shop and the yearbook, whose shop opens;
// Escape closes the shop, then goes back to the corridor.
//
// The player's earlier progress is earned by playing (GameRoad::EarnByPlaying:
// the age answered, the first door tapped, levels won by the mouse, the game
// closed and started again); only the graduation caps are written into the
// inventory, as no shipped map hands them out. Everything is clicks, wheel
// turns and drags, and what is asserted is what the window draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameRoad.h"
#include "contracts/presentation/IModalityManager.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar::testing {
namespace {

class MapRoad : public GameRoad {
protected:
    // A player who has won `levels` levels comes back: the start canvas again.
    void Returning(int levels) {
        EarnByPlaying(levels);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitUntil([&] { return TextOnScreen("Tap to play").has_value(); })) << "the start canvas";
    }
    // Tap to play, into the corridor with its HUD up.
    void IntoTheCorridor() {
        ASSERT_TRUE(ClickText("Tap to play"));
        ASSERT_TRUE(WaitForScene("CorridorUI"));
        ASSERT_TRUE(FramesUntil([] { return engine::FindObjectOfType<DoorsController>()->tapEnabled(); }, 60));
        Frames(5);
    }
    bool Drawn(const std::string& text) const {
        const auto texts = DrawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool PopupOpen() const { return Get<IModalityManager>()->IsModalPresent(); }
    // The map HUD's lives counter, as drawn: the lives held and the time to the next.
    bool LivesShown(const std::string& lives, const std::string& timer) const {
        auto* count = engine::SceneObject::Find("Count");
        auto* text = count ? count->GetComponent<engine::Text>() : nullptr;
        return text && text->text == lives && DrawnRect(*count) && Drawn(timer);
    }
    float RigX() const { return engine::FindObjectOfType<DoorsController>()->transform().position().x; }

    // The corridor's ">" glides to the Chemistry door; a click on it opens its popup.
    void ToTheLockedDoorsPopup() {
        ASSERT_TRUE(Drawn(">")) << "the corridor's arrow to the next door";
        ASSERT_TRUE(ClickText(">"));
        Frames(60);
        EXPECT_FLOAT_EQ(RigX(), 7.0f) << "the arrow walks the corridor one door on";
        EXPECT_FALSE(PopupOpen()) << "the arrow's click does not also tap the door behind it";
        Shot("map-road-1-next-door.png");
        Click({width / 2, height / 2});
        ASSERT_TRUE(FramesUntil([&] { return Drawn("Get graduation caps in other classes!"); }, 60))
            << "the locked door's popup";
        Frames(30);
        EXPECT_TRUE(Drawn("Chemistry")) << "the class's name";
        auto* picture = engine::SceneObject::Find("DoorChemistryPicture");
        ASSERT_NE(picture, nullptr);
        const auto rect = DrawnRect(*picture);
        ASSERT_TRUE(rect) << "the door's picture stands in the popup";
        const SDL_Point inside{static_cast<int>(rect->x + rect->w * 0.3f), static_cast<int>(rect->y + rect->h * 0.6f)};
        EXPECT_TRUE(Near(Pixel(inside), {89, 140, 204, 255})) << "the door's blue: " << Show(Pixel(inside));
    }
    // The door's map after the pin's first walk: its pre-level popup closed by its X.
    MapUI* OnTheSecondDoorsMap() {
        MapUI* map = nullptr;
        EXPECT_TRUE(WaitForScene("MapUI")) << "the opened door leads into its map";
        EXPECT_TRUE(FramesUntil([&] { return (map = engine::FindObjectOfType<MapUI>()) && !map->allLevels.empty(); }, 60));
        if (!map) return nullptr;
        EXPECT_TRUE(FramesUntil([&] { return !map->pinAnimating() && PopupOpen(); }, 6 * 60))
            << "the first arrival opens the pre-level popup of level 21 by itself";
        Frames(30);
        EXPECT_TRUE(ClickText("X"));
        EXPECT_TRUE(FramesUntil([&] { return !PopupOpen(); }, 120));
        Frames(10);
        return map;
    }
};

TEST_F(MapRoad, TheCorridorsArrowGlidesToTheLockedDoorWhichIsBoughtAndItsMapScrollsToItsLastStation) {
    Returning(1);
    ASSERT_FALSE(HasFatalFailure());
    IntoTheCorridor();
    ASSERT_FALSE(HasFatalFailure());
    ToTheLockedDoorsPopup();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Drawn("0/3")) << "no caps held of the three it costs";
    Shot("map-road-2-door-popup.png");

    ASSERT_TRUE(ClickText("BUY"));
    MapUI* map = OnTheSecondDoorsMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(Get<MapStateModel>()->DoorIsUnlocked("CorridorDoor_Chemistry"));
    EXPECT_TRUE(Get<InventoryStateModel>()->HasItem("CorridorDoor_Chemistry")) << "the store granted the door";
    EXPECT_TRUE(Drawn("21")) << "the Chemistry map begins at level 21";
    EXPECT_FALSE(Drawn("40"));
    EXPECT_TRUE(LivesShown("5", "Full")) << "a new player's lives, all five";
    EXPECT_TRUE(Drawn("Corridor")) << "past the first door the way back to the corridor is there";
    EXPECT_FALSE(Drawn("Shop")) << "the shop is not unlocked for this player";
    Shot("map-road-3-door-two.png");

    // The wheel over the grass, away from the stations, brings the top of the map down.
    const SDL_Point grass{width / 4, height / 2};
    Wheel(grass, 30);
    Frames(5);
    EXPECT_TRUE(Drawn("40")) << "the map's last station";
    EXPECT_FALSE(Drawn("21"));
    Shot("map-road-4-wheel.png");
    // A drag upward anywhere on it carries the map along: its first stations come back.
    Drag({width * 3 / 4, height - 60}, {width * 3 / 4, 40}, 12);
    Drag({width * 3 / 4, height - 60}, {width * 3 / 4, 40}, 12);
    Frames(5);
    EXPECT_TRUE(Drawn("21"));
    EXPECT_FALSE(Drawn("40"));
    Shot("map-road-5-drag.png");

    ASSERT_TRUE(ClickText("Corridor"));
    EXPECT_TRUE(WaitForScene("CorridorUI")) << "the map's corridor button";
}

TEST_F(MapRoad, ThreeCapsOpenTheLockedDoorAndAreSpent) {
    Returning(1);
    ASSERT_FALSE(HasFatalFailure());
    // No shipped map hands out caps: the three are the one thing written in.
    ASSERT_TRUE(Get<InventoryStateModel>()->IncreaseQuantity("GraduationCap", 3));
    ASSERT_TRUE(Get<CurrencyStateModel>()->IncreaseCurrency(Currency::HARD, 3));
    IntoTheCorridor();
    ASSERT_FALSE(HasFatalFailure());
    ToTheLockedDoorsPopup();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Drawn("3/3")) << "the caps held against the three it costs";
    ASSERT_TRUE(ClickText("OPEN"));
    ASSERT_NE(OnTheSecondDoorsMap(), nullptr);
    EXPECT_EQ(Get<CurrencyStateModel>()->GetCurrencyAmount(Currency::HARD), 0) << "the caps are spent";
    EXPECT_EQ(Get<InventoryStateModel>()->GetQuantity("GraduationCap"), 0);
    EXPECT_TRUE(Drawn("21"));
}

TEST_F(MapRoad, AtTheShopLessonTheMapShowsItsMessageTheShopAndTheYearbookAndTheShopOpens) {
    Returning(4);  // levels 1 to 4 won: the fifth station is the shop lesson's
    ASSERT_FALSE(HasFatalFailure());
    IntoTheCorridor();
    ASSERT_FALSE(HasFatalFailure());
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI"));
    const std::string lesson = "Don\u2019t forget to UPGRADE your powerups!";
    ASSERT_TRUE(FramesUntil([&] { return Drawn(lesson); }, 120)) << "the shop lesson's message";
    EXPECT_TRUE(Drawn("Shop"));
    EXPECT_TRUE(Drawn("Yearbook"));
    EXPECT_FALSE(Drawn("Hero")) << "the hero's button comes at its own lesson";
    EXPECT_FALSE(Drawn("Corridor")) << "on the first door the way back comes at the corridor lesson";
    EXPECT_TRUE(LivesShown("5", "Full"));
    Shot("map-road-6-shop-lesson.png");

    Frames(30);  // the message slides in before a tap closes it
    Click({width * 3 / 4, height * 3 / 4});
    ASSERT_TRUE(FramesUntil([&] { return !Drawn(lesson); }, 60)) << "a tap closes the message";
    ASSERT_TRUE(ClickText("Shop"));
    EXPECT_TRUE(FramesUntil([&] { return Drawn("SHOP"); }, 120)) << "the map's shop button opens the shop";
    Shot("map-road-7-shop.png");

    // Escape, the back button: first the shop closes, then the map goes back to the corridor.
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return !PopupOpen(); }, 120)) << "the shop answers the back button";
    Frames(10);
    EXPECT_TRUE(SceneShown("MapUI"));
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(WaitForScene("CorridorUI")) << "on the map the back button leads to the corridor";
}

}  // namespace
}  // namespace Zintar::testing
