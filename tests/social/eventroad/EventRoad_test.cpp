// The running timed event on the shipped game started headless, as a run of
// the game starts it (Runner::StartGame: its component types, binding tables,
// scene list, the shipped content and data, with the local game server, which
// always runs one event). The player's presses go to the buttons as the UI
// delivers a click (OnPointerClick, so a hidden or disabled button takes none),
// the corridor's door takes a short tap as its gestures deliver it, and the hero is
// steered by a finger on the screen: a new player wins level 1 behind the
// corridor's first door, and on the map the event button reads "Available",
// its popup signs up under the proposed name, GO plays an event level to its
// end on a wizard's seat (its first block earns "You_shall_not_pass", reported
// to the games service), and back on the map the current-event popup shows the
// level's meals as the event score, which the leaderboard's line and the
// server's top of the bucket show too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "../../gameplay/play/ScriptedPlayer.h"
#include "../../kernel/ioc/IocFixture.h"
#include "EventRoadChecks.h"
#include "GameRunner.h"
#include "LocalGameServer.h"
#include "gameplay/level/Game.h"
#include "kernel/application/GameApplication.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IocRoot.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/start/StartScene.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventData.h"
#include "platform/engine/Input.h"
#include "platform/engine/InputField.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "popups/events/ModalPopupCurrentEvent.h"
#include "social/achievements/AchievementStateModel.h"
#include "social/events/EventConfigModel.h"
#include "social/events/EventStateModel.h"
#include "social/events/EventSystemService.h"

namespace Zintar::testing {
namespace {

class HeadlessEventRoad : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ResetIocStatics();
        Runner::RunnerOptions options;
        options.dataDir = engine::Application::persistentDataPath();
        options.headless = true;
        const char* content = std::getenv("ZINTAR_CONTENT_DIR");
        server = std::make_unique<zintar::testing::LocalGameServer>(
            ZINTAR_GAME_SERVER, *options.dataDir, content && *content ? content : ZINTAR_CONTENT);
        ASSERT_FALSE(server->url().empty()) << server->error();
        options.server = server->url();
        // A returning player's device: the age answered, old enough for the social services (the
        // start-up signs in to the games service).
        engine::PlayerPrefs::SetInt("isAgePromptAnswered", 1);
        engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::ResetForTests();
        const auto started = Runner::StartGame(options);
        ASSERT_TRUE(started.ok()) << started.error;
        engine::Random::InitState(39);
    }
    void TearDown() override {
        engine::Input::SetTouches({});
        engine::Time::SetTimeScale(1.0f);
        engine::Engine::ResetForTests();
        ResetIocStatics();
        server.reset();
    }

    void Frame() { engine::Engine::Instance().Tick(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until the condition holds, at most `limit`.
    bool FramesUntil(const std::function<bool()>& condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // What waits on the server (another process): frames, a millisecond apart, until the
    // condition holds or the real seconds have passed.
    bool WaitUntil(const std::function<bool()>& condition, double seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static ioc::InjectionBinder& GameBinder() {
        auto* kernel = dynamic_cast<GameApplication*>(GameApplication::Instance());
        if (!kernel) throw std::logic_error("HeadlessEventRoad: the game's kernel is not up");
        return kernel->GetComponent<IocRoot>()->GameRoot()->gameContext()->injectionBinder();
    }
    static bool GameContextUp() {
        auto* kernel = dynamic_cast<GameApplication*>(GameApplication::Instance());
        auto* root = kernel ? kernel->GetComponent<IocRoot>() : nullptr;
        return root && root->GameRoot() && root->GameRoot()->gameContext();
    }
    template <class T>
    static std::shared_ptr<T> Get() {
        return GameBinder().GetInstance<T>();
    }
    static bool SceneLoaded(std::string_view scene) {
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            if (engine::SceneManager::GetSceneAt(i).name() == scene) return true;
        return false;
    }

    // The first shown text (its object active, the component enabled) that contains `text`.
    static engine::Text* Shown(std::string_view text) {
        for (auto* t : engine::FindObjectsOfType<engine::Text>())
            if (t->enabled() && t->sceneObject().activeInHierarchy() && t->text.find(text) != std::string::npos)
                return t;
        return nullptr;
    }
    static std::string AllShown() {
        std::string all;
        for (auto* t : engine::FindObjectsOfType<engine::Text>())
            if (t->enabled() && t->sceneObject().activeInHierarchy() && !t->text.empty()) all += "[" + t->text + "] ";
        return all;
    }
    // A click on a button, as the UI delivers it (a button that is hidden or not interactable takes none).
    void Press(engine::SceneObject& object) {
        auto* button = object.GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << object.name() << " is no button";
        ASSERT_TRUE(object.activeInHierarchy() && button->interactable) << object.name() << " cannot be pressed";
        button->OnPointerClick(engine::PointerEventData{});
        Frames(20);
    }
    // The button labelled exactly `label` (its own text or its child's).
    void PressLabel(std::string_view label) {
        for (auto* t : engine::FindObjectsOfType<engine::Text>()) {
            if (t->text != label || !t->sceneObject().activeInHierarchy()) continue;
            for (engine::Transform* at = &t->transform(); at; at = at->parent())
                if (at->sceneObject().GetComponent<engine::Button>()) return Press(at->sceneObject());
        }
        FAIL() << "no button labelled \"" << label << "\"; shown: " << AllShown();
    }

    std::unique_ptr<zintar::testing::LocalGameServer> server;
};

TEST_F(HeadlessEventRoad, APlayerJoinsTheRunningEventPlaysItsLevelAndFindsTheScoreOnItsLeaderboard) {
    // --- The opening scene, once the start-up's download has brought the running event.
    engine::Button* tap = nullptr;
    std::string eventId;
    ASSERT_TRUE(WaitUntil([&] {
        auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
        auto* start = canvas ? canvas->GetComponent<StartingLoader>() : nullptr;
        tap = start ? start->tapToPlayButton.Get() : nullptr;
        if (eventId.empty() && GameContextUp()) eventId = RunningEventId(*Get<EventConfigModel>());
        return tap && tap->sceneObject().activeInHierarchy() && LevelLoader::Loader() && !eventId.empty();
    }, 60))
        << "tap to play and the server's running event";
    Press(tap->sceneObject());
    DoorsController* doors = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (doors = engine::FindObjectOfType<DoorsController>()) && doors->tapEnabled(); }));
    // A short tap in the middle of the screen, on the first door, as the corridor's gestures deliver it:
    // a new player goes straight into level 1, won by a finger held on a patron's seat.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    doors->OnShortTap(camera->pixelWidth() / 2.0f, camera->pixelHeight() / 2.0f);
    ASSERT_TRUE(WaitUntil([] { return Game::game() && Game::game()->state == Game::State::PLAYING; }))
        << "the first door leads into level 1; shown: " << AllShown();
    ASSERT_TRUE(FramesUntil([] {
        ScriptedPlayer::HoldAt({-5, -1});
        return Game::game()->state != Game::State::PLAYING;
    }, 90 * 60));
    engine::Input::SetTouches({});
    ASSERT_TRUE(FramesUntil([] { return Shown("NEXT") != nullptr; }, 20 * 60)) << "level 1 won; shown: " << AllShown();
    Frames(120);
    PressLabel("NEXT");
    MapUI* map = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return SceneLoaded("MapUI") && (map = engine::FindObjectOfType<MapUI>()) && !map->pinAnimating();
    })) << "the won level leads to the map";
    // The map offers the next level by itself; its pre-level popup is closed first.
    ASSERT_TRUE(FramesUntil([] { return Shown("PLAY") != nullptr; }, 5 * 60)) << AllShown();
    Frames(30);
    PressLabel("X");
    ASSERT_TRUE(FramesUntil([] { return !Shown("PLAY"); }, 120)) << AllShown();

    // --- The map's event button, its popup and the sign-up.
    auto* button = engine::SceneObject::Find("Map")->transform().Find("Hud/Event/Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return button->sceneObject().activeInHierarchy() && Shown("Available"); }, 120))
        << "the event button counts the event as open; shown: " << AllShown();
    Press(button->sceneObject());
    ASSERT_TRUE(FramesUntil([] { return Shown("NEW EVENT") && Shown(" Days"); }, 120)) << AllShown();
    PressLabel("SIGN UP");
    ASSERT_TRUE(FramesUntil([] { return Shown("YOUR EVENT NAME") != nullptr; }, 120)) << AllShown();
    Frames(30);
    auto* field = engine::FindObjectOfType<engine::InputField>();
    ASSERT_NE(field, nullptr);
    const std::string name = field->text;
    ASSERT_GE(name.size(), 3u) << "a name is proposed";
    PressLabel("JOIN");
    ASSERT_TRUE(WaitUntil([] { return Shown("NEXT GOAL: 5 FOOD") != nullptr; })) << AllShown();
    ASSERT_EQ(Get<EventSystemService>()->CheckEventState(), EventDispatch::showCurrent) << "registered";

    // --- GO: an event level, played to its end holding the wizard's seat.
    auto* popup = engine::FindObjectOfType<ModalPopupCurrentEvent>();
    ASSERT_NE(popup, nullptr);
    Press(popup->transform().Find("Frame/Go")->sceneObject());
    ASSERT_TRUE(WaitUntil([] {
        return Game::game() && Game::game()->level && Game::game()->state == Game::State::PLAYING;
    })) << "the event level never started; shown: " << AllShown();
    Game* game = Game::game();
    const int level = std::stoi(game->level->id);
    EXPECT_TRUE(level >= 101 && level < 104) << "one of the event's levels: " << game->level->id;
    EXPECT_EQ(game->eventMaxPrize, 200) << "the event's largest prize is the level's goal";
    ASSERT_TRUE(FramesUntil([&] {
        ScriptedPlayer::HoldAt({-5, -1});
        return game->state != Game::State::PLAYING;
    }, 150 * 60)) << game->mealsEaten;
    engine::Input::SetTouches({});
    const int meals = game->mealsEaten;
    ASSERT_GE(meals, 2);
    ASSERT_TRUE(FramesUntil([] { return Shown("MAP") || Shown("NEXT"); }, 20 * 60)) << AllShown();
    EXPECT_EQ(Get<EventStateModel>()->GetEventScore(eventId), meals) << "the level's meals are the event score";
    EXPECT_TRUE(Get<AchievementStateModel>()->GetAchievementStatus("You_shall_not_pass"));
    EXPECT_TRUE(ReportedComplete("zintar.achievement.you_shall_not_pass"));

    // --- Back on the map: the current-event popup by itself, then its leaderboard.
    Frames(60);
    PressLabel(Shown("MAP") ? "MAP" : "NEXT");
    ASSERT_TRUE(WaitUntil([] { return SceneLoaded("MapUI") && Shown("LEADERBOARD") && Shown("NEXT GOAL"); }))
        << AllShown();
    EXPECT_NE(Shown(std::to_string(meals)), nullptr) << "the event score is shown; shown: " << AllShown();
    // The player's line: the name and, beside it, the score.
    const auto line = [&] { return LineShows(Shown(name), meals); };
    PressLabel("LEADERBOARD");
    EXPECT_TRUE(WaitUntil(line)) << "the player and neighbours; shown: " << AllShown();
    // The top of the bucket ranks the uploaded rows: the device's upload at the match's end carried the score.
    PressLabel("TOP");
    EXPECT_TRUE(WaitUntil(line)) << "the top lines; shown: " << AllShown();
}

}  // namespace
}  // namespace Zintar::testing
