// The shipped game's sound through the window, on SDL's file-writing audio
// driver (DiskAudio.h), the samples read back from the driver's file while
// frames run in pace with it. The opening scene: its music is written, its
// sound button silences the game and a second click brings the music back.
// A new player's level 1, played by holding a patron's seat: its music is
// written and loops, and a meal's coin writes the coin's sound. On the map,
// the settings' switches, clicked as a player does: SOUND off leaves the
// music, MUSIC off too leaves nothing written, MUSIC on brings the music
// back; level 1 played again with SOUND off writes the music and no coin.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../DiskAudio.h"
#include "GameRoad.h"
#include "gameplay/level/Game.h"
#include "levelflow/start/StartScene.h"
#include "map/board/MapUI.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Zintar::testing {
namespace {

constexpr int Heard = zintar::testing::DiskAudio::Heard;
constexpr double ToneHeard = zintar::testing::DiskAudio::ToneHeard;

class SoundRoad : public GameRoad {
protected:
    void Preset() override { PresetAgeAnswered(); }
    // Paced frames until `seconds` more sound is written; where that stretch began.
    std::uintmax_t Listen(double seconds) {
        return disk.Run(seconds, [this] { Frame(); });
    }
    // Paced frames until the condition holds (at most `limit` seconds of frames); where they began.
    std::uintmax_t ListenUntil(const std::function<bool()>& condition, double limit) {
        return disk.RunUntil(condition, [this] { Frame(); }, limit);
    }
    // The clips of the sources playing now.
    static std::vector<std::string> PlayingClips() {
        std::vector<std::string> clips;
        for (auto* source : engine::FindObjectsOfType<engine::AudioSource>())
            if (source->isPlaying() && source->clip()) clips.push_back(source->clip()->name());
        return clips;
    }
    static engine::AudioSource* Playing(const std::string& clip) {
        for (auto* source : engine::FindObjectsOfType<engine::AudioSource>())
            if (source->isPlaying() && source->clip() && source->clip()->name() == clip) return source;
        return nullptr;
    }
    std::string Texts() const {
        std::string all;
        for (const auto& t : DrawnTexts()) all += "[" + t + "] ";
        return all;
    }
    ::testing::AssertionResult PlayStarts() {
        if (!WaitUntil([&] { return Game::game() && Game::game()->state == Game::State::PLAYING; }, 30))
            return ::testing::AssertionFailure() << "the level never started; drawn: " << Texts();
        return ::testing::AssertionSuccess();
    }
    // Clicks a drawn label and lets the popup answer.
    void ClickLabel(const std::string& label) {
        ASSERT_TRUE(ClickText(label)) << "\"" << label << "\" is not drawn; drawn: " << Texts();
        Frames(20);
    }
    // The strongest tone between 900 and 1100 Hz: the coin's chirp (554 to
    // 1109 Hz) passes there; the music's notes (at most 740 Hz) and the
    // meal's tone (440 Hz) do not.
    double CoinTone(std::uintmax_t at, double from, double to) const {
        return disk.ToneLevel(at, from, to, 900, 1100);
    }

    // Made before SetUp opens the window, so the window's sound goes to its file.
    zintar::testing::DiskAudio disk;
};

TEST_F(SoundRoad, TheOpeningMusicIsHeardAndItsSoundButtonMutesTheGameAndUnmutesIt) {
    ASSERT_TRUE(window().audio() && window().audio()->open());
    ASSERT_TRUE(disk.ReadSpec());
    engine::Transform* button = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
        button = canvas ? canvas->transform().Find("SoundButton") : nullptr;
        return button && button->sceneObject().activeInHierarchy();
    })) << "the opening scene's sound button";

    auto at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "the opening scene's music";

    Click(CentreOf(button->sceneObject()));
    at = Listen(1.0);
    EXPECT_EQ(disk.Peak(at, 0.3, 1.0), 0) << "the sound button mutes the game";

    Click(CentreOf(button->sceneObject()));
    at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "a second click brings the music back";
}

TEST_F(SoundRoad, ALevelWritesItsLoopingMusicAndTheCoinAndTheSettingsSwitchesSilenceThem) {
    ASSERT_TRUE(window().audio() && window().audio()->open());
    ASSERT_TRUE(disk.ReadSpec());
    engine::Button* tap = WaitForTapToPlay();
    ASSERT_NE(tap, nullptr);
    Click(CentreOf(tap->sceneObject()));
    ASSERT_TRUE(WaitForScene("CorridorUI")) << "the tap-to-play click opens the corridor";
    Frames(5);
    Click({width / 2, height / 2});
    ASSERT_TRUE(WaitForScene("LevelUI")) << "the door's click loads level 1";
    ASSERT_TRUE(PlayStarts());

    // --- Until the hero moves, only the level's music plays: past its sound's 2 s it goes on.
    ASSERT_TRUE(FramesUntil([] { return PlayingClips() == std::vector<std::string>{"game-music"}; }, 120))
        << "the level's music alone; playing now: " << ::testing::PrintToString(PlayingClips());
    auto* music = Playing("game-music");
    const auto plays = music->playCount();
    auto at = Listen(3.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "the level's music";
    EXPECT_GT(disk.Peak(at, 2.3, 3.0), Heard) << "the level's music loops";
    EXPECT_EQ(PlayingClips(), std::vector<std::string>{"game-music"});
    EXPECT_EQ(music->playCount(), plays) << "the music was not started again meanwhile";

    // --- Holding a seat: the hero eats, and a meal drops coins with the coin's sound.
    Game* game = Game::game();
    const SDL_Point seat = ScreenOf({-5, -1, 0});
    Press(seat);
    engine::AudioPlayLog::Clear();
    // Where the stream stood before the frame that played the coin: its sound comes after that.
    std::uintmax_t before = 0;
    std::optional<std::uintmax_t> coin;
    ListenUntil([&] {
        for (const auto& r : engine::AudioPlayLog::Records())
            if (r.action == engine::AudioAction::Play && r.clip == "coin-pops") coin = before;
        before = disk.Written();
        return coin.has_value();
    }, 40);
    ASSERT_TRUE(coin) << "no meal dropped coins; meals: " << game->mealsEaten;
    Listen(1.0);
    EXPECT_GT(CoinTone(*coin, 0, 0.9), ToneHeard) << "the coin's sound";
    ASSERT_TRUE(FramesUntil([&] { return game->state != Game::State::PLAYING; }, 70 * 60)) << game->mealsEaten;
    Release(seat);

    // --- On to the map; its pre-level popup closed, the settings open from its HUD.
    ASSERT_TRUE(WaitUntil([&] { return TextOnScreen("NEXT").has_value(); }, 20)) << "no end screen: " << Texts();
    Frames(120);
    ASSERT_TRUE(ClickText("NEXT"));
    ASSERT_TRUE(WaitForScene("MapUI"));
    ASSERT_TRUE(WaitUntil([&] { return TextOnScreen("Level 2") && TextOnScreen("PLAY"); })) << Texts();
    Frames(30);
    ClickLabel("X");
    ASSERT_TRUE(FramesUntil([&] { return !TextOnScreen("PLAY"); }, 120)) << Texts();
    ClickLabel("Settings");
    ASSERT_TRUE(FramesUntil([&] { return TextOnScreen("SETTINGS").has_value(); }, 120)) << Texts();
    Frames(30);
    ASSERT_TRUE(Playing("music-menu")) << "the map plays its music";
    at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "the map's music";

    ClickLabel("SOUND");
    at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "SOUND off leaves the music";
    ClickLabel("MUSIC");
    at = Listen(1.0);
    EXPECT_EQ(disk.Peak(at, 0.2, 1.0), 0) << "with SOUND and MUSIC off nothing is written";
    EXPECT_TRUE(Playing("music-menu")) << "the muted music plays on";
    ClickLabel("MUSIC");
    at = Listen(1.0);
    EXPECT_GT(disk.Peak(at, 0.3, 1.0), Heard) << "MUSIC on brings the music back";
    ClickLabel("X");
    ASSERT_TRUE(FramesUntil([&] { return !TextOnScreen("SETTINGS"); }, 120)) << Texts();

    // --- Level 1 again, SOUND still off: the music is written, the coin is not.
    auto* map = engine::FindObjectOfType<MapUI>();
    ASSERT_TRUE(map && !map->allLevels.empty() && map->allLevels[0].Get());
    Click(CentreOf(map->allLevels[0].Get()->sceneObject()));
    ASSERT_TRUE(WaitUntil([&] { return TextOnScreen("Level 1") && TextOnScreen("PLAY"); })) << Texts();
    Frames(30);
    ClickLabel("PLAY");
    ASSERT_TRUE(WaitUntil([&] { return Game::game() && Game::game()->level && Game::game()->level->id == "1"; }))
        << "level 1 never loaded again; drawn: " << Texts();
    ASSERT_TRUE(PlayStarts());
    game = Game::game();
    Press(seat);
    at = ListenUntil([&] { return game->softCurrencyCollectedInLevel > 0; }, 40);
    ASSERT_GT(game->softCurrencyCollectedInLevel, 0) << "no meal dropped coins; meals: " << game->mealsEaten;
    Listen(0.6);
    const double seconds = disk.Since(at) - 0.1;
    EXPECT_GT(disk.Peak(at, 0, seconds), Heard) << "the level's music";
    EXPECT_LT(CoinTone(at, 0, seconds), ToneHeard) << "with SOUND off, no coin (nor any other sound of the game)";
    Release(seat);
}

}  // namespace
}  // namespace Zintar::testing
