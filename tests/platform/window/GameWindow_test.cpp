// The window on a small world built from the engine's own pieces: a camera, a
// room, the hero, a watcher's cone, a canvas with a play button. Frames are
// read back from the software renderer and checked where a player would look;
// the mouse, Escape and the close button arrive as synthesised SDL events.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "SdlEvents.h"
#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Mask.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/window/GameWindow.h"

namespace engine::window {
namespace {

namespace sdl = Zintar::testing::sdl;

constexpr int Width = 1280;
constexpr int Height = 720;
// Orthographic size 5 on 720 pixels: 72 pixels a unit, the world's origin in the middle.
constexpr float Ppu = 72;

SDL_Point ScreenOf(float wx, float wy) {
    return {static_cast<int>(Width / 2 + wx * Ppu), static_cast<int>(Height / 2 - wy * Ppu)};
}

struct Counter {
    int clicks = 0;
    FramePhase phase = FramePhase::Idle;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
            << "the window tests need a display: run them through scripts/test (which starts Xvfb) or xvfb-run";
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.software = true;
        options.vsync = false;
        options.artFolder = std::filesystem::path(ZINTAR_ART_DIR);
        std::string error;
        window = GameWindow::Open(options, error);
        ASSERT_TRUE(window) << error;
        ASSERT_EQ(window->outputWidth(), Width);
        ASSERT_EQ(window->outputHeight(), Height);
        BuildWorld();
        // The window's own first events (exposure, the pointer entering) before the test's.
        for (int i = 0; i < 3; ++i) Frame();
    }
    void TearDown() override { window.reset(); }

    void BuildWorld() {
        auto* cameraObject = SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->backgroundColor = Color{0.1f, 0.1f, 0.3f, 1};

        hero = SceneObject::Create("Hero");
        hero->transform().SetPosition({3, 0, 0});
        hero->AddComponent<SpriteRenderer>();

        auto* watcher = SceneObject::Create("Watcher");
        watcher->transform().SetPosition({-4, 0, 0});
        watcher->AddComponent<SpriteRenderer>();
        auto* cone = SceneObject::Create("Cone", &watcher->transform());
        beam = cone->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {4, 2}, {4, -2}});
        beam->isTrigger = true;

        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->SetSizeDelta({Width, Height});
        play = SceneObject::Create("PlayButton", &canvas->transform());
        auto* rt = play->AddComponent<RectTransform>();
        rt->SetSizeDelta({200, 80});
        rt->SetAnchoredPosition({0, -200});
        play->AddComponent<Image>()->color = Color{0, 0.8f, 0, 1};
        button = play->AddComponent<Button>();
        button->onClick.AddListener([this] {
            ++counter.clicks;
            counter.phase = Engine::Instance().phase();
        });
    }

    // One engine frame, then the window's part: draw, present, read the input.
    void Frame() {
        Engine::Instance().Tick(1.0f / 60);
        window->AfterFrame();
    }
    Color32 PixelAfterDraw(SDL_Point p) {
        window->Draw();
        const auto pixel = window->ReadPixel(p.x, p.y);
        EXPECT_TRUE(pixel) << "pixel " << p.x << "," << p.y;
        window->Present();
        return pixel.value_or(Color32{});
    }
    void Push(Uint32 type, SDL_Point at) {
        SDL_Event e = type == SDL_MOUSEMOTION ? sdl::Motion(window->sdlWindow(), at)
                                              : sdl::Button(window->sdlWindow(), type, at);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Key(SDL_Keycode key) {
        SDL_Event e = sdl::KeyDown(window->sdlWindow(), key);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    SDL_Point PlayButtonCentre() const { return {Width / 2, Height / 2 + 200}; }

    std::unique_ptr<GameWindow> window;
    SceneObject* hero = nullptr;
    PolygonCollider2D* beam = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* play = nullptr;
    Button* button = nullptr;
    Counter counter;
};

bool Near(Color32 a, Color32 b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

TEST_F(WindowTest, TheFrameShowsTheBackgroundTheHeroTheBeamAndTheButtonWhereTheyAre) {
    const Color32 background{26, 26, 77, 255};
    const SDL_Point heroBody = ScreenOf(3, -0.22f);  // the placeholder's blue body, below its head
    const SDL_Point inCone = ScreenOf(-1, 0);
    const SDL_Point beyondCone = ScreenOf(-1, 3);
    window->Draw();
    struct Case {
        const char* what;
        SDL_Point at;
        Color32 expected;
    } cases[] = {
        {"the camera's background", ScreenOf(6, 4), background},
        {"the hero's picture", heroBody, Color32{40, 110, 220, 255}},
        {"the watcher's cone over the background",
         inCone,
         Color32{static_cast<std::uint8_t>(26 * 0.62 + 255 * 0.38), static_cast<std::uint8_t>(26 * 0.62 + 217 * 0.38),
                 static_cast<std::uint8_t>(77 * 0.62 + 51 * 0.38), 255}},
        {"outside the cone", beyondCone, background},
        {"the play button", PlayButtonCentre(), Color32{0, 204, 0, 255}},
        {"beside the play button", {Width / 2 + 120, Height / 2 + 200}, background},
    };
    for (const auto& c : cases) {
        const auto pixel = window->ReadPixel(c.at.x, c.at.y);
        ASSERT_TRUE(pixel) << c.what;
        EXPECT_TRUE(Near(*pixel, c.expected)) << c.what << ": " << Show(*pixel) << " where " << Show(c.expected)
                                              << " was expected";
    }
    window->Present();

    // What the engine no longer shows, the window no longer draws.
    beam->SetEnabled(false);
    hero->SetActive(false);
    play->GetComponent<Image>()->SetEnabled(false);
    window->Draw();
    for (const SDL_Point p : {heroBody, inCone, PlayButtonCentre()})
        EXPECT_TRUE(Near(*window->ReadPixel(p.x, p.y), background)) << p.x << "," << p.y;
    window->Present();
}

// The window draws and shows only what changed: a frame equal to the last is
// neither redrawn nor presented, a drawn change anywhere is, and the picture
// left by redrawing only the changed areas is the one a whole redraw makes.
class WindowChangeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        // Pictures, turned, tinted and overlapping; texts; a pie; a faded popup.
        patron = SceneObject::Create("Patron");
        patron->transform().SetPosition({3.3f, 0.4f, 0});
        patron->AddComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>("Patron", nullptr);
        hero->GetComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>("Hero", nullptr);
        // An opaque picture: turned, its corners reach beyond its upright rectangle.
        crate = SceneObject::Create("Crate");
        crate->transform().SetPosition({-2, 2.5f, 0});
        crate->AddComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>("Room", nullptr);
        auto* label = SceneObject::Create("Label", &canvas->transform());
        auto* rt = label->AddComponent<RectTransform>();
        rt->SetSizeDelta({400, 80});
        rt->SetAnchoredPosition({0, 250});
        text = label->AddComponent<Text>();
        text->text = "Score 10";
        text->fontSize = 40;
        auto* pieObject = SceneObject::Create("Pie", &canvas->transform());
        pieObject->AddComponent<RectTransform>()->SetSizeDelta({120, 120});
        pieObject->transform().SetLocalPosition({-300, 100, 0});
        pie = pieObject->AddComponent<Image>();
        pie->type = Image::Type::Filled;
        pie->fillMethod = Image::FillMethod::Radial360;
        pie->SetFillAmount(0.4f);
        auto* popup = SceneObject::Create("Popup", &canvas->transform());
        popup->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
        popup->transform().SetLocalPosition({250, 50, 0});
        popup->AddComponent<Image>()->sprite = std::make_shared<Sprite>("PopupFrame", nullptr);
        group = popup->AddComponent<CanvasGroup>();
        group->SetAlpha(0.8f);
        hidden = SceneObject::Create("Hidden", &canvas->transform())->AddComponent<Image>();
        hidden->sceneObject().AddComponent<RectTransform>()->SetSizeDelta({50, 50});
        hidden->SetEnabled(false);
        far = SceneObject::Create("FarAway");
        far->transform().SetPosition({40, 0, 0});
        far->AddComponent<SpriteRenderer>();
        for (int i = 0; i < 3; ++i) Frame();
    }

    // The back buffer as PNG bytes.
    std::string Picture() {
        const auto file = dir / "frame.png";
        EXPECT_TRUE(window->SavePng(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    zintar::testing::TempDir dir{"zintar-window-change"};
    SceneObject* patron = nullptr;
    SceneObject* crate = nullptr;
    SceneObject* far = nullptr;
    Text* text = nullptr;
    Image* pie = nullptr;
    Image* hidden = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(WindowChangeTest, AFrameAtRestIsNotPresentedAndAnyDrawnChangeIsRedrawnAsAWholeRedrawWouldDrawIt) {
    // The server exposes a new window once, when it likes (late on a loaded machine): wait
    // for it, so that it falls in no case below.
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         window->wholeRedrawEvents() < 2 && std::chrono::steady_clock::now() < deadline;) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const long long atRest = window->presents();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(window->presents(), atRest) << "frames at rest were presented";
    EXPECT_FALSE(window->lastFramePresented());

    struct Case {
        const char* what;
        std::function<void()> change;
        bool drawn;
        bool exposes = false;
    } cases[] = {
        {"the hero walks", [&] { hero->transform().SetPosition({3.37f, 0.05f, 0}); }, true},
        {"the crate turns", [&] { crate->transform().SetEulerAngles({0, 0, 30}); }, true},
        {"the crate turns on", [&] { crate->transform().SetEulerAngles({0, 0, 75}); }, true},
        {"the hero is tinted", [&] { hero->GetComponent<SpriteRenderer>()->color = Color{1, 0.5f, 0.5f, 0.6f}; }, true},
        {"the patron steps in front of the hero (the drawing order changes)",
         [&] { patron->transform().SetPosition({3.3f, -0.3f, 0}); }, true},
        {"the score's text", [&] { text->text = "Score 20"; }, true},
        {"the score's colour", [&] { text->color = Color{1, 0.8f, 0.2f, 1}; }, true},
        {"the pie fills", [&] { pie->SetFillAmount(0.55f); }, true},
        {"the popup fades", [&] { group->SetAlpha(0.5f); }, true},
        {"the beam is switched off", [&] { beam->SetEnabled(false); }, true},
        {"the camera moves", [&] { Camera::main()->transform().SetPosition({0.5f, 0.25f, -10}); }, true},
        {"the window is exposed",
         [&] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.windowID = SDL_GetWindowID(window->sdlWindow());
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             ASSERT_EQ(SDL_PushEvent(&e), 1);
             window->PumpEvents();
         },
         true, true},
        {"a disabled image's colour", [&] { hidden->color = Color{1, 0, 0, 1}; }, false},
        {"a sprite off the screen moves", [&] { far->transform().SetPosition({41, 3, 0}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long long before = window->presents();
        const long long events = window->wholeRedrawEvents();
        c.change();
        Frame();
        const long long afterChange = window->presents();
        Frame();
        // The server's own expose, should it still come, is one whole frame more.
        const bool unasked = window->wholeRedrawEvents() - events > (c.exposes ? 1 : 0);
        if (!unasked) {
            EXPECT_EQ(afterChange, before + (c.drawn ? 1 : 0));
            EXPECT_EQ(window->presents(), before + (c.drawn ? 1 : 0)) << "the frame after the change was presented";
        } else {
            EXPECT_LE(window->presents(), before + (c.drawn ? 1 : 0) + 1);
        }
        const std::string redrawn = Picture();
        window->RedrawAll();
        EXPECT_TRUE(window->Draw());
        EXPECT_TRUE(redrawn == Picture()) << "the changed areas differ from a whole redraw";
        window->Present();
    }
}

TEST_F(WindowTest, ATriggerOutlineWithANotchIsFilledInsideItsArmsOnly) {
    // A chevron pointing left, its tip at (2, 3): two arms and the notch between them.
    auto* chevron = SceneObject::Create("Chevron");
    chevron->transform().SetPosition({2, 3, 0});
    chevron->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {3, 1.5f}, {1, 0}, {3, -1.5f}})->isTrigger =
        true;
    const Color32 background{26, 26, 77, 255};
    const Color32 cone{static_cast<std::uint8_t>(26 * 0.62 + 255 * 0.38),
                       static_cast<std::uint8_t>(26 * 0.62 + 217 * 0.38),
                       static_cast<std::uint8_t>(77 * 0.62 + 51 * 0.38), 255};
    struct Case {
        const char* what;
        float x, y;
        Color32 expected;
    } cases[] = {
        {"the upper arm", 3.33f, 3.5f, cone},
        {"the lower arm", 3.33f, 2.5f, cone},
        {"the notch", 4.5f, 3, background},
        {"beyond the tip", 1.6f, 3, background},
    };
    window->Draw();
    for (const auto& c : cases) {
        const auto pixel = window->ReadPixel(ScreenOf(c.x, c.y).x, ScreenOf(c.x, c.y).y);
        ASSERT_TRUE(pixel) << c.what;
        EXPECT_TRUE(Near(*pixel, c.expected)) << c.what << ": " << Show(*pixel);
    }
    window->Present();
}

TEST_F(WindowTest, SpritesWithoutArtAreFilledShapesInSortingOrderThenLowerInFront) {
    auto shape = [](const char* name, Vector3 at, Color color, int order) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale({2, 2, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = std::make_shared<Sprite>(name, nullptr);
        r->color = color;
        r->sortingOrder = order;
        return r;
    };
    // Front by order although it stands higher; then, at equal order, the lower one in front.
    shape("Back", {0, 2.5f, 0}, Color{1, 0, 0, 1}, 0);
    shape("Front", {0, 3, 0}, Color{0, 0, 1, 1}, 5);
    shape("Higher", {-3, 2.5f, 0}, Color{1, 1, 0, 1}, 0);
    shape("Lower", {-3, 2, 0}, Color{0, 1, 1, 1}, 0);
    window->Draw();
    const auto overlapByOrder = window->ReadPixel(ScreenOf(0.9f, 2.2f).x, ScreenOf(0.9f, 2.2f).y);
    const auto overlapByHeight = window->ReadPixel(ScreenOf(-2.1f, 2.5f).x, ScreenOf(-2.1f, 2.5f).y);
    const auto backOnly = window->ReadPixel(ScreenOf(0.9f, 1.6f).x, ScreenOf(0.9f, 1.6f).y);
    window->Present();
    EXPECT_TRUE(Near(*overlapByOrder, Color32{0, 0, 255, 255})) << Show(*overlapByOrder);
    EXPECT_TRUE(Near(*overlapByHeight, Color32{0, 255, 255, 255})) << Show(*overlapByHeight);
    EXPECT_TRUE(Near(*backOnly, Color32{255, 0, 0, 255})) << Show(*backOnly);
}

TEST_F(WindowTest, AClickOnTheButtonRunsItsActionInsideTheNextFrameAndShowsItPressedWhileHeld) {
    const Color32 idle = PixelAfterDraw(PlayButtonCentre());
    Push(SDL_MOUSEBUTTONDOWN, PlayButtonCentre());
    Frame();  // the press is read
    Frame();
    const Color32 held = PixelAfterDraw(PlayButtonCentre());
    EXPECT_LT(held.g, idle.g - 30) << "held " << Show(held) << ", idle " << Show(idle);
    EXPECT_EQ(counter.clicks, 0) << "a press alone is no click";

    Push(SDL_MOUSEBUTTONUP, PlayButtonCentre());
    window->PumpEvents();
    EXPECT_EQ(counter.clicks, 0) << "the click waits for the frame";
    Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.phase, FramePhase::Routines);
    Frame();
    Frame();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(Near(PixelAfterDraw(PlayButtonCentre()), idle));
}

TEST_F(WindowTest, OnlyAPressAndReleaseOnTheSameTopmostTargetClick) {
    // Released elsewhere: no click.
    Push(SDL_MOUSEBUTTONDOWN, PlayButtonCentre());
    Frame();
    Push(SDL_MOUSEBUTTONUP, {50, 50});
    Frame();
    Frame();
    EXPECT_EQ(counter.clicks, 0);

    // A modal blocker opened later over the whole canvas dims the button and takes its clicks.
    const Color32 bright = PixelAfterDraw(PlayButtonCentre());
    auto* blocker = SceneObject::Create("Blocker", &canvas->transform());
    auto* rt = blocker->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    blocker->AddComponent<Image>()->color = Color{0, 0, 0, 0.5f};
    const Color32 dimmed = PixelAfterDraw(PlayButtonCentre());
    EXPECT_NEAR(dimmed.g, bright.g / 2, 8) << Show(dimmed);
    Push(SDL_MOUSEBUTTONDOWN, PlayButtonCentre());
    Frame();
    Push(SDL_MOUSEBUTTONUP, PlayButtonCentre());
    Frame();
    Frame();
    EXPECT_EQ(counter.clicks, 0) << "the blocker is the topmost target";

    // A blocker whose group lets clicks through leaves the button reachable.
    blocker->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Push(SDL_MOUSEBUTTONDOWN, PlayButtonCentre());
    Frame();
    Push(SDL_MOUSEBUTTONUP, PlayButtonCentre());
    Frame();
    Frame();
    EXPECT_EQ(counter.clicks, 1);

    // A badge drawn over the button that is no raycast target lets the click through.
    auto* badge = SceneObject::Create("Badge", &canvas->transform());
    badge->AddComponent<RectTransform>()->SetSizeDelta({4000, 4000});
    badge->AddComponent<Image>()->raycastTarget = false;
    Push(SDL_MOUSEBUTTONDOWN, PlayButtonCentre());
    Frame();
    Push(SDL_MOUSEBUTTONUP, PlayButtonCentre());
    Frame();
    Frame();
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(WindowTest, TheMouseIsOneFingerInScreenPixelsThatTheCameraMapsToTheWorld) {
    struct Seen {
        TouchPhase phase;
        Vector3 world;
        Vector2 delta;
        bool buttonDown;
    };
    std::vector<Seen> seen;
    auto record = [&] {
        Engine::Instance().Tick(1.0f / 60);
        for (const Touch& t : Input::touches())
            seen.push_back({t.phase, Camera::main()->ScreenToWorldPoint({t.position.x, t.position.y, 10}),
                            t.deltaPosition, Input::GetMouseButtonDown(0)});
        window->AfterFrame();
    };
    const SDL_Point onHero = ScreenOf(3, 0);
    // A quick click read by one pump still gives two frames: Began, then Ended.
    Push(SDL_MOUSEBUTTONDOWN, onHero);
    Push(SDL_MOUSEBUTTONUP, onHero);
    window->PumpEvents();
    record();
    record();
    record();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_TRUE(seen[0].buttonDown);
    EXPECT_NEAR(seen[0].world.x, 3, 0.03f);
    EXPECT_NEAR(seen[0].world.y, 0, 0.03f);
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);

    // A drag: moves of one pump are one Moved touch with their summed delta.
    seen.clear();
    Push(SDL_MOUSEBUTTONDOWN, ScreenOf(0, 0));
    window->PumpEvents();
    record();
    Push(SDL_MOUSEMOTION, ScreenOf(0.5f, 0));
    Push(SDL_MOUSEMOTION, ScreenOf(1, 0));
    window->PumpEvents();
    record();
    record();
    Push(SDL_MOUSEBUTTONUP, ScreenOf(1, 0));
    window->PumpEvents();
    record();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_NEAR(seen[1].delta.x, Ppu, 1);
    EXPECT_NEAR(seen[1].world.x, 1, 0.03f);
    EXPECT_EQ(seen[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);

    // A pointer move reported without the button (another window closing over
    // this one) does not drag the held finger away.
    seen.clear();
    Push(SDL_MOUSEBUTTONDOWN, ScreenOf(2, 0));
    window->PumpEvents();
    record();
    SDL_Event stray = sdl::Motion(window->sdlWindow(), ScreenOf(-4, 0), /*held=*/false);
    ASSERT_EQ(SDL_PushEvent(&stray), 1) << SDL_GetError();
    window->PumpEvents();
    record();
    Push(SDL_MOUSEBUTTONUP, ScreenOf(2, 0));
    window->PumpEvents();
    record();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].phase, TouchPhase::Stationary);
    EXPECT_NEAR(seen[1].world.x, 2, 0.03f);
    EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
    EXPECT_NEAR(seen[2].world.x, 2, 0.03f);
}

TEST_F(WindowTest, EscapeIsTheBackKeyForOneFrame) {
    Key(SDLK_ESCAPE);
    window->PumpEvents();
    Engine::Instance().Tick(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    window->AfterFrame();
    Engine::Instance().Tick(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

class SavesOnQuit final : public Component {
public:
    void OnApplicationQuit() override {
        PlayerPrefs::SetInt("quit-seen", PlayerPrefs::GetInt("quit-seen", 0) + 1);
        PlayerPrefs::Save();
    }
};

TEST_F(WindowTest, ClosingTheWindowIsTheQuitNoticeAndTheGameSaves) {
    zintar::testing::TempDir data("zintar-window");
    Application::SetPersistentDataPath(data.path());
    SceneObject::Create("Saver")->AddComponent<SavesOnQuit>();
    int frames = 0;
    Engine::RunOptions options;
    options.maxFrames = 600;
    options.afterFrame = [&] {
        window->AfterFrame();
        if (++frames == 5) {
            SDL_Event e = sdl::Close(window->sdlWindow());
            SDL_PushEvent(&e);
        }
    };
    const auto ran = Engine::Instance().RunRealtime(options);
    EXPECT_EQ(ran, 6) << "the close is read after frame 5, the quit follows the next frame";
    EXPECT_TRUE(window->closed());
    std::ifstream prefs(data / "PlayerPrefs.json");
    std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("quit-seen"), std::string::npos) << text;
    EXPECT_EQ(PlayerPrefs::GetInt("quit-seen", 0), 1);
}

TEST_F(WindowTest, TextsAreDrawnInTheirColourAndTheScreenFollowsTheWindow) {
    auto* label = SceneObject::Create("Label", &canvas->transform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetSizeDelta({400, 100});
    rt->SetAnchoredPosition({0, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "MMMM";
    text->fontSize = 60;
    text->color = Color{1, 1, 1, 1};
    window->Draw();
    int white = 0;
    for (int x = Width / 2 - 150; x < Width / 2 + 150; x += 3)
        if (Near(*window->ReadPixel(x, Height / 2 - 200), Color32{255, 255, 255, 255}, 30)) ++white;
    window->Present();
    EXPECT_GT(white, 20) << "the text's letters along its middle line";
    text->text.clear();
    EXPECT_EQ(Screen::width(), Width);
    EXPECT_EQ(Screen::height(), Height);

    SDL_SetWindowSize(window->sdlWindow(), 800, 600);
    Frame();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
}

// Texts in a 300 x 160 box above the middle of the screen, white on the dark
// background: where their letters' ink stands tells how they were laid out.
class WindowTextTest : public WindowTest {
protected:
    static constexpr int BoxW = 300, BoxH = 160;
    static constexpr int BoxLeft = Width / 2 - BoxW / 2, BoxTop = Height / 2 - 150 - BoxH / 2;
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        // Only the text is bright.
        hero->SetActive(false);
        beam->transform().parent()->sceneObject().SetActive(false);
        auto* label = SceneObject::Create("Label", &canvas->transform());
        box = label->AddComponent<RectTransform>();
        box->SetSizeDelta({BoxW, BoxH});
        box->SetAnchoredPosition({0, 150});
        text = label->AddComponent<Text>();
        text->color = Color{1, 1, 1, 1};
    }
    struct Ink {
        int left = Width, top = Height, right = -1, bottom = -1;
        bool any() const { return right >= 0; }
    };
    // The bright pixels' bounds within a margin of 100 pixels round the box.
    Ink DrawnInk() {
        window->Draw();
        Ink ink;
        for (int y = std::max(0, BoxTop - 100); y < std::min(Height, BoxTop + BoxH + 100); ++y)
            for (int x = BoxLeft - 100; x < BoxLeft + BoxW + 100; ++x)
                if (window->ReadPixel(x, y)->r > 128)
                    ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
        window->Present();
        return ink;
    }
    RectTransform* box = nullptr;
    Text* text = nullptr;
};

TEST_F(WindowTextTest, EachAlignmentPutsTheLinesAtItsSideAndRowOfTheBox) {
    text->text = "MM";
    text->fontSize = 40;
    // A 40 px line holds the capitals' ink a little below its top and above its bottom (the descent).
    constexpr int Edge = 6, Above = 16, Below = 16, Middle = 8;
    struct Case {
        TextAnchor alignment;
        int column, row;  // 0 start, 1 middle, 2 end
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},    {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerLeft, 0, 2},
        {TextAnchor::LowerRight, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text->alignment = c.alignment;
        const Ink ink = DrawnInk();
        ASSERT_TRUE(ink.any());
        if (c.column == 0) { EXPECT_LE(std::abs(ink.left - BoxLeft), Edge) << ink.left; }
        if (c.column == 1) { EXPECT_LE(std::abs((ink.left + ink.right) / 2 - (BoxLeft + BoxW / 2)), 3) << ink.left; }
        if (c.column == 2) { EXPECT_LE(std::abs(BoxLeft + BoxW - 1 - ink.right), Edge) << ink.right; }
        if (c.row == 0) { EXPECT_TRUE(ink.top >= BoxTop && ink.top - BoxTop <= Above) << ink.top; }
        if (c.row == 1) { EXPECT_LE(std::abs((ink.top + ink.bottom) / 2 - (BoxTop + BoxH / 2)), Middle) << ink.top; }
        if (c.row == 2) { EXPECT_TRUE(ink.bottom < BoxTop + BoxH && BoxTop + BoxH - ink.bottom <= Below) << ink.bottom; }
    }
}

TEST_F(WindowTextTest, LinesBreakBetweenWordsWithinTheBoxAndAWordTooWideStaysWhole) {
    text->fontSize = 40;
    text->alignment = TextAnchor::UpperLeft;
    // Three words of which two do not fit on one line of the box: three lines, none wider than the box.
    text->text = "MMMMM MMMMM MMMMM";
    const Ink wrapped = DrawnInk();
    EXPECT_GE(wrapped.left, BoxLeft);
    EXPECT_LT(wrapped.right, BoxLeft + 200) << "a line holds one word";
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * 40) << "three lines";
    EXPECT_LT(wrapped.bottom, BoxTop + BoxH);
    // One word wider than the box: one line sticking out, not a word cut in two.
    text->text = "MMMMMMMMMM";
    const Ink whole = DrawnInk();
    EXPECT_GT(whole.right, BoxLeft + BoxW);
    EXPECT_LT(whole.bottom - whole.top, 40) << "one line";
}

TEST_F(WindowTextTest, BestFitTakesTheLargestSizeThatFitsWithinItsBounds) {
    text->text = "MMMM";
    text->fontSize = 100;  // not used with best fit
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 200;
    const Ink fitted = DrawnInk();
    EXPECT_GE(fitted.left, BoxLeft);
    EXPECT_LT(fitted.right, BoxLeft + BoxW);
    EXPECT_GT(fitted.right - fitted.left, BoxW * 8 / 10) << "as large as the box's width lets it";
    // The largest size bounds it: small letters in the large box.
    text->resizeTextMaxSize = 20;
    const Ink bounded = DrawnInk();
    EXPECT_LT(bounded.right - bounded.left, BoxW / 3);
    // Where nothing fits, the smallest size is drawn, whatever sticks out.
    box->SetSizeDelta({20, 20});
    text->resizeTextMinSize = text->resizeTextMaxSize = 40;
    const Ink smallest = DrawnInk();
    EXPECT_GT(smallest.right - smallest.left, 100);
}

TEST_F(WindowTest, AFilledImageShowsOnlyItsFilledPartFromItsOrigin) {
    // A 200 x 200 bar in the middle of the screen, filled to 30 %.
    auto* bar = SceneObject::Create("Bar", &canvas->transform());
    bar->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    auto* image = bar->AddComponent<Image>();
    image->color = Color{1, 0, 0, 1};
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.3f);
    const int left = Width / 2 - 100, top = Height / 2 - 100;
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        SDL_Point filled, empty;
    } cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, {left + 40, top + 100}, {left + 80, top + 100}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, {left + 160, top + 100}, {left + 120, top + 100}},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, {left + 100, top + 160}, {left + 100, top + 120}},
        {"vertical from the top", Image::FillMethod::Vertical, 1, {left + 100, top + 40}, {left + 100, top + 80}},
        // Clockwise from twelve o'clock: the upper right is covered, the upper left not.
        {"radial from the top", Image::FillMethod::Radial360, 0, {left + 130, top + 40}, {left + 70, top + 40}},
    };
    const Color32 red{255, 0, 0, 255};
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        window->Draw();
        const auto filled = window->ReadPixel(c.filled.x, c.filled.y);
        const auto empty = window->ReadPixel(c.empty.x, c.empty.y);
        window->Present();
        EXPECT_TRUE(Near(*filled, red)) << c.what << ": " << Show(*filled);
        EXPECT_FALSE(Near(*empty, red, 60)) << c.what << ": " << Show(*empty);
    }
    image->SetFillAmount(0);
    window->Draw();
    EXPECT_FALSE(Near(*window->ReadPixel(left + 100, top + 100), red, 60)) << "an empty fill draws nothing";
    window->Present();
}

TEST_F(WindowTest, ASlicedFrameKeepsItsCornersAndRimWhenStretched) {
    hero->SetActive(false);
    beam->transform().parent()->sceneObject().SetActive(false);
    // The placeholder frame (256 x 192, borders of 24) stretched to 600 x 150 above the middle.
    auto* frame = SceneObject::Create("Frame", &canvas->transform());
    auto* rt = frame->AddComponent<RectTransform>();
    rt->SetSizeDelta({600, 150});
    rt->SetAnchoredPosition({0, 150});
    auto* image = frame->AddComponent<Image>();
    image->sprite = std::make_shared<Sprite>("PopupFrame", nullptr);
    image->color = Color{1, 1, 1, 1};
    const int left = Width / 2 - 300, top = Height / 2 - 150 - 75, w = 600, h = 150;
    SDL_Surface* loaded = IMG_Load((std::string(ZINTAR_ART_DIR) + "/PopupFrame.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* art = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(art, nullptr);
    auto artPixel = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(art->pixels) + y * art->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const Color32 ground = PixelAfterDraw({10, Height - 10});
    // The screen pixels of the four 24 x 24 corners that differ from the art's corners laid over the ground.
    auto cornerMisses = [&] {
        window->Draw();
        int misses = 0;
        for (const auto& [sx, sy, ax, ay] : {std::array<int, 4>{left, top, 0, 0}, {left + w - 24, top, art->w - 24, 0},
                                             {left, top + h - 24, 0, art->h - 24},
                                             {left + w - 24, top + h - 24, art->w - 24, art->h - 24}})
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const auto a = artPixel(ax + x, ay + y);
                    const auto blend = [&](int c, int g) { return (c * a[3] + g * (255 - a[3])) / 255; };
                    const Color32 want{static_cast<Uint8>(blend(a[0], ground.r)), static_cast<Uint8>(blend(a[1], ground.g)),
                                       static_cast<Uint8>(blend(a[2], ground.b)), 255};
                    if (!Near(*window->ReadPixel(sx + x, sy + y), want, 24)) ++misses;
                }
        window->Present();
        return misses;
    };
    image->type = Image::Type::Simple;
    EXPECT_GT(cornerMisses(), 100) << "stretched whole, the corners are stretched too";
    image->type = Image::Type::Sliced;
    EXPECT_EQ(cornerMisses(), 0);
    // The rim along the long edge is as thick as the art's (8 pixels), not stretched or squeezed.
    const Color32 rim{90, 60, 40, 255}, inside{250, 236, 205, 255};
    EXPECT_TRUE(Near(PixelAfterDraw({Width / 2, top + 5}), rim));
    EXPECT_TRUE(Near(PixelAfterDraw({Width / 2, top + 10}), inside));
    EXPECT_TRUE(Near(PixelAfterDraw({left + 5, top + h / 2}), rim));
    EXPECT_TRUE(Near(PixelAfterDraw({left + 10, top + h / 2}), inside));
    SDL_FreeSurface(art);
}

// A list on a canvas of half the window's size (two pixels a unit): a 200 x 150
// view, dark, over a 200 x 500 content whose top row is red and carries a
// button; the top is shown at first.
class WindowScrollTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        auto* listCanvas = SceneObject::Create("ListCanvas");
        listCanvas->AddComponent<Canvas>();
        listCanvas->AddComponent<RectTransform>()->SetSizeDelta({Width / 2, Height / 2});
        auto* view = SceneObject::Create("List", &listCanvas->transform());
        auto* viewRect = view->AddComponent<RectTransform>();
        viewRect->SetSizeDelta({200, 150});
        viewRect->SetAnchoredPosition({-150, 0});
        view->AddComponent<Image>()->color = Color{0.2f, 0.2f, 0.2f, 1};
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->inertia = false;  // no glide after a drag: the content stays where the pointer left it
        auto* content = SceneObject::Create("Content", &view->transform());
        auto* contentRect = content->AddComponent<RectTransform>();
        contentRect->SetSizeDelta({200, 500});
        contentRect->SetAnchoredPosition({0, -175});  // its top at the view's top
        scroll->content = contentRect;
        auto* top = SceneObject::Create("TopRow", &content->transform());
        auto* rowRect = top->AddComponent<RectTransform>();
        rowRect->SetSizeDelta({200, 100});
        rowRect->SetAnchoredPosition({0, 200});
        top->AddComponent<Image>()->color = Color{1, 0, 0, 1};
        top->AddComponent<Button>()->onClick.AddListener([this] { ++rowClicks; });
        Frame();
    }
    // The content's top row spans these window rows at first (SDL, top-left origin).
    static constexpr int ViewLeft = Width / 2 - 500, ViewTop = Height / 2 - 150;
    static SDL_Point InTopRow(int pixelsDown) { return {ViewLeft + 200, ViewTop + pixelsDown}; }
    // The row's red, also darkened while its button is held.
    bool RedAt(SDL_Point p) {
        const Color32 c = PixelAfterDraw(p);
        return c.r > 150 && c.g < 40 && c.b < 40;
    }
    void Wheel(float notches, SDL_Point at) {
        SDL_Event e = sdl::Wheel(window->sdlWindow(), notches, at);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    ScrollRect* scroll = nullptr;
    int rowClicks = 0;
};

TEST_F(WindowScrollTest, TheWheelOverTheListMovesItsContentInTheNextFrameAndStopsAtTheTop) {
    ASSERT_TRUE(RedAt(InTopRow(150)));
    ASSERT_FALSE(RedAt(InTopRow(-60)));
    // Two notches down over the list: 80 canvas units, 160 pixels up. The
    // system's own report of the pointer elsewhere, read after the turn (as
    // it comes late under load), does not take the turn away from the list.
    Wheel(-2, InTopRow(100));
    SDL_Event elsewhere = sdl::Motion(window->sdlWindow(), {Width - 20, 20}, false);
    ASSERT_EQ(SDL_PushEvent(&elsewhere), 1) << SDL_GetError();
    window->PumpEvents();
    EXPECT_TRUE(RedAt(InTopRow(150))) << "the turn waits for the frame";
    Frame();
    EXPECT_FALSE(RedAt(InTopRow(150))) << "the row has moved up past here";
    EXPECT_TRUE(RedAt(InTopRow(20))) << "and is drawn 160 pixels higher";
    EXPECT_FALSE(RedAt(InTopRow(-60))) << "but not above the list's view";
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 1 - 80.0f / 350, 1e-4f);
    // Up again, far: held at the top, where it started. (A frame reads the
    // window's events after it; the next one is given them.)
    Wheel(10, InTopRow(100));
    Frame();
    Frame();
    EXPECT_TRUE(RedAt(InTopRow(150)));
    EXPECT_FALSE(RedAt(InTopRow(-60)));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);
    // Beside the list the wheel moves nothing.
    Wheel(-2, {Width - 20, 20});
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);
}

TEST_F(WindowScrollTest, DraggingTheRowsButtonScrollsTheListAndIsNoClick) {
    Push(SDL_MOUSEBUTTONDOWN, InTopRow(180));
    Frame();
    Push(SDL_MOUSEMOTION, InTopRow(176));  // within the threshold: nothing moves yet
    Frame();
    EXPECT_TRUE(RedAt(InTopRow(150)));
    Push(SDL_MOUSEMOTION, InTopRow(120));
    Push(SDL_MOUSEMOTION, InTopRow(80));
    Frame();
    Push(SDL_MOUSEBUTTONUP, InTopRow(80));
    Frame();
    Frame();
    // The pointer went up 100 pixels: 50 canvas units.
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 1 - 50.0f / 350, 1e-3f);
    EXPECT_FALSE(RedAt(InTopRow(150)));
    EXPECT_TRUE(RedAt(InTopRow(60)));
    EXPECT_EQ(rowClicks, 0) << "a drag over the button is no click";
    EXPECT_FALSE(scroll->dragging());
    // A plain click on the row still clicks it.
    Push(SDL_MOUSEBUTTONDOWN, InTopRow(20));
    Frame();
    Push(SDL_MOUSEBUTTONUP, InTopRow(20));
    Frame();
    Frame();
    EXPECT_EQ(rowClicks, 1);
}

int ThreadCount() {
    int threads = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
    return threads;
}

// The leak check at exit stops every thread left; a GL driver's pool of them
// made that step crash under load. A software window starts none, and
// closing the last window, the player's accelerated one too, ends whatever
// the display's driver started.
TEST_F(WindowScrollTest, WhatLeavesTheViewIsNeitherDrawnNorClicked) {
    // A notch down: the row's upper 80 pixels lie above the view.
    Wheel(-1, InTopRow(100));
    Frame();
    Frame();
    ASSERT_TRUE(RedAt(InTopRow(40)));
    for (const int down : {-5, -40, -75}) EXPECT_FALSE(RedAt(InTopRow(down))) << down;
    // A click there, where the row lies but is not seen, reaches nothing.
    Push(SDL_MOUSEBUTTONDOWN, InTopRow(-60));
    Push(SDL_MOUSEBUTTONUP, InTopRow(-60));
    Frame();
    Frame();
    EXPECT_EQ(rowClicks, 0);
}

TEST_F(WindowTest, AMaskShowsItsChildrenOnlyInsideItsRectangleAndItsOwnImageWhenAsked) {
    // A 100 x 100 green mask left of the middle over a 300 x 300 blue child; inside it a second mask,
    // 60 x 200, that sticks out below: its red child is seen only where the two masks meet.
    auto* maskObject = SceneObject::Create("Mask", &canvas->transform());
    maskObject->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    maskObject->AddComponent<Image>()->color = Color{0, 1, 0, 1};
    auto* mask = maskObject->AddComponent<Mask>();
    auto* child = SceneObject::Create("Child", &maskObject->transform());
    child->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    child->AddComponent<Image>()->color = Color{0, 0, 1, 1};
    auto* inner = SceneObject::Create("Inner", &maskObject->transform());
    auto* innerRect = inner->AddComponent<RectTransform>();
    innerRect->SetSizeDelta({60, 200});
    innerRect->SetAnchoredPosition({0, -100});
    inner->AddComponent<Mask>()->showMaskGraphic = false;
    inner->AddComponent<Image>()->color = Color{1, 1, 1, 1};
    auto* grandchild = SceneObject::Create("Grandchild", &inner->transform());
    grandchild->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    grandchild->AddComponent<Image>()->color = Color{1, 0, 0, 1};
    const int cx = Width / 2, cy = Height / 2;
    const Color32 blue{0, 0, 255, 255}, green{0, 255, 0, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255};
    EXPECT_TRUE(Near(PixelAfterDraw({cx - 40, cy - 40}), blue)) << "the child inside the mask";
    EXPECT_TRUE(Near(PixelAfterDraw({cx, cy + 40}), red)) << "where both masks meet";
    for (const SDL_Point outside : {SDL_Point{cx - 80, cy}, SDL_Point{cx, cy - 80}, SDL_Point{cx, cy + 80}}) {
        const Color32 c = PixelAfterDraw(outside);
        EXPECT_FALSE(Near(c, blue, 60) || Near(c, red, 60) || Near(c, white, 60)) << outside.x << "," << outside.y;
    }
    // Its own image is drawn when its graphic is shown, and not else.
    child->SetActive(false);
    grandchild->SetActive(false);
    EXPECT_TRUE(Near(PixelAfterDraw({cx - 40, cy - 40}), green)) << "the outer mask shows its graphic";
    EXPECT_FALSE(Near(PixelAfterDraw({cx, cy + 40}), white, 60)) << "the inner one does not";
    mask->showMaskGraphic = false;
    EXPECT_FALSE(Near(PixelAfterDraw({cx - 40, cy - 40}), green, 60));
}

TEST(WindowThreads, ASoftwareWindowStartsNoThreadAndClosingTheLastWindowLeavesNone) {
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        << "the window tests need a display: run them through scripts/test (which starts Xvfb) or xvfb-run";
    const int before = ThreadCount();
    for (const bool software : {true, false}) {
        SCOPED_TRACE(software ? "software" : "accelerated");
        WindowOptions options;
        options.width = 320;
        options.height = 240;
        options.software = software;
        options.vsync = false;
        std::string error;
        auto window = GameWindow::Open(options, error);
        ASSERT_TRUE(window) << error;
        for (int i = 0; i < 3; ++i) {
            Engine::Instance().Tick(1.0f / 60);
            window->AfterFrame();
        }
        if (software) {
            EXPECT_EQ(ThreadCount(), before) << "a software window started threads (a GL driver?)";
        }
        window.reset();
        EXPECT_EQ(ThreadCount(), before);
    }
}

TEST(ArtLibraryBorders, OnlyBordersDescribedAsFourSizesThatFitTheirPictureAreTaken) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    struct Case {
        const char* description;
        ArtLibrary::Border frame;  // of the 256 x 192 "Frame"
    } cases[] = {
        {R"({"Frame": {"border": [10, 20, 30, 40]}})", {10, 20, 30, 40}},
        {R"({"Other": {"border": [10, 20, 30, 40]}})", {}},
        {R"({"Frame": {"border": [10, 20, 30]}})", {}},
        {R"({"Frame": {"border": [10, -1, 30, 40]}})", {}},
        {R"({"Frame": {"border": [10, 20, 30, 4.5]}})", {}},
        {R"({"Frame": {"border": [200, 0, 100, 0]}})", {}},  // wider than the picture together
        {R"({"Frame": {"border": [0, 100, 0, 100]}})", {}},
        {R"({"Frame": [10, 20, 30, 40]})", {}},
        {R"([1, 2])", {}},
        {R"({"Frame": )", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        zintar::testing::TempDir folder("zintar-art");
        std::filesystem::copy_file(std::filesystem::path(ZINTAR_ART_DIR) / "PopupFrame.png", folder / "Frame.png");
        std::ofstream(folder / "art.json") << c.description;
        ArtLibrary art(renderer, folder.path());
        const auto b = art.BorderOf("Frame");
        EXPECT_EQ(std::tie(b.left, b.bottom, b.right, b.top),
                  std::tie(c.frame.left, c.frame.bottom, c.frame.right, c.frame.top));
        EXPECT_FALSE(art.BorderOf("Missing").any());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(ArtLibraryNames, OnlyPlainFileNamesAreLookedUp) {
    for (const char* good : {"Hero", "hero_male", "Seat 2", "a-b.c"}) EXPECT_TRUE(ArtLibrary::IsPlainName(good)) << good;
    for (const char* bad : {"", "../Hero", "a/b", ".hidden", "C:\\x", "name\n"})
        EXPECT_FALSE(ArtLibrary::IsPlainName(bad)) << bad;
}

}  // namespace
}  // namespace engine::window
