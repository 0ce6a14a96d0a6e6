// The window's sound through SDL's file-writing audio driver: a small world
// with a coin and a music source on the game's mixer groups, frames stepped
// in pace with the device, and the samples the device wrote read back from
// the driver's file. Then the placeholder sounds' files, and a window whose
// audio driver does not exist.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DiskAudio.h"
#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/window/GameWindow.h"

namespace engine::window {
namespace {

WindowOptions SmallWindow(std::filesystem::path sounds = ZINTAR_SOUND_DIR) {
    WindowOptions options;
    options.width = 320;
    options.height = 240;
    options.software = true;
    options.vsync = false;
    options.soundFolder = std::move(sounds);
    return options;
}

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) << "the window tests need a display";
        std::string error;
        window = GameWindow::Open(SmallWindow(SoundFolder()), error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->audio() && window->audio()->open());
        ASSERT_TRUE(disk.ReadSpec());

        mixer = AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"},
                                   {{"MasterVolume", 0}, {"MainVolume", 0}, {"MusicVolume", 0}});
        coin = Source("Coin", "coin-pops", 1, "Main", false);
        music = Source("Music", "music-menu", 90, "Music", true);
    }
    void TearDown() override { window.reset(); }
    virtual std::filesystem::path SoundFolder() const { return ZINTAR_SOUND_DIR; }

    AudioSource* Source(const std::string& object, const std::string& clip, float length, const std::string& group,
                        bool loop) {
        auto* source = SceneObject::Create(object)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = loop;
        source->SetClip(std::make_shared<AudioClip>(clip, length));
        source->outputAudioMixerGroup = mixer->FindMatchingGroups(group).at(0);
        return source;
    }

    void Frame() {
        Engine::Instance().Tick(1.0f / 60);
        window->AfterFrame();
    }
    // Frames until the device has written `seconds` more sound; the byte offset where that began.
    std::uintmax_t Play(double seconds) {
        return disk.Run(seconds, [this] { Frame(); });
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

    // The music and the three sounds of a meal's end at once: the mix stays below full scale (no clipping).
    music->loop = true;
    music->Play();
    std::vector<AudioSource*> meal{coin, Source("Eats", "mogwin-eats-1", 1, "Main", false),
                                   Source("Star", "star-add-to-bar-1", 1, "Main", false)};
    for (int i = 0; i < 4; ++i) {
        for (auto* sound : meal) sound->Play();
        at = Play(0.25);
        EXPECT_LT(Peak(at, 0, 0.25), zintar::testing::DiskAudio::FullScale) << "the mix clips";
    }
}

TEST_F(AudioOutputTest, TheSourcesVolumeAndEveryGroupAboveItScaleTheSound) {
    coin->Play();
    auto at = Play(0.5);
    const int full = Peak(at, 0, 0.5);
    ASSERT_GT(full, Heard);
    struct Case {
        const char* what;
        float volume, masterDecibels, mainDecibels, musicDecibels;
        double gain;
    };
    const Case cases[] = {
        {"the source at half volume", 0.5f, 0, 0, 0, 0.5},
        {"its group 6 dB down", 1, 0, -6.0206f, 0, 0.5},
        {"the master group and its own 6 dB down each", 1, -6.0206f, -6.0206f, 0, 0.25},
        {"a group it does not send to", 1, 0, 0, -80, 1},
        {"half volume, its group 20 dB down", 0.5f, 0, -20, 0, 0.05},
    };
    for (const Case& c : cases) {
        coin->SetVolume(c.volume);
        ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.masterDecibels));
        ASSERT_TRUE(mixer->SetFloat("MainVolume", c.mainDecibels));
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.musicDecibels));
        coin->Play();
        at = Play(0.5);
        EXPECT_NEAR(Peak(at, 0, 0.5), full * c.gain, full * 0.03) << c.what;
    }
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

    // Sound keeps to unscaled time: a game paused by its time scale still sounds.
    Time::SetTimeScale(0);
    coin->Play();
    at = Play(0.6);
    EXPECT_GT(Peak(at, 0, 0.6), Heard) << "the coin at a time scale of 0";
    Time::SetTimeScale(1);
}

// A seek is heard: the device writes the sound's own samples from the new
// position at once. The sound is a ramp of 2 s whose every sample has
// another value, so a stretch of it names its place in it (played alone at
// full volume, it is written unchanged); the stretch looked for begins a
// little after the position set, as the frame after the seek moves the
// source on. Each position is one the sound would not reach by itself
// within the stretch looked at.
class AudioOutputSeekTest : public AudioOutputTest {
protected:
    AudioOutputSeekTest() {
        const int rate = 22050, count = 2 * rate;  // the device's rate: written as it is
        std::vector<std::int16_t> samples(count);
        for (int i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(i - count / 2);
        std::ofstream out(sounds / "ramp.wav", std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + count * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(count * 2);
        out.write(reinterpret_cast<const char*>(samples.data()), count * 2);
    }
    std::filesystem::path SoundFolder() const override { return sounds.path(); }
    // 50 ms of the ramp from `seconds` in, as the device writes it.
    std::vector<std::int16_t> RampAt(double seconds) const { return disk.SoundOf(sounds / "ramp.wav", seconds, 0.05); }

    zintar::testing::TempDir sounds{"zintar-sounds"};
};

TEST_F(AudioOutputSeekTest, APlayOrASeekGoesOnFromTheSourcesPosition) {
    auto* ramp = Source("Ramp", "ramp", 2, "Main", true);
    const auto within = [&](std::uintmax_t at, double seconds, double position) {
        return disk.Find(at, 0, seconds, RampAt(position));
    };
    // Played from where a stopped source was set.
    ramp->SetTime(1.25f);
    ramp->Play();
    auto at = Play(0.4);
    EXPECT_TRUE(within(at, 0.4, 1.35)) << "a play from 1.25 s";

    // Sought while it plays.
    ramp->SetTime(1.0f);
    at = Play(0.4);
    EXPECT_TRUE(within(at, 0.4, 1.1)) << "a seek to 1 s";

    // Sought while paused: it goes on from there when resumed.
    ramp->Pause();
    ramp->SetTime(0.2f);
    at = Play(0.3);
    EXPECT_EQ(Peak(at, 0.2, 0.3), 0) << "still paused";
    ramp->UnPause();
    at = Play(0.4);
    EXPECT_TRUE(within(at, 0.4, 0.3)) << "resumed at the sought 0.2 s";

    // Near the end of its sound, a looping source goes round to the sound's start.
    ramp->SetTime(1.9f);
    at = Play(0.5);
    const auto start = within(at, 0.5, 0);
    ASSERT_TRUE(start) << "the loop after a seek to 1.9 s";
    EXPECT_GT(*start, 0.05) << "after the rest of the sound";

    // A position past the end of a sound that does not loop is silence
    // (this clip lasts 4 s, its sound 2 s).
    ramp->Stop();
    auto* once = Source("Once", "ramp", 4, "Main", false);
    once->SetTime(3);
    once->Play();
    at = Play(0.5);
    EXPECT_EQ(Peak(at, 0, 0.5), 0) << "a play from past its sound's end";
    EXPECT_TRUE(once->isPlaying());
}

// The music groups' channels are their own: a flood of the game's other
// sounds does not take them, and two music sources play side by side (a
// power-up's music and its distraction's loop).
TEST_F(AudioOutputTest, MusicPlaysOnChannelsOfItsOwn) {
    for (int i = 0; i < 40; ++i) {
        auto* loop = Source("Loop" + std::to_string(i), "mogwin-walking-loop", 4, "Main", true);
        loop->mute = true;
        loop->Play();
    }
    Play(0.1);
    music->Play();
    auto* distraction = Source("Distraction", "powerup-pibbo-distract", 1, "Music", true);
    distraction->Play();
    auto at = Play(0.5);
    EXPECT_GT(Peak(at, 0.2, 0.5), Heard) << "the music over 40 other sounds";
    distraction->Stop();
    at = Play(0.6);
    EXPECT_GT(Peak(at, 0.3, 0.6), Heard) << "the music goes on when the other music source stops";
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

// The placeholder sounds beside the clips (scripts/make-sound): every clip
// has one, and a clip of 2 s or more that neither loops nor is music (a
// level's end, which stands in for the music) sounds for its whole length.
TEST(PlaceholderSounds, EveryClipHasASoundAndALevelsEndSoundsForItsClipsLength) {
    const std::filesystem::path sounds = ZINTAR_SOUND_DIR;
    const auto content = Application::contentPath();
    Application::SetContentPath(sounds.parent_path().parent_path());
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".clip.json";
        if (!file.ends_with(suffix)) continue;
        ++clips;
        const std::string name = file.substr(0, file.size() - suffix.size());
        const auto clip = AudioResources::LoadClip("Sounds/" + name);
        ASSERT_TRUE(clip) << name;
        SDL_AudioSpec wav{};
        Uint8* samples = nullptr;
        Uint32 bytes = 0;
        ASSERT_TRUE(SDL_LoadWAV((sounds / (name + ".wav")).string().c_str(), &wav, &samples, &bytes))
            << "the clip '" << name << "' has no sound: run scripts/make-sound";
        SDL_FreeWAV(samples);
        const double seconds = static_cast<double>(bytes) / (wav.freq * wav.channels * SDL_AUDIO_BITSIZE(wav.format) / 8);
        const bool repeats = name.starts_with("music-") || name.ends_with("-music") || name.ends_with("-loop");
        if (!repeats && clip->length() >= 2) {
            EXPECT_NEAR(seconds, clip->length(), 0.01) << name;
        }
    }
    Application::SetContentPath(content);
    EXPECT_GT(clips, 60);
}

// No audio device (a driver that does not exist): the window opens, says so
// once, and plays on silently however much its sources play.
TEST(AudioOutputWithoutADevice, TheWindowPlaysOnSilentlyWithOneWarning) {
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) << "the window tests need a display";
    const std::string previous = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    std::string error;
    auto window = GameWindow::Open(SmallWindow(), error);
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->audio());
    EXPECT_FALSE(window->audio()->open());

    auto* source = SceneObject::Create("Coin")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(std::make_shared<AudioClip>("coin-pops", 1));
    auto* silent = SceneObject::Create("Nothing")->AddComponent<AudioSource>();
    silent->playOnAwake = false;
    silent->SetClip(std::make_shared<AudioClip>("no-such-sound", 1));
    for (int i = 0; i < 30; ++i) {
        if (i % 10 == 0) {
            source->Play();
            silent->Play();
        }
        Engine::Instance().Tick(1.0f / 60);
        window->AfterFrame();
    }
    const auto warnings = log.Lines(LogChannel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one warning, no more";
    EXPECT_NE(warnings[0].find("no audio"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace engine::window
