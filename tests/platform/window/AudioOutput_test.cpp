// The window's sound through SDL's file-writing audio driver: a small world
// with a coin and a music source on the game's mixer groups, frames stepped,
// and the samples the device wrote read back from the driver's file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DiskAudio.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/window/GameWindow.h"

namespace engine::window {
namespace {

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) << "the window tests need a display";
        WindowOptions options;
        options.width = 320;
        options.height = 240;
        options.software = true;
        options.vsync = false;
        options.soundFolder = std::filesystem::path(ZINTAR_SOUND_DIR);
        std::string error;
        window = GameWindow::Open(options, error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->audio() && window->audio()->open());
        ASSERT_TRUE(disk.ReadSpec());

        mixer = AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"},
                                   {{"MasterVolume", 0}, {"MainVolume", 0}, {"MusicVolume", 0}});
        coin = Source("Coin", "coin-pops", 1, "Main", false);
        music = Source("Music", "music-menu", 90, "Music", true);
    }
    void TearDown() override { window.reset(); }

    AudioSource* Source(const std::string& object, const std::string& clip, float length, const std::string& group,
                        bool loop) {
        auto* source = SceneObject::Create(object)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = loop;
        source->SetClip(std::make_shared<AudioClip>(clip, length));
        source->outputAudioMixerGroup = mixer->FindMatchingGroups(group).at(0);
        return source;
    }

    // Frames until the device has written `seconds` more sound; the byte offset where that began.
    std::uintmax_t Play(double seconds) {
        return disk.Run(seconds, [this] {
            Engine::Instance().Tick(1.0f / 60);
            window->AfterFrame();
        });
    }
    int Peak(std::uintmax_t offset, double from, double to) const { return disk.Peak(offset, from, to); }

    static constexpr int Heard = zintar::testing::DiskAudio::Heard;
    zintar::testing::DiskAudio disk;
    std::unique_ptr<GameWindow> window;
    std::shared_ptr<AudioMixer> mixer;
    AudioSource* coin = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(AudioOutputTest, TheCoinIsHeardOnceAndTheMusicLoopsPastItsSound) {
    Play(0.2);
    EXPECT_EQ(Peak(0, 0, 0.2), 0) << "nothing plays yet";

    coin->Play();
    auto at = Play(1.2);
    EXPECT_GT(Peak(at, 0, 0.5), Heard) << "the coin";
    EXPECT_EQ(Peak(at, 0.7, 1.2), 0) << "the coin's sound (0.2 s) does not loop";

    // The same source played again while it sounds starts it over.
    coin->Play();
    at = Play(0.5);
    EXPECT_GT(Peak(at, 0, 0.5), Heard);

    // The music's sound is 2 s long; looping, it goes on past that, and a
    // play of it that does not loop ends with its sound.
    music->Play();
    at = Play(3.2);
    EXPECT_GT(Peak(at, 0, 0.5), Heard) << "the music starts";
    EXPECT_GT(Peak(at, 2.5, 3.2), Heard) << "the music loops";
    music->loop = false;
    music->Play();
    at = Play(3.2);
    EXPECT_EQ(Peak(at, 2.5, 3.2), 0) << "a music played once ends with its sound";
}

TEST_F(AudioOutputTest, MutedGroupsAndSourcesAreSilentAndPausedMusicHolds) {
    // The main group muted the way the settings do it: its volume at -80 dB.
    ASSERT_TRUE(mixer->SetFloat("MainVolume", -80));
    coin->Play();
    auto at = Play(0.6);
    EXPECT_EQ(Peak(at, 0, 0.6), 0) << "the coin with the main group muted";

    ASSERT_TRUE(mixer->SetFloat("MainVolume", 0));
    coin->mute = true;
    coin->Play();
    at = Play(0.6);
    EXPECT_EQ(Peak(at, 0, 0.6), 0) << "a muted coin";

    coin->mute = false;
    coin->Play();
    at = Play(0.6);
    EXPECT_GT(Peak(at, 0, 0.6), Heard) << "unmuted, it is heard again";

    // The master group silences the music too; a paused source holds its sound.
    music->Play();
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -80));
    at = Play(0.6);
    EXPECT_EQ(Peak(at, 0.2, 0.6), 0) << "the music with the master group muted";
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", 0));
    music->Pause();
    at = Play(0.6);
    EXPECT_EQ(Peak(at, 0.2, 0.6), 0) << "paused music";
    music->UnPause();
    at = Play(0.6);
    EXPECT_GT(Peak(at, 0.2, 0.6), Heard) << "resumed music";
    music->Stop();
    at = Play(0.6);
    EXPECT_EQ(Peak(at, 0.2, 0.6), 0) << "stopped music";
}

TEST_F(AudioOutputTest, AClipWithoutASoundIsSilentAndNamedOnce) {
    LogCapture log;
    auto* nothing = Source("Nothing", "no-such-sound", 1, "Main", false);
    for (int i = 0; i < 3; ++i) {
        nothing->Play();
        const auto at = Play(0.2);
        EXPECT_EQ(Peak(at, 0, 0.2), 0);
    }
    const auto warnings = log.Lines(LogChannel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'no-such-sound'"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace engine::window
