// One drawn frame of a level-sized scene at 1280x720 with SDL's software
// renderer: the room, 12 seats, 20 patrons, the hero, the watcher and its
// cone as placeholder pictures, a HUD canvas with a score that changes every
// frame (one new text a frame), a fill bar, three buttons and an open popup
// over a modal blocker. "Draw" is the engine state into the back buffer, of
// which only the changed score is redrawn; "DrawWhole" redraws the whole
// frame each time (a frame where everything changed); "DrawAndPresent" adds
// the copy of the changed area to the window; "DrawAtRest" is a frame equal
// to the last (nothing drawn, nothing presented). Goal: at most 2 ms a frame.
// With ZINTAR_WINDOW_BENCH_PNG=FILE the drawn frame is also saved there (the
// README's picture of the window).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/window/GameWindow.h"

namespace {

using namespace engine;

SpriteRenderer* Actor(const char* name, Vector3 at, float scale, int order) {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale({scale, scale, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sortingOrder = order;
    return r;
}

SceneObject* Element(const char* name, Transform& parent, Vector2 size, Vector2 at) {
    auto* o = SceneObject::Create(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return o;
}

struct Level {
    Text* score = nullptr;

    Level() {
        auto* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        Actor("Room", {0, 0, 0}, 18, -100);
        for (int i = 0; i < 12; ++i) Actor("Seat", {-7.5f + (i % 6) * 3.0f, i < 6 ? 2.0f : -1.5f, 0}, 1.2f, 0);
        for (int i = 0; i < 20; ++i)
            Actor("Patron", {-8 + (i % 10) * 1.8f, (i < 10 ? 2.4f : -1.1f) + (i % 3) * 0.2f, 0}, 1, 1);
        Actor("Hero", {0, -3.5f, 0}, 1.1f, 1);
        auto& watcher = Actor("Watcher", {-8, 3.5f, 0}, 1, 1)->sceneObject().transform();
        auto* cone = SceneObject::Create("Cone", &watcher);
        const std::vector<Vector2> outline{{0, 0}, {7, -3}, {7, 1}};
        cone->AddComponent<PolygonCollider2D>(outline)->isTrigger = true;

        auto* hud = SceneObject::Create("HUD");
        hud->AddComponent<Canvas>();
        hud->AddComponent<RectTransform>()->SetSizeDelta({1280, 720});
        auto* bar = Element("Bar", hud->transform(), {400, 30}, {0, 330})->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->SetFillAmount(0.6f);
        bar->color = Color{0.9f, 0.3f, 0.2f, 1};
        score = Element("Score", hud->transform(), {300, 60}, {-480, 320})->AddComponent<Text>();
        score->fontSize = 36;
        for (int i = 0; i < 3; ++i) {
            auto* b = Element("Button", hud->transform(), {160, 60}, {400.0f + i * 0, 300.0f - i * 80});
            b->AddComponent<Image>()->sprite = std::make_shared<Sprite>("Button", nullptr);
            b->AddComponent<Button>();
        }
        auto* popups = SceneObject::Create("Popups");
        popups->AddComponent<Canvas>();
        popups->AddComponent<RectTransform>()->SetSizeDelta({1280, 720});
        auto* blocker = Element("Blocker", popups->transform(), {1280, 720}, {0, 0});
        blocker->AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
        auto* frame = Element("Frame", popups->transform(), {520, 380}, {0, 0});
        frame->AddComponent<Image>()->sprite = std::make_shared<Sprite>("PopupFrame", nullptr);
        auto* title = Element("Title", frame->transform(), {480, 80}, {0, 120})->AddComponent<Text>();
        title->text = "Level complete";
        title->fontSize = 40;
    }
};

std::unique_ptr<window::GameWindow> OpenWindow(benchmark::State& state) {
    window::WindowOptions options;
    options.software = true;
    options.vsync = false;
    options.artFolder = ZINTAR_ART_DIR;
    std::string error;
    auto w = window::GameWindow::Open(options, error);
    if (!w) state.SkipWithError(("no window: " + error).c_str());
    return w;
}

enum class Mode { Changed, Whole, Present, AtRest };

void Run(benchmark::State& state, Mode mode) {
    Engine::ResetForTests();
    {
        auto window = OpenWindow(state);
        if (!window) return;
        Level level;
        Engine::Instance().Tick(1.0f / 60);
        if (const char* png = std::getenv("ZINTAR_WINDOW_BENCH_PNG"); png && *png && mode == Mode::Changed) {
            level.score->text = "Score 120";
            window->Draw();
            if (!window->SavePng(png)) state.SkipWithError("the frame could not be saved");
        }
        int frame = 0;
        long long drawn = 0;
        for (auto _ : state) {
            if (mode != Mode::AtRest) level.score->text = "Score " + std::to_string(frame++);
            if (mode == Mode::Whole) window->RedrawAll();
            drawn += window->Draw();
            if (mode == Mode::Present) window->Present();
        }
        state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    }
    Engine::ResetForTests();
}

void Draw(benchmark::State& state) { Run(state, Mode::Changed); }
void DrawWhole(benchmark::State& state) { Run(state, Mode::Whole); }
void DrawAndPresent(benchmark::State& state) { Run(state, Mode::Present); }
void DrawAtRest(benchmark::State& state) { Run(state, Mode::AtRest); }

}  // namespace

BENCHMARK(Draw)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawAndPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawAtRest)->Unit(benchmark::kMillisecond);
