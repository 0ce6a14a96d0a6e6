// The game's own road played through the window, started as scripts/play
// starts it (GameRoad.h): the mouse clicks the start canvas's tap-to-play,
// the corridor opens, a click on its first door takes the new player into
// level 1, whose briefing ends by its banner's own clips, where a held click
// on a seat walks the hero there, into the watcher's sweep, which ends the
// level. Frames are read back from the software renderer where a player
// would look; Escape and the window's close button arrive as synthesised SDL
// events. The level is also entered at a landscape and a portrait size, where
// the whole room, its patrons and the watcher's head must lie inside the
// window.
//
// Clicks land where the window draws its buttons, found through the drawer's
// own layout. Most cases start as a player who answered the age screen
// before (its stored answer), so it stays hidden; a new player's case turns
// its wheel with the mouse. With ZINTAR_WINDOW_SHOTS=<folder> the frames read
// back are also saved there as PNGs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameRoad.h"
#include "contracts/gameplay/LevelEndCause.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "gameplay/watcher/WatcherBeamCone.h"
#include "levelflow/endscreen/ModalPopupEndScreen.h"
#include "levelflow/hud/LevelUI.h"
#include "levelflow/prelevel/ModalPopupPreLevel.h"
#include "levelflow/match/MatchStateModel.h"
#include "levelflow/start/StartScene.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "popups/agegate/ModalUnderAgeScrollControl.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Image.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "server/time/ServerTime.h"

namespace Zintar::testing {
namespace {

class WindowRoad : public GameRoad {
protected:
    void SetUp() override {
        GameRoad::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(engine::Screen::width(), width);
        ASSERT_EQ(engine::Screen::height(), height);
        if (!answered) return;
        // A player who answered the age screen on an earlier visit: answered by the wheel, then
        // the game closed and started again, so the stored answer hides it.
        ASSERT_NE(AnswerAgeIfAsked(), nullptr);
        CloseWindow();
        Restart();
    }
    // The shipped opening scene, up to its tap-to-play button (the bar fills in a second), reached by the
    // start-up itself.
    engine::Button* OpenStartScene() {
        auto* tap = WaitForTapToPlay();
        EXPECT_NE(tap, nullptr) << "the shipped start canvas shows its tap-to-play button";
        return tap;
    }
    // The level's briefing ends by the banner's own clips; then the level plays.
    ::testing::AssertionResult BriefingEnds(Game* game) {
        if (FramesUntil([&] { return game->state == Game::State::PLAYING; }, 10 * 60))
            return ::testing::AssertionSuccess();
        auto* hud = engine::FindObjectOfType<LevelUI>();
        auto* banner = hud ? hud->objectiveMsgAnimator.Get() : nullptr;
        return ::testing::AssertionFailure() << "the level's state stays " << static_cast<int>(game->state)
                                             << ", the banner's clip "
                                             << (banner ? banner->GetCurrentAnimatorStateInfo(0).name : "(none)")
                                             << " at " << (banner ? banner->GetCurrentAnimatorStateInfo(0).normalizedTime : -1);
    }
    // From the start scene through the corridor's first door into level 1, at its briefing.
    Game* EnterLevelOne() {
        auto* tap = OpenStartScene();
        if (!tap || HasFatalFailure()) return nullptr;
        Click(CentreOf(tap->sceneObject()));
        EXPECT_TRUE(WaitForScene("CorridorUI")) << "the tap-to-play click opens the corridor";
        Frames(5);
        Click({width / 2, height / 2});
        EXPECT_TRUE(WaitForScene("LevelUI")) << "the door's click loads the level";
        Game* game = nullptr;
        EXPECT_TRUE(FramesUntil([&] { return (game = Game::game()) && game->state == Game::State::BRIEFING; }, 10));
        return game;
    }

    bool answered = true;
};

TEST_F(WindowRoad, TheMouseTapsToPlayOpensTheCorridorEntersLevelOneAndWalksTheHeroToASeat) {
    auto* tap = OpenStartScene();
    ASSERT_NE(tap, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    const auto tapRect = DrawnRect(tap->sceneObject());
    ASSERT_TRUE(tapRect);
    const auto* age = engine::SceneObject::Find("CanvasTapToPlay")->transform().Find("AgeScreen");
    ASSERT_NE(age, nullptr);
    EXPECT_FALSE(age->sceneObject().activeInHierarchy()) << "an answered age screen hides itself";
    // The button's green left of its label, and the canvas's background beside it.
    const SDL_Point tapEdge{static_cast<int>(tapRect->x + 12), static_cast<int>(tapRect->y + tapRect->h / 2)};
    EXPECT_TRUE(Near(Pixel(tapEdge), {26, 191, 51, 255})) << "the tap-to-play button";
    EXPECT_TRUE(Near(Pixel({tapEdge.x - 30, tapEdge.y}), {41, 33, 77, 255})) << "the start background";
    Shot("1-start.png");

    // The sound toggle in the corner: its icon shows the muted note after a click, the note again after another.
    auto* sound = engine::SceneObject::Find("CanvasTapToPlay")->transform().Find("SoundButton");
    ASSERT_NE(sound, nullptr);
    auto* icon = sound->Find("Icon")->sceneObject().GetComponent<engine::Image>();
    Click(CentreOf(sound->sceneObject()));
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite->name(), "MusicOff");
    Click(CentreOf(sound->sceneObject()));
    EXPECT_EQ(icon->sprite->name(), "MusicOn");

    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI")) << "the tap-to-play click opens the corridor";
    EXPECT_EQ(engine::SceneObject::Find("CanvasTapToPlay"), nullptr);
    Frames(5);
    auto* doors = engine::FindObjectOfType<DoorsController>();
    ASSERT_NE(doors, nullptr);
    ASSERT_TRUE(doors->tapEnabled());
    Shot("2-corridor.png");

    // A click on the first door, in the middle of the corridor: a new player goes straight into level 1.
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("LevelUI")) << "the door's click loads the level";
    EXPECT_EQ(Get<MatchStateModel>()->GetLevel(), std::optional<std::string>("1"));

    Game* game = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (game = Game::game()) && game->state == Game::State::BRIEFING; }, 10));
    ASSERT_TRUE(BriefingEnds(game)) << "the briefing ends by the banner's clips";
    auto* heroObject = game->heroObject();
    ASSERT_NE(heroObject, nullptr);
    auto* hero = heroObject->GetComponent<Hero>();
    ASSERT_NE(hero, nullptr);
    Frame();
    Shot("3-level.png");

    // What a player sees: the hero's blue body below its head, the patrons' orange ones on their seats, the
    // free seat's cushion, and the room's floor around them.
    const engine::Color32 heroBlue{40, 110, 220, 255}, patronOrange{235, 140, 40, 255}, cushion{150, 92, 52, 255};
    const auto heroStart = heroObject->transform().position();
    const auto below = [](engine::Vector3 p, float by) { return engine::Vector3{p.x, p.y - by, 0}; };
    window().Draw();
    struct Case {
        const char* what;
        SDL_Point at;
        engine::Color32 expected;
    } cases[] = {
        {"the hero", ScreenOf(below(heroStart, 0.44f)), heroBlue},
        {"a patron on its seat", ScreenOf({-5, -1.44f, 0}), patronOrange},
        {"a free seat", ScreenOf({-5, 3.78f, 0}), cushion},
    };
    for (const auto& c : cases) {
        const auto pixel = window().ReadPixel(c.at.x, c.at.y);
        ASSERT_TRUE(pixel) << c.what;
        EXPECT_TRUE(Near(*pixel, c.expected)) << c.what << ": " << Show(*pixel) << " where " << Show(c.expected)
                                              << " was expected";
    }
    window().Present();

    // The watcher's beam: level 1 sets it no time to appear, so it is given one, as the difficulty
    // intervention does; its cone then lies over the floor below it, translucent yellow. The hero waits in
    // the safe zone meanwhile.
    auto watchers = engine::FindObjectsOfType<WatcherBeam>();
    ASSERT_FALSE(watchers.empty());
    watchers.front()->BeamAppearTime(0.5f);
    auto beamOn = [] {
        for (auto* cone : engine::FindObjectsOfType<WatcherBeamCone>())
            if (cone->sceneObject().activeInHierarchy()) return cone;
        return static_cast<WatcherBeamCone*>(nullptr);
    };
    auto* beam = watchers.front();
    ASSERT_TRUE(FramesUntil(
        [&] { return beamOn() && beam->currentWidth >= 0.8f * beam->config.widthParam; }, 10 * 60))
        << "the watcher's beam never opened; its state " << static_cast<int>(beam->state);
    Shot("5-beam.png");
    // Along a line across the room four units below the cone's tip, some floor lies in the cone.
    const auto tip = beamOn()->transform().position();
    window().Draw();
    int inCone = 0, floor = 0;
    for (float x = -9.5f; x <= 9.5f; x += 0.1f) {
        const SDL_Point p = ScreenOf({x, tip.y - 4, 0});
        const auto pixel = window().ReadPixel(p.x, p.y).value_or(engine::Color32{});
        if (Near(pixel, {218, 188, 101, 255}) || Near(pixel, {210, 179, 95, 255})) ++inCone;
        if (Near(pixel, {196, 170, 132, 255}, 3) || Near(pixel, {182, 156, 118, 255}, 3)) ++floor;
    }
    window().Present();
    EXPECT_GT(inCone, 5) << "the cone's translucent yellow over the floor";
    EXPECT_GT(floor, 20) << "the floor beside the cone";

    // A held click on a seat walks the hero there, and the window draws it where it went.
    EXPECT_FALSE(hero->isWalking());
    const SDL_Point seat = ScreenOf({-5, -1, 0});
    Press(seat);
    ASSERT_TRUE(FramesUntil([&] { return hero->isWalking(); }, 30)) << "the hero walks to the clicked seat";
    Frames(20);
    Shot("4-walking.png");
    const auto moved = heroObject->transform().position();
    EXPECT_GT((moved - heroStart).magnitude(), 0.5f) << "the hero has left its start";
    EXPECT_TRUE(Near(Pixel(ScreenOf(below(moved, 0.44f))), heroBlue)) << "the hero is drawn where it walked";
    EXPECT_FALSE(Near(Pixel(ScreenOf(below(heroStart, 0.44f))), heroBlue)) << "and no longer where it was";

    // Held on, the hero stays at that seat until the level is over.
    bool won = false;
    std::optional<LevelEndCause> endScreen;
    Get<LevelWon>()->AddListener([&](bool) { won = true; });
    Get<ShowEndScreen>()->AddListener([&](LevelEndCause cause) { endScreen = cause; });
    ASSERT_TRUE(FramesUntil([&] { return game->state != Game::State::PLAYING; }, 40 * 60))
        << game->mealsEaten << " meals";
    Release(seat);
    // A caught hero is offered a revive first; left to run out, the offer ends the level.
    ASSERT_TRUE(FramesUntil([&] { return endScreen.has_value(); }, 30 * 60)) << static_cast<int>(game->state);
    // The seat lies in the sweep's way: the beam catches the hero there, and the level ends on its end screen.
    EXPECT_FALSE(won);
    EXPECT_EQ(*endScreen, LevelEndCause::FAIL_CAUGHT);
}

// A player who has won level 1: the door leads to the shipped map, drawn over its grass with the stations
// painted from the stars, and a click on the next station asks for its pre-level popup.
class NewPlayerRoad : public WindowRoad {
protected:
    NewPlayerRoad() { answered = false; }
};

TEST_F(NewPlayerRoad, ANewPlayerTurnsTheAgeWheelWithTheMouseAnswersOkAndTapsIntoTheCorridor) {
    auto* tap = OpenStartScene();
    ASSERT_NE(tap, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
    auto* age = canvas->transform().Find("AgeScreen");
    ASSERT_NE(age, nullptr);
    ASSERT_TRUE(age->sceneObject().activeInHierarchy()) << "a new player is asked the age";
    auto* wheelObject = age->Find("Panel/AgeWheel");
    ASSERT_NE(wheelObject, nullptr);
    auto* wheel = wheelObject->sceneObject().GetComponent<ModalUnderAgeScrollControl>();
    ASSERT_NE(wheel, nullptr);
    Frames(3);
    ASSERT_EQ(wheel->ParentAnch.Get()->transform().childCount(), 201);
    EXPECT_EQ(ModalUnderAgeScrollControl::CentarElement()->name(), "item_0") << "the wheel opens on its middle dash";

    Click(CentreOf(tap->sceneObject()));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TapToPlay") << "no tap to play before the answer";
    auto* ok = age->Find("Panel/Ok");
    ASSERT_NE(ok, nullptr);
    Click(CentreOf(ok->sceneObject()));
    EXPECT_TRUE(age->sceneObject().activeInHierarchy()) << "OK on a dash answers nothing";

    // Ten notches of the mouse wheel towards the player bring up the numbers 1 to 10.
    const SDL_Point onWheel = CentreOf(wheelObject->sceneObject());
    for (int notch = 0; notch < 10; ++notch) Wheel(onWheel, -1);
    Frames(3);
    EXPECT_EQ(wheel->SelectedYear(), 10);
    Shot("0-age.png");

    // Then a drag upwards by three entries, held still before letting go; the snap centres the number.
    auto entry = [&](int i) { return &wheel->ParentAnch.Get()->transform().Find("item_" + std::to_string(i))->sceneObject(); };
    const int spacing = CentreOf(*entry(11)).y - CentreOf(*entry(10)).y;
    ASSERT_GT(spacing, 20) << "entries are laid out one under the other";
    Press(onWheel);
    Frame();
    for (int step = 1; step <= 6; ++step) {
        Move({onWheel.x, onWheel.y - step * spacing / 2});
        Frame();
    }
    Frames(60);
    Release({onWheel.x, onWheel.y - 3 * spacing});
    ASSERT_TRUE(FramesUntil([&] { return !wheel->SnapArmed(); }, 5 * 60)) << "the snap settles";
    const int chosen = wheel->SelectedYear();
    EXPECT_GE(chosen, 13);
    EXPECT_LE(chosen, 14);
    const float centreLine = wheel->CentarAnch.Get()->transform().position().y;
    EXPECT_NEAR(ModalUnderAgeScrollControl::CentarElement()->transform().position().y, centreLine, 0.05f);

    Click(CentreOf(ok->sceneObject()));
    EXPECT_FALSE(age->sceneObject().activeInHierarchy()) << "the answered age screen goes";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isAgePromptAnswered", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", -1), 1) << "allowed from 13";

    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI")) << "the tap-to-play click opens the corridor";
    EXPECT_EQ(engine::SceneObject::Find("CanvasTapToPlay"), nullptr);
    Frames(5);
    EXPECT_NE(engine::FindObjectOfType<DoorsController>(), nullptr);
}

TEST_F(WindowRoad, AReturningPlayerClicksThroughTheCorridorToTheShippedMapAndOntoItsNextStation) {
    EarnByPlaying(1);  // level 1 won in an earlier session
    ASSERT_FALSE(HasFatalFailure());
    auto* tap = OpenStartScene();
    ASSERT_NE(tap, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> asked;
    Get<PreLevelPopupModalStarted>()->AddListener([&](int index) { asked.push_back(index); });

    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI"));
    Frames(5);
    ASSERT_TRUE(engine::FindObjectOfType<DoorsController>()->tapEnabled());
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI")) << "the first door takes a player past level 1 to the map";
    MapUI* map = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (map = engine::FindObjectOfType<MapUI>()) && map->allLevels.size() >= 2; },
                                  60));
    ASSERT_TRUE(FramesUntil([&] { return !map->pinAnimating(); }, 6 * 60));
    Frames(10);
    Shot("6-map.png");

    auto* done = map->allLevels[0].Get() ? &map->allLevels[0].Get()->sceneObject() : nullptr;
    auto* next = map->allLevels[1].Get() ? &map->allLevels[1].Get()->sceneObject() : nullptr;
    ASSERT_NE(done, nullptr);
    ASSERT_NE(next, nullptr);
    const auto doneRect = DrawnRect(*done), nextRect = DrawnRect(*next);
    ASSERT_TRUE(doneRect && nextRect) << "the stations are drawn";
    // Left of each station's number: the plate's face, green for a won level, yellow for the next one.
    auto face = [](const SDL_FRect& r) {
        return SDL_Point{static_cast<int>(r.x + r.w * 0.25f), static_cast<int>(r.y + r.h / 2)};
    };
    EXPECT_TRUE(Near(Pixel(face(*doneRect)), {80, 190, 100, 255})) << Show(Pixel(face(*doneRect)));
    EXPECT_TRUE(Near(Pixel(face(*nextRect)), {250, 200, 60, 255})) << Show(Pixel(face(*nextRect)));
    EXPECT_TRUE(Near(Pixel({width / 2 - 200, height / 2}), {143, 199, 120, 255}))
        << "the map camera's grass: " << Show(Pixel({width / 2 - 200, height / 2}));

    asked.clear();
    Click(CentreOf(*next));
    EXPECT_EQ(asked, std::vector<int>{1}) << "the click on station 2 asks for its pre-level popup";
}

// The way back from a level: the next station's pre-level popup is played through its button, the level
// fails on time, and the end screen's map button leads back to the map. Every click lands where the drawer
// lays the button out; what it leads to shows it reached the button (the popups are drawn over the scenes' UI). The popups' clips
// end through their relays; the level's briefing and the end screen's slide-in and slide-out, which have no
// clips in the code-made layouts, are the relays' signals sent by hand.
TEST_F(WindowRoad, FromTheMapsPreLevelPopupIntoALevelAndFromItsEndScreenBackToTheMap) {
    EarnByPlaying(1);  // level 1 won in an earlier session
    ASSERT_FALSE(HasFatalFailure());
    auto* tap = OpenStartScene();
    ASSERT_NE(tap, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI"));
    Frames(5);
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("MapUI"));
    MapUI* map = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (map = engine::FindObjectOfType<MapUI>()) && map->allLevels.size() >= 2; },
                                  60));
    ASSERT_TRUE(FramesUntil([&] { return !map->pinAnimating(); }, 6 * 60));
    Frames(10);

    // A click at the centre of where the drawer lays the object out.
    auto clickOn = [&](const engine::SceneObject& target, const char* what) {
        const SDL_Point at = CentreOf(target);
        ASSERT_TRUE(at.x >= 0 && at.x < width && at.y >= 0 && at.y < height) << what << " lies outside the window";
        Click(at);
    };
    ASSERT_NE(map->allLevels[1].Get(), nullptr);
    Click(CentreOf(map->allLevels[1].Get()->sceneObject()));
    ModalPopupPreLevel* preLevel = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            preLevel = engine::FindObjectOfType<ModalPopupPreLevel>();
            return preLevel && preLevel->startButton->interactable;
        },
        60))
        << "the pre-level popup never came in";
    EXPECT_EQ(preLevel->title->text, "Level 2");
    Shot("7-prelevel.png");
    clickOn(preLevel->startButton->sceneObject(), "the pre-level play button");
    ASSERT_TRUE(WaitForScene("LevelUI")) << "play never loaded the level";
    EXPECT_EQ(Get<MatchStateModel>()->GetLevel(), std::optional<std::string>("2"));

    Game* game = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (game = Game::game()) && game->state == Game::State::BRIEFING; }, 10));
    ASSERT_TRUE(BriefingEnds(game)) << "the briefing ends by the banner's clips";
    Frame();
    Shot("8-level.png");
    // The hero waits where it starts: the level fails (caught or out of time), the revive offer runs out,
    // and the failure's end screen comes in.
    ModalPopupEndScreen* screen = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            screen = engine::FindObjectOfType<ModalPopupEndScreen>();
            return screen && screen->sceneObject().activeInHierarchy();
        },
        120 * 60))
        << "no end screen; the level's state " << static_cast<int>(game->state);
    // The screen slides in by its own clip.
    Frames(30);
    EXPECT_FALSE(screen->isWin);
    Shot("9-endscreen.png");
    engine::SceneObject* exit = nullptr;
    for (auto* b : screen->GetComponentsInChildren<engine::Button>())
        if (b->sceneObject().name() == "Exit") exit = &b->sceneObject();
    ASSERT_NE(exit, nullptr) << "the failure's map button is shown";
    clickOn(*exit, "the end screen's map button");
    EXPECT_EQ(screen->action, ModalPopupEndScreen::ActionAfterAnimOut::EXIT);
    // Its out clip's end closes it and takes the player to the map.
    ASSERT_TRUE(WaitForScene("MapUI")) << "the map button never led back to the map";
    ASSERT_TRUE(FramesUntil([&] { return engine::FindObjectOfType<MapUI>() != nullptr; }, 60));
    EXPECT_EQ(Game::game(), nullptr);
    Frames(10);
    Shot("10-map-again.png");
}

TEST_F(WindowRoad, EscapeInTheCorridorAsksToQuitAndClosingTheWindowSavesTheGame) {
    auto* tap = OpenStartScene();
    ASSERT_NE(tap, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI"));
    Frames(5);
    int quitAsked = 0;
    MainBinder().GetInstance<QuitAppModalOpen>()->AddListener([&] { ++quitAsked; });
    Key(SDLK_ESCAPE);
    EXPECT_EQ(quitAsked, 1) << "one Escape in the corridor asks once whether to quit";

    // The window's close button: the real-time runner's quit notice, on which the game saves its clock.
    const auto saved = dataDir() / "PlayerPrefs.json";
    auto savedText = [&] {
        std::ifstream prefs(saved);
        return std::string((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    };
    engine::PlayerPrefs::DeleteKey(ServerTime::TimeDiff);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    ASSERT_EQ(savedText().find(ServerTime::TimeDiff), std::string::npos);
    CloseWindow();
    const std::string text = savedText();
    EXPECT_NE(text.find(ServerTime::TimeDiff), std::string::npos) << "the saved preferences: " << text;
}

// The level at the window's default landscape size and at a phone's portrait
// one: the room's four corners, the watcher's head at the top of its figure,
// and the patrons on their seats all lie inside the window and are drawn.
class WindowRoadFraming : public WindowRoad, public ::testing::WithParamInterface<SDL_Point> {
protected:
    void SetUp() override {
        width = GetParam().x;
        height = GetParam().y;
        WindowRoad::SetUp();
    }
};

TEST_P(WindowRoadFraming, TheLevelShowsTheWholeRoomItsPatronsAndTheWatchersHead) {
    Game* game = EnterLevelOne();
    ASSERT_NE(game, nullptr);
    Frame();
    Shot(("framing-" + std::to_string(width) + "x" + std::to_string(height) + ".png").c_str());

    // The watcher's figure: its picture's head (skin) just below the picture's top.
    engine::SpriteRenderer* figure = nullptr;
    for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>())
        if (r->sceneObject().name() == "Watcher") figure = r;
    ASSERT_NE(figure, nullptr);
    const auto at = figure->transform().position();
    const float size = figure->transform().lossyScale().y;  // the placeholder is one unit square
    const engine::Color32 skin{230, 190, 150, 255}, patronOrange{235, 140, 40, 255};
    auto floor = [](engine::Color32 c) {
        return Near(c, {196, 170, 132, 255}, 4) || Near(c, {182, 156, 118, 255}, 4);
    };
    // The room's picture spans 20 x 19 units around (0, 0.5).
    struct Case {
        const char* what;
        engine::Vector3 world;
        std::function<bool(engine::Color32)> seen;
    } cases[] = {
        {"the watcher's head, near the figure's top", {at.x, at.y + size * (0.5f - 20.0f / 128), 0},
         [&](engine::Color32 c) { return Near(c, skin); }},
        {"the room's upper left corner", {-9.8f, 9.8f, 0}, floor},
        {"the room's upper right corner", {9.8f, 9.8f, 0}, floor},
        {"the room's lower left corner", {-9.8f, -8.8f, 0}, floor},
        {"the room's lower right corner", {9.8f, -8.8f, 0}, floor},
        {"the left patron", {-5, -1.44f, 0}, [&](engine::Color32 c) { return Near(c, patronOrange); }},
        {"the right patron", {5, -1.44f, 0}, [&](engine::Color32 c) { return Near(c, patronOrange); }},
    };
    window().Draw();
    for (const auto& c : cases) {
        const SDL_Point p = ScreenOf(c.world);
        if (p.x < 0 || p.x >= width || p.y < 0 || p.y >= height) {
            ADD_FAILURE() << c.what << " lies outside the window, at " << p.x << "," << p.y;
            continue;
        }
        const auto pixel = window().ReadPixel(p.x, p.y);
        ASSERT_TRUE(pixel) << c.what;
        EXPECT_TRUE(c.seen(*pixel)) << c.what << ": " << Show(*pixel) << " at " << p.x << "," << p.y;
    }
    window().Present();

    // The HUD's top row (level 1 hides its pause button): each element inside the window, none over another.
    auto* hud = engine::FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr);
    std::vector<std::pair<const char*, SDL_FRect>> row;
    for (auto [what, object] : {std::pair<const char*, engine::SceneObject*>{"the meals", hud->scoreCounter.Get()},
                                {"the score bar", &hud->scoreBarBg->sceneObject()},
                                {"the clock", hud->timerCounter.Get()}}) {
        ASSERT_NE(object, nullptr) << what;
        const auto r = DrawnRect(*object);
        ASSERT_TRUE(r) << what << " is not drawn";
        EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->x + r->w <= width && r->y + r->h <= height && r->w > 20)
            << what << " at " << r->x << "," << r->y << " " << r->w << "x" << r->h;
        for (const auto& [other, o] : row)
            EXPECT_FALSE(r->x < o.x + o.w && o.x < r->x + r->w && r->y < o.y + o.h && o.y < r->y + r->h)
                << what << " lies over " << other;
        row.emplace_back(what, *r);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowRoadFraming, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{540, 960}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace Zintar::testing
