// A new player's road through the shipped game, by mouse and keys alone, as
// scripts/play starts it (GameRoad.h): the age wheel, tap to play, the
// corridor's first door, level 1 won by holding a patron's seat, its end
// screen, the next level, a pause by the HUD's button and by Escape with the
// clock standing still, a failure on time with its revive offer and its end
// screen, then the window closed and the game started again with the won
// level kept, and last Escape's quit question answered NO and then YES. What is asserted is what a player sees: the drawn texts, the
// drawn rectangles and pixels of the frame. With ZINTAR_WINDOW_SHOTS=<folder>
// the road saves its frames (docs/road-corridor.png and docs/road-level.png
// are two of them).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameRoad.h"
#include "economy/levels/LevelStateModel.h"
#include "gameplay/level/Game.h"
#include "levelflow/hud/LevelUI.h"
#include "levelflow/start/StartScene.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "popups/agegate/ModalUnderAgeScrollControl.h"

namespace Zintar::testing {
namespace {

class PlayerRoad : public GameRoad {
protected:
    static SDL_Point Middle(const SDL_FRect& r) {
        return {static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2)};
    }
    // The drawn texts, for a failure message.
    std::string Texts() const {
        std::string all;
        for (const auto& t : DrawnTexts()) all += "[" + t + "] ";
        return all;
    }
    bool TextShownWithin(const std::string& text, int frames) {
        return FramesUntil([&] { return TextOnScreen(text).has_value(); }, frames);
    }
    // The level's clock as drawn ("MM:SS"), or empty.
    std::string Clock() const {
        auto* hud = engine::FindObjectOfType<LevelUI>();
        auto* clock = hud ? hud->levelTimer.Get() : nullptr;
        if (!clock || !DrawnRect(clock->sceneObject())) return {};
        return clock->text;
    }
    // The corridor's tutorial hand as drawn, when it is shown.
    std::optional<SDL_FRect> CorridorHand() const {
        auto* hud = engine::SceneObject::Find("UIMap");
        auto* hand = hud ? hud->transform().Find("UIRoot/TutorialMap/Hand") : nullptr;
        if (!hand || !hand->sceneObject().activeInHierarchy()) return std::nullopt;
        const auto r = DrawnRect(hand->sceneObject());
        return r && r->w > 20 ? r : std::nullopt;
    }
    // The level is being played: its briefing banner has come and gone by its own clips.
    ::testing::AssertionResult PlayStarts() {
        if (!FramesUntil([&] { return Game::game() && Game::game()->state == Game::State::PLAYING; }, 15 * 60))
            return ::testing::AssertionFailure() << "the level never started; drawn: " << Texts();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PlayerRoad, ANewPlayerPlaysFromTheAgeWheelThroughTwoLevelsPausesFailsAndComesBackToWhatWasWon) {
    // --- The opening scene: the age wheel first, then tap to play.
    engine::Button* tap = WaitForTapToPlay();
    ASSERT_NE(tap, nullptr) << "the start canvas never showed its tap-to-play";
    auto* age = engine::SceneObject::Find("CanvasTapToPlay")->transform().Find("AgeScreen");
    ASSERT_NE(age, nullptr);
    ASSERT_TRUE(age->sceneObject().activeInHierarchy()) << "a new player is asked the age";
    auto* wheel = age->Find("Panel/AgeWheel");
    auto* ok = age->Find("Panel/Ok");
    ASSERT_TRUE(wheel && ok);
    Frames(3);
    for (int notch = 0; notch < 15; ++notch) Wheel(CentreOf(wheel->sceneObject()), -1);
    Frames(30);
    EXPECT_EQ(wheel->sceneObject().GetComponent<ModalUnderAgeScrollControl>()->SelectedYear(), 15);
    Click(CentreOf(ok->sceneObject()));
    EXPECT_FALSE(age->sceneObject().activeInHierarchy()) << "OK on an age answers the screen";

    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI")) << "tap to play never reached the corridor";
    ASSERT_TRUE(FramesUntil([&] {
        auto* doors = engine::FindObjectOfType<DoorsController>();
        return doors && doors->tapEnabled();
    }, 120));
    Frames(5);
    // A new player is shown the first door by the tutorial's pulsing hand over it.
    ASSERT_TRUE(FramesUntil([&] { return CorridorHand().has_value(); }, 60)) << "no hand points at the first door";
    Frames(30);
    {
        const auto hand = CorridorHand();
        ASSERT_TRUE(hand);
        EXPECT_LT(std::abs(hand->x + hand->w / 2 - width / 2), 200) << "the hand is at the door, in the middle";
        EXPECT_LT(std::abs(hand->y + hand->h / 2 - height / 2), 200);
        // The finger's skin, a little above the hand's middle.
        const SDL_Point finger{static_cast<int>(hand->x + hand->w / 2), static_cast<int>(hand->y + hand->h * 0.4f)};
        bool skin = false;
        for (int dx = -hand->w / 3; dx <= hand->w / 3 && !skin; dx += 2)
            skin = Near(Pixel({finger.x + dx, finger.y}), {250, 214, 178, 255}, 20);
        EXPECT_TRUE(skin) << "the hand is drawn";
    }
    Shot("road-corridor.png");

    // --- The corridor's first door: a new player goes straight into level 1.
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("LevelUI")) << "the door never led into a level";
    ASSERT_TRUE(TextShownWithin("Get at least a B!", 5 * 60)) << "the briefing's banner; drawn: " << Texts();
    {
        // The level's 60 s and what the worn costume adds.
        const int total = static_cast<int>(Game::game()->levelTotalTime);
        char shown[16];
        std::snprintf(shown, sizeof shown, "%02d:%02d", total / 60, total % 60);
        EXPECT_GE(total, 60);
        EXPECT_EQ(Clock(), shown) << "the clock starts at the level's time";
    }
    ASSERT_TRUE(PlayStarts());
    EXPECT_FALSE(TextOnScreen("Get at least a B!")) << "the banner has slid out";

    // --- Level 1, won by holding a patron's seat: the hero walks there and eats while the watcher looks away.
    Game* game = Game::game();
    auto* hud = engine::FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr);
    const auto emptyBar = DrawnRect(hud->scoreBarFill->sceneObject());
    const SDL_Point seat = ScreenOf({-5, -1, 0});
    Press(seat);
    // The feeding pie comes up over the patron being fed, not in the room's middle.
    ASSERT_TRUE(FramesUntil([&] { return hud->feedBar.Get() && hud->feedBar->activeInHierarchy(); }, 20 * 60))
        << "no feeding pie while holding the seat";
    Frames(2);
    {
        const auto pie = DrawnRect(*hud->feedBar.Get());
        ASSERT_TRUE(pie);
        const SDL_Point at = Middle(*pie);
        EXPECT_LT(std::abs(at.x - seat.x), 60) << "the pie at " << at.x << "," << at.y << ", the seat at " << seat.x
                                               << "," << seat.y;
        EXPECT_LT(std::abs(at.y - seat.y), 120) << "the pie at " << at.x << "," << at.y;
    }
    ASSERT_TRUE(FramesUntil([&] { return game->mealsEaten >= 1; }, 30 * 60)) << "no meal while holding the seat";
    Frames(10);
    Shot("road-level.png");
    const auto filled = DrawnRect(hud->scoreBarFill->sceneObject());
    ASSERT_TRUE(filled);
    EXPECT_GT(filled->w, emptyBar ? emptyBar->w + 5 : 5) << "the score bar fills with the first meal";
    EXPECT_TRUE(TextOnScreen("1")) << "the meal count shows 1; drawn: " << Texts();
    // The score bar's star markers light as their stars are earned.
    auto markerLit = [&](std::size_t star) {
        auto* marker = star < hud->stars.size() ? hud->stars[star].Get() : nullptr;
        const auto r = marker && marker->transform().childCount() > 0
                           ? DrawnRect(marker->transform().GetChild(0)->sceneObject())
                           : std::nullopt;
        return r && Near(Pixel(Middle(*r)), {250, 200, 40, 255}, 30);
    };
    EXPECT_FALSE(markerLit(0)) << "no star is lit before its meals";
    ASSERT_TRUE(FramesUntil([&] { return game->levelData->currentStarIndex >= 1; }, 30 * 60)) << game->mealsEaten;
    Frames(2);
    EXPECT_TRUE(markerLit(0)) << "the first star's marker lights with its star";
    if (game->levelData->currentStarIndex < 3) {
        EXPECT_FALSE(markerLit(2)) << "the third is not earned yet";
    }
    // A fed patron's dropped coins rise as the coin's picture beside the amount, not a blank square.
    auto coinShown = [&] {
        auto* icon = hud->dropSoftCurrencyIcon.Get();
        return icon && icon->color.a > 0.8f && DrawnRect(icon->sceneObject()) && TextOnScreen("+");
    };
    ASSERT_TRUE(FramesUntil([&] { return coinShown() || game->state != Game::State::PLAYING; }, 40 * 60));
    ASSERT_TRUE(coinShown()) << "no coins dropped while the level was played";
    {
        const auto coin = Pixel(Middle(*DrawnRect(hud->dropSoftCurrencyIcon->sceneObject())));
        EXPECT_FALSE(Near(coin, {255, 255, 255, 255}, 40)) << "a blank square: " << Show(coin);
        EXPECT_TRUE(coin.r > 150 && coin.b < 110) << "the coin's gold: " << Show(coin);
    }
    ASSERT_TRUE(FramesUntil([&] { return game->state != Game::State::PLAYING; }, 70 * 60)) << game->mealsEaten;
    Release(seat);

    // --- The won level's end screen: its title, grade, stars and coins are drawn.
    ASSERT_TRUE(TextShownWithin("NEXT", 10 * 60)) << "no end screen; drawn: " << Texts();
    EXPECT_TRUE(TextOnScreen("LEVEL COMPLETE")) << Texts();
    // The stars light one by one, then the coins count up.
    EXPECT_TRUE(FramesUntil([&] {
        const auto texts = DrawnTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.size() > 1 && t[0] == '+' && std::isdigit(t[1]); });
    }, 8 * 60))
        << "the coins won; drawn: " << Texts();
    Frames(120);
    Shot("road-won.png");
    {
        auto* star = TextObject("LEVEL COMPLETE")->transform().parent()->Find("Star1");
        ASSERT_NE(star, nullptr);
        const auto r = DrawnRect(star->sceneObject());
        ASSERT_TRUE(r);
        EXPECT_TRUE(Near(Pixel(Middle(*r)), {250, 200, 60, 255}, 40))
            << "the first star is lit: " << Show(Pixel(Middle(*r)));
    }
    ASSERT_TRUE(ClickText("NEXT"));

    // --- The next level: play it, pause it by the HUD's button and by Escape.
    // NEXT leads to the map, which offers the next level at once.
    ASSERT_TRUE(WaitForScene("MapUI")) << "NEXT never led on; drawn: " << Texts();
    ASSERT_TRUE(WaitUntil([&] { return TextOnScreen("Level 2") && TextOnScreen("PLAY"); }))
        << "the next level's pre-level popup; drawn: " << Texts();
    Frames(30);
    ASSERT_TRUE(ClickText("PLAY"));
    ASSERT_TRUE(WaitUntil([&] { return Game::game() && Game::game()->level && Game::game()->level->id == "2"; }))
        << "level 2 never loaded; drawn: " << Texts();
    // The briefing's banner shows the objective's picture beside its text, not a blank square.
    ASSERT_TRUE(TextShownWithin("Get at least", 5 * 60)) << "level 2's banner; drawn: " << Texts();
    Frames(20);
    {
        auto* banner = engine::FindObjectOfType<LevelUI>();
        const auto icon = banner ? DrawnRect(banner->objectiveMsgIcon1->sceneObject()) : std::nullopt;
        ASSERT_TRUE(icon) << "the objective's picture is drawn";
        const auto middle = Pixel(Middle(*icon));
        EXPECT_FALSE(Near(middle, {255, 255, 255, 255}, 20)) << "a blank square: " << Show(middle);
        EXPECT_TRUE(Near(middle, {230, 130, 40, 255}, 30)) << "the meal on its plate: " << Show(middle);
    }
    ASSERT_TRUE(PlayStarts());
    game = Game::game();
    Frames(30);

    ASSERT_TRUE(ClickText("II")) << "the pause button is drawn; drawn: " << Texts();
    ASSERT_TRUE(TextShownWithin("PAUSED", 60)) << "the pause popup; drawn: " << Texts();
    const std::string pausedAt = Clock();
    Frames(150);
    EXPECT_EQ(Clock(), pausedAt) << "the clock stands still while paused";
    Shot("road-paused.png");
    ASSERT_TRUE(ClickText("RESUME"));
    ASSERT_TRUE(TextShownWithin("3", 60)) << "the resume countdown; drawn: " << Texts();
    ASSERT_TRUE(FramesUntil([&] { return !game->isPaused; }, 5 * 60)) << "the countdown resumes the level";
    Frames(90);
    EXPECT_NE(Clock(), pausedAt) << "the clock runs again";

    Key(SDLK_ESCAPE);
    ASSERT_TRUE(TextShownWithin("PAUSED", 60)) << "Escape in a level pauses it; drawn: " << Texts();
    Frames(30);
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return !game->isPaused; }, 6 * 60)) << "a second Escape resumes";

    // --- A failure: the hero waits in the safe zone until the clock runs out; the revive offer is drawn,
    // runs out, and the failure's end screen names the cause.
    bool offered = false;
    ASSERT_TRUE(FramesUntil([&] {
        offered = offered || TextOnScreen("CONTINUE").has_value();
        return TextOnScreen("RETRY").has_value();
    }, 120 * 60))
        << "no failure's end screen; drawn: " << Texts();
    EXPECT_TRUE(offered) << "the revive offer was drawn before the end screen";
    Frames(60);
    Shot("road-failed.png");
    EXPECT_TRUE(TextOnScreen("Time out!") || TextOnScreen("Busted!")) << Texts();

    // --- Close the window and start again: the won level is kept.
    CloseWindow();
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(tap = WaitForTapToPlay(), nullptr);
    auto* ageAgain = engine::SceneObject::Find("CanvasTapToPlay")->transform().Find("AgeScreen");
    EXPECT_FALSE(ageAgain && ageAgain->sceneObject().activeInHierarchy()) << "the age is asked once";
    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI"));
    ASSERT_TRUE(FramesUntil([&] {
        auto* doors = engine::FindObjectOfType<DoorsController>();
        return doors && doors->tapEnabled();
    }, 120));
    Frames(30);
    EXPECT_FALSE(CorridorHand()) << "the first door's hint is shown once";
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI")) << "a player who won level 1 goes to the map";
    MapUI* map = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (map = engine::FindObjectOfType<MapUI>()) && map->allLevels.size() >= 2; }, 60));
    ASSERT_TRUE(FramesUntil([&] { return !map->pinAnimating(); }, 6 * 60));
    Frames(10);
    const auto won = DrawnRect(map->allLevels[0].Get()->sceneObject());
    ASSERT_TRUE(won);
    const SDL_Point face{static_cast<int>(won->x + won->w * 0.25f), static_cast<int>(won->y + won->h / 2)};
    EXPECT_TRUE(Near(Pixel(face), {80, 190, 100, 255})) << "station 1 is painted won: " << Show(Pixel(face));

    // --- Escape on the map leads back to the corridor, where Escape asks whether to leave the game:
    // NO stays, YES stops the game, and the next start opens on the start canvas again.
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(WaitForScene("CorridorUI")) << "Escape on the map; drawn: " << Texts();
    ASSERT_TRUE(FramesUntil([&] {
        auto* doors = engine::FindObjectOfType<DoorsController>();
        return doors && doors->tapEnabled();
    }, 120));
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(TextShownWithin("Leave the game?", 60)) << "drawn: " << Texts();
    ASSERT_TRUE(ClickText("NO"));
    ASSERT_TRUE(FramesUntil([&] { return !TextOnScreen("Leave the game?"); }, 60)) << "NO closes the question";
    EXPECT_FALSE(engine::Engine::Instance().quitRequested());
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(TextShownWithin("Leave the game?", 60)) << "drawn: " << Texts();
    Frames(20);
    ASSERT_TRUE(ClickText("YES"));
    EXPECT_TRUE(GameQuitsByItself()) << "YES stops the game";
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(WaitForTapToPlay(), nullptr) << "the game starts again after a quit";
}

}  // namespace
}  // namespace Zintar::testing
