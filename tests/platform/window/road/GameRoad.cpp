/*
 * Runs the game inside the test process and drives it one fixed step at a time. Start clears what
 * an earlier run left in the process, starts the game and opens its window; Stop takes both down,
 * and the two are paired again at each restart. Input helpers only queue SDL events, which reach
 * the game as Frame alternates an engine tick with the window's turn, so nothing happens until
 * frames are run. The finders ask the window's drawer what it lays out now, and the waiting
 * helpers repeat such questions between frames. EarnByPlaying combines all of these into complete
 * won levels.
 */
#include "GameRoad.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <regex>
#include <thread>

#include "../../../gameplay/play/ScriptedPlayer.h"
#include "../../../kernel/ioc/IocFixture.h"
#include "../SdlEvents.h"
#include "ProcessStatics.h"
#include "TempDir.h"
#include "economy/levels/LevelStateModel.h"
#include "gameplay/level/Game.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/start/StartScene.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Zintar::testing {

namespace fs = std::filesystem;

namespace {

// Every process-wide static a start-up fills, cleared so the next one starts as a new process would.
void ResetGameStatics() {
    zintar::testing::ResetProcessStatics();
    ResetIocStatics();
}

// The data folder of a test: removed with the fixture's process-wide holder.
std::unique_ptr<zintar::testing::TempDir>& DataFolder() {
    // Handed out by reference, so that SetUp fills and TearDown empties the same pointer, which
    // outlives the fixture object.
    static std::unique_ptr<zintar::testing::TempDir> folder;
    return folder;
}

}  // namespace

void GameRoad::SetUp() {
    // A fatal failure here skips the test body, but TearDown still runs, so the clean-up has to
    // cope with a window and server that were never made.
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        << "the window road needs a display: run it through scripts/test (which starts Xvfb) or xvfb-run";
    DataFolder() = std::make_unique<zintar::testing::TempDir>("zintar-road");
    dataDir_ = DataFolder()->path() / "data";
    options_.dataDir = dataDir_;
    options_.width = width;
    options_.height = height;
    if (withServer) {
        // The folder has to exist before the server starts, because the server is given it, and
        // the server has to be up before Start, because its address goes into the options the game
        // starts with.
        fs::create_directories(dataDir_);
        // The content the game takes (scripts/play gives the server the same).
        const char* content = std::getenv("ZINTAR_CONTENT_DIR");
        server_ = std::make_unique<zintar::testing::LocalGameServer>(ZINTAR_GAME_SERVER, dataDir_,
                                                    content && *content ? content : ZINTAR_ART_DIR "/..");
        ASSERT_FALSE(server_->url().empty()) << server_->error();
        options_.server = server_->url();
    }
    Start();
}

void GameRoad::TearDown() {
    // The game goes first, while its server still answers, then the server, and the folder last,
    // since both of them work in it.
    Stop();
    server_.reset();
    DataFolder().reset();
}

void GameRoad::PresetAgeAnswered(bool socialAllowed) {
    engine::PlayerPrefs::SetInt("isAgePromptAnswered", 1);
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", socialAllowed ? 1 : 0);
}

// Runs for the first start and for each Restart, so Preset is applied again over whatever the game
// saved in between. A fatal assertion leaves only this function: a caller that goes on afterwards
// must check HasFatalFailure before it uses the window.
void GameRoad::Start() {
    ResetGameStatics();
    fs::create_directories(dataDir_);
    engine::Application::SetPersistentDataPath(dataDir_);
    Preset();
    // What Preset wrote is saved before the preferences are reset, so that the values are stored
    // by the time the start-up asks for them.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::ResetForTests();

    const auto started = Runner::StartGame(options_);
    ASSERT_TRUE(started.ok()) << started.error;
    // Seeded after the start-up, so every road plays the same game.
    engine::Random::InitState(11);
    // Without vsync a present does not wait for the display, so stepped frames can run faster than
    // real time.
    auto windowOptions = Runner::GameWindowOptions(options_);
    windowOptions.software = true;
    windowOptions.vsync = false;
    std::string error;
    window_ = engine::window::GameWindow::Open(windowOptions, error);
    ASSERT_TRUE(window_) << error;
}

// May run twice in a row: CloseWindow and GameQuitsByItself call it, and TearDown calls it again.
// Afterwards there is no window, so Frame, the input helpers and the finders must not be called
// until Restart.
void GameRoad::Stop() {
    window_.reset();
    engine::Engine::ResetForTests();
    ResetGameStatics();
}

void GameRoad::Frame() {
    // The tick comes before the window's turn, so an event pushed before this call is taken at its
    // end and can first affect the game in the following tick. The step is the same however long
    // the frame really took.
    engine::Engine::Instance().Tick(kFrame);
    window_->AfterFrame();
}

void GameRoad::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// The condition is tested before each frame and once more after the last, so a limit of 120 means
// up to 120 frames (two seconds of game time) and 121 tests. A condition that already holds costs
// no frame.
bool GameRoad::FramesUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        Frame();
    }
    return condition();
}

// Only real time bounds this loop. Each round advances the game by 1/60 s but may take little more
// than the 1 ms sleep, so 30 real seconds can cover far more than 30 seconds of game time. The
// sleep leaves the processor to the server between frames.
bool GameRoad::WaitUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// A loaded scene alone is not enough, as the loader's bar may still be filling over it. Having no
// loader at all counts as finished.
bool GameRoad::SceneShown(std::string_view scene) const {
    bool loaded = false;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (engine::SceneManager::GetSceneAt(i).name() == scene) loaded = true;
    if (!loaded) return false;
    auto* loader = LevelLoader::Loader();
    return !loader || loader->progressBarAmount() >= 1.0f;
}

bool GameRoad::WaitForScene(std::string_view scene, double seconds) {
    return WaitUntil([&] { return SceneShown(scene); }, seconds);
}

// SDL copies the event into its queue, so passing the address of a parameter is fine. It returns 1
// only when the event was queued; 0 means an event filter dropped it, and a negative number is an
// error.
void GameRoad::Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void GameRoad::Press(SDL_Point at) { Push(sdl::Button(window_->sdlWindow(), SDL_MOUSEBUTTONDOWN, at)); }
void GameRoad::Release(SDL_Point at) { Push(sdl::Button(window_->sdlWindow(), SDL_MOUSEBUTTONUP, at)); }
void GameRoad::Move(SDL_Point at, bool held) { Push(sdl::Motion(window_->sdlWindow(), at, held)); }

// The first frame after the press takes it from the queue and the second lets the game tick with
// the button down; the release gets the same two frames. With one frame fewer, the game could get
// both before it had ticked on the press.
void GameRoad::Click(SDL_Point at) {
    Press(at);
    Frames(2);
    Release(at);
    Frames(2);
}

void GameRoad::Drag(SDL_Point from, SDL_Point to, int steps) {
    Press(from);
    Frame();
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing keeps the integer steps even and ends exactly on the target:
        // from x 100 to 150 in 8 steps gives 106, 112, 118 and so on up to 150.
        Move({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
        Frame();
    }
    Release(to);
    Frames(2);
}

void GameRoad::Wheel(SDL_Point at, int notches) {
    // The pointer is brought over the point first, with no button held, so that the notch goes to
    // what lies there. The single frame only takes the events; the game ticks on them in the
    // caller's next frame.
    Move(at, false);
    Push(sdl::Wheel(window_->sdlWindow(), static_cast<float>(notches), at));
    Frame();
}

void GameRoad::Key(SDL_Keycode key) {
    Push(sdl::KeyDown(window_->sdlWindow(), key));
    Frames(2);
}

// Maps the orthographic view onto the window and turns y over, as world y grows upwards and window
// y downwards. With the camera at the origin, size 5 and 1280 x 720 pixels, the world point (0, 1)
// lies 6/10 up the view, 432 pixels from the bottom, so the result is about (640, 288). Without a
// main camera it is (-1, -1), which is off the window.
SDL_Point GameRoad::ScreenOf(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {-1, -1};
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * camera->aspect();
    const auto at = camera->transform().position();
    const float x = (world.x - at.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth();
    const float y = (world.y - at.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight();
    return {static_cast<int>(x), camera->pixelHeight() - static_cast<int>(y)};
}

engine::Button* GameRoad::WaitForTapToPlay() {
    engine::Button* tap = nullptr;
    WaitUntil([&] {
        auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
        auto* start = canvas ? canvas->GetComponent<StartingLoader>() : nullptr;
        tap = start ? start->tapToPlayButton.Get() : nullptr;
        return tap && tap->sceneObject().activeInHierarchy();
    });
    // Tested again because the wait may run out with the button found but still inactive; callers
    // then get null instead of a button that cannot be clicked.
    return tap && tap->sceneObject().activeInHierarchy() ? tap : nullptr;
}

void GameRoad::MarkLevelWon(const std::string& id, int stars) {
    auto levels = Get<LevelStateModel>();
    auto row = levels->GetLevel(id);
    // Replaces the row's whole progress with the one stars entry; the rest of the row is kept as
    // read.
    row.progress = {GameElementData::CreateState("LEVEL_STARS", stars)};
    ASSERT_TRUE(levels->SetLevel(row)) << "level " << id;
}

::testing::AssertionResult GameRoad::ThroughTheFirstDoorToTheMap(engine::Button& tap) {
    Click(CentreOf(tap.sceneObject()));
    if (!WaitForScene("CorridorUI")) return ::testing::AssertionFailure() << "tap to play never opened the corridor";
    if (!FramesUntil([] {
            auto* doors = engine::FindObjectOfType<DoorsController>();
            return doors && doors->tapEnabled();
        }, 120))
        return ::testing::AssertionFailure() << "the corridor's doors never took taps";
    Frames(5);
    // The door is clicked at the middle of the window, not looked up as an object, so this relies
    // on the corridor standing with its first door there.
    Click({width / 2, height / 2});
    if (!WaitForScene("MapUI")) return ::testing::AssertionFailure() << "the first door never led to the map";
    MapUI* map = nullptr;
    // The map is looked up anew before each frame, since its component may not exist in the first
    // ones. Six seconds of game time are allowed for the pin.
    if (!FramesUntil([&] { return (map = engine::FindObjectOfType<MapUI>()) && !map->pinAnimating(); }, 6 * 60))
        return ::testing::AssertionFailure() << "the map's pin never stood still";
    return ::testing::AssertionSuccess();
}

// The rectangle is the whole one laid out, not cut to a scroll view or mask, and says nothing
// about visibility. An object the drawer does not visit gives no value.
std::optional<SDL_FRect> GameRoad::DrawnRect(const engine::SceneObject& object) const {
    std::optional<SDL_FRect> found;
    window_->drawer().VisitUi([&](const engine::window::SceneDrawer::UiElement& e) {
        if (e.object == &object) found = e.rect;
    });
    return found;
}

SDL_Point GameRoad::CentreOf(const engine::SceneObject& object) const {
    const auto r = DrawnRect(object);
    if (!r) return {-1, -1};
    return {static_cast<int>(r->x + r->w / 2), static_cast<int>(r->y + r->h / 2)};
}

namespace {

// Decides what counts as a text the player can see: text that is not empty, enabled, active and
// not fully transparent, whose rectangle overlaps both the window and its clip. Part of it is
// enough, but touching an edge is not: in a list clipped to y 100 to 690, a line starting at 680
// is shown and one starting at 690 is not.
bool Shown(const engine::window::SceneDrawer::UiElement& e, int width, int height) {
    const auto* text = e.object->GetComponent<engine::Text>();
    if (!text || !text->enabled() || text->text.empty() || e.alpha <= 0 || text->color.a <= 0) return false;
    if (!e.object->activeInHierarchy()) return false;
    // On the window, and inside the scroll views and masks above it (e.clip lies within the window).
    const SDL_FRect& c = e.clip;
    return e.rect.x < std::min<float>(width, c.x + c.w) && e.rect.y < std::min<float>(height, c.y + c.h) &&
           e.rect.x + e.rect.w > std::max(0.0f, c.x) && e.rect.y + e.rect.h > std::max(0.0f, c.y);
}

}  // namespace

// Matches part of a string and keeps the first hit, so a short label can find a longer text drawn
// earlier: "GO" also matches "NEXT GOAL: 5 FOOD". In such a case, find the button's object and
// click its centre instead.
engine::SceneObject* GameRoad::TextObject(std::string_view text) const {
    engine::SceneObject* found = nullptr;
    window_->drawer().VisitUi([&](const engine::window::SceneDrawer::UiElement& e) {
        if (!found && Shown(e, window_->outputWidth(), window_->outputHeight()) &&
            e.object->GetComponent<engine::Text>()->text.find(text) != std::string::npos)
            found = e.object;
    });
    return found;
}

std::optional<SDL_FRect> GameRoad::TextOnScreen(std::string_view text) const {
    auto* object = TextObject(text);
    return object ? DrawnRect(*object) : std::nullopt;
}

std::vector<std::string> GameRoad::DrawnTexts() const {
    std::vector<std::string> texts;
    window_->drawer().VisitUi([&](const engine::window::SceneDrawer::UiElement& e) {
        if (Shown(e, window_->outputWidth(), window_->outputHeight()))
            texts.push_back(e.object->GetComponent<engine::Text>()->text);
    });
    return texts;
}

// True means only that the text was found and the mouse clicked there, not that a button answered;
// callers wait for the effect themselves.
bool GameRoad::ClickText(std::string_view text) {
    const auto r = TextOnScreen(text);
    if (!r) return false;
    Click({static_cast<int>(r->x + r->w / 2), static_cast<int>(r->y + r->h / 2)});
    return true;
}

void GameRoad::ClickLabel(std::string_view label) {
    ASSERT_TRUE(ClickText(label)) << "\"" << label << "\" is not drawn; drawn: " << Drawn();
    Frames(20);
}

std::string GameRoad::Drawn() const {
    std::string all;
    for (const auto& t : DrawnTexts()) all += "[" + t + "] ";
    return all;
}

engine::Color32 GameRoad::Pixel(SDL_Point at) {
    // Draws without a tick, so looking at a pixel does not move the game on. The pixel is read
    // before Present, because SDL does not promise that the drawn picture is still there
    // afterwards. A point that cannot be read fails the test without stopping it and gives a
    // default colour.
    window_->Draw();
    const auto pixel = window_->ReadPixel(at.x, at.y);
    EXPECT_TRUE(pixel) << "pixel " << at.x << "," << at.y;
    window_->Present();
    return pixel.value_or(engine::Color32{});
}

bool GameRoad::Near(engine::Color32 a, engine::Color32 b, int tolerance) {
    // Each channel is compared by itself and alpha is ignored. With a tolerance of 14, an expected
    // red of 242 accepts 228 and above.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string GameRoad::Show(engine::Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

void GameRoad::Shot(const std::string& name) {
    if (const char* folder = std::getenv("ZINTAR_WINDOW_SHOTS")) {
        window_->Draw();
        window_->SavePng(fs::path(folder) / name);
        window_->Present();
    }
}

void GameRoad::CloseWindow() {
    // The runner's loop: frames until the close button's quit, which the game saves on.
    int frames = 0;
    // The frame limit keeps a game that does not react to the close button from running for ever;
    // the check after the run then reports it.
    engine::Engine::RunOptions run;
    run.maxFrames = 600;
    run.afterFrame = [&] {
        window_->AfterFrame();
        // The close event is queued once, after the first frame's input has been taken, so the
        // second frame is the one that meets it.
        if (++frames == 1) {
            SDL_Event e = sdl::Close(window_->sdlWindow());
            SDL_PushEvent(&e);
        }
    };
    engine::Engine::Instance().RunRealtime(run);
    // Checked before Stop, which destroys the window, and not fatal, so that Stop still runs when
    // the check fails.
    EXPECT_TRUE(window_->closed()) << "the close button stops the game";
    Stop();
}

bool GameRoad::GameQuitsByItself(int limit) {
    auto& engine = engine::Engine::Instance();
    for (int i = 0; i < limit && !engine.quitRequested(); ++i) Frame();
    // Read before Stop resets the engine that holds the answer. Stop runs even when the limit was
    // reached without a quit, so the window is gone whatever is returned.
    const bool stopped = engine.quitRequested();
    // What the runner's loop does after the frame that asked: the quit notice, on which the game saves.
    if (stopped) engine.SendApplicationQuit();
    Stop();
    return stopped;
}

// Expects the earlier run to have been stopped by CloseWindow or GameQuitsByItself: Start clears
// the statics, but only Stop resets the engine.
void GameRoad::Restart() { Start(); }

namespace {

// Level `id` is on the screen and being played.
bool Playing(const std::string& id) {
    const Game* game = Game::game();
    return game && game->level && game->level->id == id && game->state == Game::State::PLAYING;
}

}  // namespace

engine::Button* GameRoad::AnswerAgeIfAsked() {
    engine::Button* tap = WaitForTapToPlay();
    if (!tap) return nullptr;
    auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
    auto* age = canvas ? canvas->transform().Find("AgeScreen") : nullptr;
    if (!age || !age->sceneObject().activeInHierarchy()) return tap;
    auto* wheel = age->Find("Panel/AgeWheel");
    auto* ok = age->Find("Panel/Ok");
    EXPECT_TRUE(wheel && ok) << "the age screen's wheel and OK";
    if (!wheel || !ok) return nullptr;
    Frames(3);
    // Each notch is an event and a frame of its own, turned towards the player, so the game gets
    // fifteen single notches and not one large turn.
    for (int notch = 0; notch < 15; ++notch) Wheel(CentreOf(wheel->sceneObject()), -1);
    Frames(30);
    Click(CentreOf(ok->sceneObject()));
    EXPECT_FALSE(age->sceneObject().activeInHierarchy()) << "the age is answered";
    return tap;
}

void GameRoad::EarnByPlaying(int levels) {
    engine::Button* tap = AnswerAgeIfAsked();
    ASSERT_NE(tap, nullptr) << "no tap to play";
    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI")) << "tap to play never reached the corridor";
    ASSERT_TRUE(FramesUntil([] {
        auto* doors = engine::FindObjectOfType<DoorsController>();
        return doors && doors->tapEnabled();
    }, 120));
    Frames(5);
    Click({width / 2, height / 2});  // a new player's first door leads into level 1

    for (int level = 1; level <= levels; ++level) {
        const std::string id = std::to_string(level);
        bool won = false;
        for (int attempt = 1; attempt <= 3 && !won; ++attempt) {
            ASSERT_TRUE(WaitUntil([&] { return Playing(id); }, 60)) << "level " << id << " never started";
            // Fetched again for each attempt, once the level is being played, and the scripted
            // player is built on it, so neither carries over from a failed try.
            Game* game = Game::game();
            ScriptedPlayer player(*game);
            // The point where the button is now down, if it is. At most one press is open at a
            // time, and it is released exactly where it was made.
            std::optional<SDL_Point> held;
            // The level's own time plus 30 seconds, in frames: a level of 60 seconds gets (60 +
            // 30) * 60 = 5400. This ends the loop even if the level never leaves play.
            const int limit = static_cast<int>((game->levelTotalTime + 30) * 60);
            for (int frame = 0; frame < limit && Playing(id); ++frame) {
                const Patron* target = player.Decide();
                const SDL_Point at = target ? ScreenOf(ScriptedPlayer::SeatOf(*target)) : SDL_Point{-1, -1};
                // Seats are compared by window pixel, so the press stays down while the decision
                // keeps to the same seat. Going from a seat at x 280 to one at x 400 takes two
                // frames: the first releases at 280, the second presses at 400 if the player still
                // wants it.
                if (held && (!target || held->x != at.x || held->y != at.y)) {
                    Release(*held);  // lifted; a new seat is pressed on the next frame
                    held.reset();
                } else if (!held && target) {
                    Press(at);
                    held = at;
                }
                Frame();
            }
            // The level can end in the middle of a hold; without this the button would still be
            // down when the end screen is clicked.
            if (held) Release(*held);
            // The end screen: NEXT after a win, RETRY after a failure (its revive offer runs out first).
            ASSERT_TRUE(WaitUntil([&] { return TextOnScreen("NEXT") || TextOnScreen("RETRY"); }, 60))
                << "level " << id << " shows no end screen";
            won = TextOnScreen("NEXT").has_value();
            Frames(30);
            if (!won) {
                ASSERT_TRUE(ClickText("RETRY"));
            }
        }
        ASSERT_TRUE(won) << "level " << id << " was not won in three tries";
        ASSERT_TRUE(ClickText("NEXT"));
        ASSERT_TRUE(WaitForScene("MapUI")) << "NEXT never led to the map";
        // After the last level the road stops on the map, before the next level's PLAY.
        if (level == levels) break;
        // The map offers the next level at once.
        ASSERT_TRUE(WaitUntil([&] { return TextOnScreen("PLAY").has_value(); })) << "no pre-level popup";
        Frames(30);
        ASSERT_TRUE(ClickText("PLAY"));
    }
    Frames(30);
    // Closing lets the game save before it is started again. Pointers taken before this, such as
    // the tap button, belong to the stopped run and must be looked up anew.
    CloseWindow();
    Restart();
}

ioc::InjectionBinder& GameRoad::MainBinder() const {
    auto* kernel = dynamic_cast<GameApplication*>(GameApplication::Instance());
    // Throws because a function returning a reference has nothing to return and cannot use a fatal
    // assertion; GoogleTest reports the exception as a failure. The cast gives null both for no
    // instance and for one of another type.
    if (!kernel) throw std::logic_error("GameRoad: the game's kernel is not up");
    return kernel->GetComponent<IocRoot>()->MainContext()->injectionBinder();
}

ioc::InjectionBinder& GameRoad::GameBinder() const {
    auto* kernel = dynamic_cast<GameApplication*>(GameApplication::Instance());
    if (!kernel) throw std::logic_error("GameRoad: the game's kernel is not up");
    // The game context's binder is a different one from the main context's, and it is the one Get
    // asks. Models read through it belong to the current run, so fetch them again after a restart.
    return kernel->GetComponent<IocRoot>()->GameRoot()->gameContext()->injectionBinder();
}

}  // namespace Zintar::testing
