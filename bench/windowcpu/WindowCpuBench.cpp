// The window's share of one core in the real-time loop, as the game runs in
// it: started as scripts/play starts it (the runner's start-up, its scenes,
// the shipped content, a fresh data folder, the local game server), in its window on
// the display, paced at 60 frames a second by WindowClock, every frame drawn
// and presented by the window as the runner does. A new player taps to play
// and takes the first door into level 1: 20 s of its play once the briefing
// has gone (the clock runs, the watcher turns, the patrons wait): "level".
// Then a seat is held until the level is won (the hero walks there and eats,
// the pie fills, the score counts; its first 10 s: "feeding");
// NEXT leads to the map, and with its pre-level popup closed, 20 s with
// nothing touched: "map at rest". The share is the process's CPU time (every
// thread) over the wall time; "load" is the machine's one-minute load at the
// end. Goals: at most 40 % in a level, 10 % at rest on the map.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "GameRunner.h"
#include "LocalGameServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/window/GameWindow.h"
#include "platform/window/WindowClock.h"

namespace {

namespace fs = std::filesystem;
using engine::window::GameWindow;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Load() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

class Game {
public:
    explicit Game(GameWindow& window) : window_(window), clock_(window) {}

    // The real-time loop for `seconds` of wall time.
    void Run(double seconds) {
        engine::Engine::RunOptions run;
        run.paced = true;
        run.clock = &clock_;
        run.maxSeconds = seconds;
        run.afterFrame = [this] { window_.AfterFrame(); };
        engine::Engine::Instance().RunRealtime(run);
    }
    // In runs of half a second: each run's first frame has no elapsed time, so
    // shorter ones would slow the game's clock.
    bool RunUntil(const std::function<bool()>& condition, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.5) {
            if (condition()) return true;
            Run(0.5);
        }
        return condition();
    }
    // The share of a core over `seconds` of play.
    double Share(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = CpuSeconds();
        Run(seconds);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return (CpuSeconds() - cpu) / wall;
    }

    // The centre of a drawn text that reads `text`, if one is drawn.
    std::optional<SDL_Point> TextAt(std::string_view text) const {
        std::optional<SDL_Point> at;
        window_.drawer().VisitUi([&](const engine::window::SceneDrawer::UiElement& e) {
            const auto* t = e.object->GetComponent<engine::Text>();
            if (at || !t || !t->enabled() || e.alpha <= 0 || !e.object->activeInHierarchy()) return;
            if (t->text != text) return;
            if (e.rect.x + e.rect.w <= 0 || e.rect.y + e.rect.h <= 0 || e.rect.x >= window_.outputWidth() ||
                e.rect.y >= window_.outputHeight())
                return;
            at = SDL_Point{static_cast<int>(e.rect.x + e.rect.w / 2), static_cast<int>(e.rect.y + e.rect.h / 2)};
        });
        return at;
    }
    bool ClickText(std::string_view text, double wait) {
        std::optional<SDL_Point> at;
        if (!RunUntil([&] { return (at = TextAt(text)).has_value(); }, wait)) return false;
        Run(0.5);  // let it settle (a popup's opening)
        if (!(at = TextAt(text))) return false;
        Click(*at);
        return true;
    }
    void Button(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.button.type = type;
        e.button.windowID = SDL_GetWindowID(window_.sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    }
    void Wheel(SDL_Point at, int notches) {
        SDL_Event e{};
        e.wheel.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window_.sdlWindow());
        e.wheel.y = notches;
        e.wheel.preciseY = static_cast<float>(notches);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = at.x;
        e.wheel.mouseY = at.y;
        SDL_PushEvent(&e);
        Run(0.05);
    }
    void Click(SDL_Point at) {
        Button(SDL_MOUSEBUTTONDOWN, at);
        Run(0.1);
        Button(SDL_MOUSEBUTTONUP, at);
        Run(0.1);
    }
    // A world point on the screen, as the main camera shows it.
    static SDL_Point ScreenOf(engine::Vector3 world) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return {-1, -1};
        const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->aspect();
        const auto at = camera->transform().position();
        const float x = (world.x - at.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth();
        const float y = (world.y - at.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight();
        return {static_cast<int>(x), camera->pixelHeight() - static_cast<int>(y)};
    }

private:
    GameWindow& window_;
    engine::window::WindowClock clock_;
};

bool SceneLoaded(std::string_view name) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (engine::SceneManager::GetSceneAt(i).name() == name) return true;
    return false;
}

struct Shares {
    double level = 0, feeding = 0, map = 0;
};

// The road the benchmark plays, measuring on the way; the step that failed, or null.
const char* PlayTheRoad(Game& game, GameWindow& window, Shares& shares) {
    // The age wheel turned to an age, then OK.
    std::optional<SDL_Point> wheel;
    if (!game.RunUntil([&] { return (wheel = game.TextAt("--")).has_value(); }, 30))
        return "the age wheel was never drawn";
    game.Run(0.5);
    for (int notch = 0; notch < 15; ++notch) game.Wheel(*wheel, -1);
    game.Run(1);
    if (!game.ClickText("OK", 5)) return "the age screen has no OK";
    if (!game.ClickText("Tap to play", 30)) return "tap to play was never drawn";
    if (!game.RunUntil([] { return SceneLoaded("CorridorUI"); }, 15)) return "tap to play never led to the corridor";
    game.Run(2);
    game.Click({window.outputWidth() / 2, window.outputHeight() / 2});
    if (!game.RunUntil([] { return SceneLoaded("LevelUI"); }, 15)) return "the first door never led into level 1";
    game.Run(6);  // the briefing's banner comes and goes
    shares.level = game.Share(20);
    const SDL_Point seat = Game::ScreenOf({-5, -1, 0});
    game.Button(SDL_MOUSEBUTTONDOWN, seat);
    shares.feeding = game.Share(10);
    game.RunUntil([&] { return game.TextAt("NEXT").has_value(); }, 40);
    game.Button(SDL_MOUSEBUTTONUP, seat);
    game.Run(5);  // the stars light, the coins count up
    if (!game.ClickText("NEXT", 10)) return "no NEXT on level 1's end screen";
    if (!game.RunUntil([] { return SceneLoaded("MapUI"); }, 15)) return "NEXT never led to the map";
    if (!game.RunUntil([&] { return game.TextAt("PLAY").has_value(); }, 15) || !game.ClickText("X", 5))
        return "the map's pre-level popup never came or has no X";
    game.Run(3);
    shares.map = game.Share(20);
    return nullptr;
}

void WindowCpu(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("zintar-window-cpu-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    for (auto _ : state) {
        engine::Engine::ResetForTests();
        zintar::testing::LocalGameServer server(ZINTAR_GAME_SERVER, data, ZINTAR_CONTENT);
        if (server.url().empty()) {
            state.SkipWithError(("the local game server did not start: " + server.error()).c_str());
            break;
        }
        Zintar::Runner::RunnerOptions options;
        options.dataDir = data;
        options.server = server.url();
        const auto started = Zintar::Runner::StartGame(options);
        if (!started.ok()) {
            state.SkipWithError(("the game did not start: " + started.error).c_str());
            break;
        }
        std::string error;
        auto window = GameWindow::Open(Zintar::Runner::GameWindowOptions(options), error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            break;
        }
        engine::Engine::Instance().SetTargetFrameRate(60);
        Game game(*window);
        Shares shares;
        if (const char* failed = PlayTheRoad(game, *window, shares)) {
            state.SkipWithError(failed);
            break;
        }
        const double level = shares.level, feeding = shares.feeding, map = shares.map;
        state.counters["level_pct"] = level * 100;
        state.counters["feeding_pct"] = feeding * 100;
        state.counters["map_rest_pct"] = map * 100;
        state.counters["presents"] = static_cast<double>(window->presents());
        state.counters["load"] = Load();
        window.reset();
        engine::Engine::ResetForTests();
    }
    fs::remove_all(data);
}

}  // namespace

BENCHMARK(WindowCpu)->Iterations(1)->Unit(benchmark::kSecond);
