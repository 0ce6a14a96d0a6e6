#pragma once
// The road harness: the shipped game started exactly as scripts/play starts
// it, played by a synthesised mouse and keyboard through its window, and read
// back where a player looks. A road test derives its fixture from GameRoad (or
// uses it as it is) in its own file beside this one (tests/platform/window/road,
// every *_test.cpp there joins platform_window_road_tests).
//
// What SetUp makes: a fresh data folder, the local game server on a free
// loopback port with its database in that folder (as scripts/play does; set
// `withServer` false in the fixture's constructor for a game with no peer),
// the runner's own start-up (Runner::StartGame: its component types, binding
// tables, build list and the shipped content) and a private software window
// of `width` x `height`. Nothing is registered or dispatched by the harness;
// the game comes up in its first scene and goes on by itself to the opening
// scene. A preset (`Preset`, before SetUp's start-up) writes stored
// preferences as a returning player's device would hold them, e.g. the age
// already answered.
//
// Frames: each Frame() is one engine frame of 1/60 s, then the window's part
// (draw, present, take the input). Frames are stepped, never timed; waits for
// the server (another process) also bound the real time. Input goes in as SDL
// events, taken at the end of the frame they are pushed in, so a click is a
// press, two frames, a release and two frames.
//
// Finding things: DrawnRect gives an object's rectangle as the drawer lays it
// out; TextOnScreen finds a drawn text (visible, inside the window); Pixel
// reads the frame back. With ZINTAR_WINDOW_SHOTS=<folder>, Shot saves PNGs.
//
// Close and restart: CloseWindow closes the window by its close button and
// runs the frames the runner runs until the game stops (it saves on the way);
// Restart then starts the game again, in the same process, on the same data
// folder and server, as a player reopening it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameRunner.h"
#include "LocalGameServer.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/window/GameWindow.h"

namespace engine {
class Button;
class SceneObject;
}

namespace Zintar::testing {

class GameRoad : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Called before each start-up with the data folder taken and nothing else started.
    virtual void Preset() {}
    // A returning player's answered age screen, written as the preferences it leaves (call from Preset).
    static void PresetAgeAnswered(bool socialAllowed = false);

    // ---- frames
    void Frame();
    void Frames(int count);
    // Frames until the condition holds, at most `limit`; whether it held.
    bool FramesUntil(const std::function<bool()>& condition, int limit);
    // As FramesUntil, also bounded by real seconds, for what waits on the server.
    bool WaitUntil(const std::function<bool()>& condition, double seconds = 30);
    // The scene is loaded and the loader's bar is full (or no loader is busy).
    bool SceneShown(std::string_view scene) const;
    bool WaitForScene(std::string_view scene, double seconds = 30);

    // ---- input, in window pixels
    void Press(SDL_Point at);
    void Release(SDL_Point at);
    void Move(SDL_Point at, bool held = true);
    void Click(SDL_Point at);
    // Pressed, moved there in `steps` frames, released.
    void Drag(SDL_Point from, SDL_Point to, int steps = 8);
    // Notches of the mouse wheel over a point; away from the player when positive.
    void Wheel(SDL_Point at, int notches);
    void Key(SDL_Keycode key);

    // ---- what a player sees
    // The window pixel showing a world point through the main camera.
    static SDL_Point ScreenOf(engine::Vector3 world);
    // The opening scene's tap-to-play button once it is shown (its bar fills in a second), or null.
    engine::Button* WaitForTapToPlay();
    // A level won on an earlier visit, written into the level state (call once the game is up,
    // before the first click): the corridor's first door then leads to the map.
    void MarkLevelWon(const std::string& id, int stars = 2);
    // Tap to play, then the corridor's first door once it takes taps, then the map until its pin stands.
    ::testing::AssertionResult ThroughTheFirstDoorToTheMap(engine::Button& tap);
    std::optional<SDL_FRect> DrawnRect(const engine::SceneObject& object) const;
    // The centre of the drawn rectangle, or (-1, -1) when it is not drawn.
    SDL_Point CentreOf(const engine::SceneObject& object) const;
    // The first drawn text (in drawing order) whose string contains `text`,
    // enabled, shown (alpha above 0) and at least partly inside the window.
    std::optional<SDL_FRect> TextOnScreen(std::string_view text) const;
    // The object that draws that text.
    engine::SceneObject* TextObject(std::string_view text) const;
    // Every text drawn now, in drawing order.
    std::vector<std::string> DrawnTexts() const;
    // Clicks the middle of a drawn text (a button's label); false when no such text is drawn.
    bool ClickText(std::string_view text);
    // As ClickText, failing the test when the label is not drawn, then 20 frames for the answer.
    void ClickLabel(std::string_view label);
    bool Shows(std::string_view text) const { return TextOnScreen(text).has_value(); }
    // Every drawn text as "[text] [text] ...", for failure messages.
    std::string Drawn() const;
    // The pixel as the next frame draws it.
    engine::Color32 Pixel(SDL_Point at);
    static bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 14);
    static std::string Show(engine::Color32 c);
    void Shot(const std::string& name);

    // ---- a player's earlier progress, earned as a player earns it
    // Waits for the start canvas's tap to play; when the age screen is asked,
    // turns its wheel to 15 years and clicks OK, as a new player does. The button, or null.
    engine::Button* AnswerAgeIfAsked();
    // From a fresh game's start canvas: the age wheel answered (15 years) when
    // it is asked, tap to play, the corridor's first door, then `levels` levels
    // won one after another by the mouse held on patrons' seats and lifted (the
    // scripted player of tests/gameplay/play decides where and when; a failed
    // try is retried from its end screen, at most three tries a level), each
    // win's NEXT and the map's PLAY; then the window is closed and the game
    // started again on the same data folder, as the player coming back. The
    // caller goes on from the start canvas. Fails the test when a level is not won.
    void EarnByPlaying(int levels);

    // ---- the game's life
    void CloseWindow();
    // After the game asked to quit by itself (the quit question's YES): the
    // runner's frames until it stops, at most `limit`; whether it stopped. The
    // game is then stopped as after CloseWindow, ready for Restart.
    bool GameQuitsByItself(int limit = 600);
    void Restart();

    // The kernel's binders, to read the model and listen to signals; the road
    // itself only clicks and types.
    ioc::InjectionBinder& MainBinder() const;
    ioc::InjectionBinder& GameBinder() const;
    template <class T>
    std::shared_ptr<T> Get() const {
        return GameBinder().template GetInstance<T>();
    }

    const std::filesystem::path& dataDir() const { return dataDir_; }
    engine::window::GameWindow& window() const { return *window_; }
    const Runner::RunnerOptions& options() const { return options_; }

    int width = 1280;
    int height = 720;
    bool withServer = true;

private:
    void Start();
    void Stop();
    void Push(SDL_Event e);

    std::filesystem::path dataDir_;
    std::unique_ptr<zintar::testing::LocalGameServer> server_;
    Runner::RunnerOptions options_;
    std::unique_ptr<engine::window::GameWindow> window_;
};

}  // namespace Zintar::testing
