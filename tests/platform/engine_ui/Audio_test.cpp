// Audio: sources playing over stepped frames, the play log, mixers with
// groups and exposed parameters, and clips and mixers by resource path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "UiTestSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

using namespace engine;
using uitest::Frames;

namespace {

// Plays short clips through audio sources while frames are stepped by hand, then compares playing
// state, position and the play log with values worked out from the step lengths. Tests on this
// fixture share one player object, and Source attaches a configured source to it with playOnAwake
// switched off first, so nothing sounds until a test asks for it. They count on the play log
// starting empty, since they check exact record counts and sequences. The later tests need no
// player: they build mixers directly, or load clips and mixers by path from a temporary content
// folder.
struct AudioFixture : ::testing::Test {
    std::shared_ptr<const AudioClip> click = std::make_shared<const AudioClip>("Click", 1.0f);
    std::shared_ptr<const AudioClip> music = std::make_shared<const AudioClip>("Theme", 2.0f);
    SceneObject* player = SceneObject::Create("SoundManagerPlayer");

    AudioSource* Source(std::shared_ptr<const AudioClip> clip, bool loop = false) {
        auto* s = player->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(std::move(clip));
        s->loop = loop;
        return s;
    }
};

// The clip lasts 1 second. After Play, three steps of 0.25 give 0.75 and it still plays; the
// fourth reaches 1.0, which ends it and puts the position back to 0.
TEST_F(AudioFixture, ANonLoopingSourceStopsOnceItsClipHasRunOutInUnscaledTime) {
    AudioSource* s = Source(click);
    Frames(1, 0.25f);
    s->Play();
    Time::SetTimeScale(0);  // sound does not follow the game's time scale
    Frames(3, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    Frames(1, 0.25f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);

    const auto records = AudioPlayLog::Records();
    ASSERT_EQ(records.size(), 1u);  // the natural end is no command
    EXPECT_EQ(records[0].action, AudioAction::Play);
    // One frame of 0.25 was stepped before Play, so the record carries frame 1 and time 0.25, the
    // moment of the command and not of the clip's end.
    EXPECT_EQ(records[0].frame, 1);
    EXPECT_FLOAT_EQ(records[0].time, 0.25f);
    EXPECT_EQ(records[0].source, "SoundManagerPlayer");
    EXPECT_EQ(records[0].clip, "Click");
}

TEST_F(AudioFixture, ALongSessionKeepsOnlyTheLatestRecords) {
    AudioSource* s = Source(click);
    const std::size_t plays = AudioPlayLog::kKept + 100;
    for (std::size_t i = 0; i < plays; ++i) {
        // The volume serves as a serial number for the play. It stays below 1 because i is less
        // than plays, so clamping cannot blur two records into the same value.
        s->SetVolume(static_cast<float>(i) / static_cast<float>(plays));
        s->Play();
    }
    const auto records = AudioPlayLog::Records();
    ASSERT_EQ(records.size(), AudioPlayLog::kKept);
    // With 100 plays more than the log holds, those with i from 0 to 99 have been dropped, so the
    // front record is the one with i = 100.
    EXPECT_FLOAT_EQ(records.front().volume, 100.0f / static_cast<float>(plays));  // the oldest kept
    EXPECT_FLOAT_EQ(records.back().volume, static_cast<float>(plays - 1) / static_cast<float>(plays));
}

TEST_F(AudioFixture, ALoopingSourcePlaysOnWithItsPositionWrapping) {
    AudioSource* s = Source(music, true);
    s->Play();
    // Five steps of 0.5 make 2.5 seconds in a clip of 2 seconds, so the position wraps to 0.5.
    Frames(5, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->loop = false;  // the current pass is past the end: it stops
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, PausedTimeDoesNotCountAndEachCommandThatChangesSomethingIsLogged) {
    AudioSource* s = Source(click);
    s->Play();
    // Half of the 1 second clip is played before the pause.
    Frames(2, 0.25f);
    s->Pause();
    s->Pause();  // not playing now: nothing
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // These 2 seconds would outlast the clip if paused time counted; the position must still be
    // 0.5 afterwards. The two steps after UnPause then take it to 0.75 and to the end at 1.0.
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->UnPause();
    Frames(1, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    Frames(1, 0.25f);
    EXPECT_FALSE(s->isPlaying());
    s->Stop();  // already over: nothing to log
    s->UnPause();

    std::vector<AudioAction> actions;
    for (const auto& r : AudioPlayLog::Records()) actions.push_back(r.action);
    // Seven commands were given but three are logged: the second Pause, the Stop after the natural
    // end and the last UnPause had nothing to change.
    EXPECT_EQ(actions, (std::vector<AudioAction>{AudioAction::Play, AudioAction::Pause, AudioAction::UnPause}));
}

TEST_F(AudioFixture, PlayRestartsStopRewindsAndSeekingWhileStoppedSetsTheStart) {
    AudioSource* s = Source(music);
    s->Play();
    Frames(3, 0.5f);
    // The source is 1.5 seconds into a 2 second clip here, so this Play interrupts a running pass
    // and must begin again at 0.
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0);
    Frames(1, 0.5f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);

    // A position set while stopped is where the next Play begins: 1.5 plus one step of 0.25 gives
    // 1.75. Play returns to 0 when the source is already playing, as above.
    s->SetTime(1.5f);
    s->Play();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 1.75f);
    s->SetTime(9);  // clamped to the clip's end
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioPlayLog::PlayedClips(), (std::vector<std::string>{"Theme", "Theme", "Theme"}));
    EXPECT_EQ(s->playCount(), 3u);  // a restart counts as a play
}

TEST_F(AudioFixture, MutingAndVolumeChangeNothingAboutPlayingAndAreLoggedWithThePlay) {
    AudioSource* s = Source(music, true);
    s->mute = true;
    // Volume is limited to 1, so 1.5 is read back and logged as 1.
    s->SetVolume(1.5f);
    auto mixer = AudioMixer::Create("Mixer", {"Master", "Master/Music"});
    s->outputAudioMixerGroup = mixer->FindMatchingGroups("Music").front();
    s->Play();
    Frames(2, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 1);
    s->mute = false;
    EXPECT_TRUE(s->isPlaying());

    // The record holds the settings as they were at Play: mute is still true here although the
    // source has been unmuted since. The group is logged by its own name, not by its path
    // Master/Music.
    const auto r = AudioPlayLog::Records().front();
    EXPECT_TRUE(r.mute);
    EXPECT_TRUE(r.loop);
    EXPECT_FLOAT_EQ(r.volume, 1);
    EXPECT_EQ(r.group, "Music");
}

TEST_F(AudioFixture, WithoutAClipOrWhileDisabledNothingPlays) {
    AudioSource* empty = Source(nullptr);
    LogCapture log;
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_TRUE(log.Entries().empty());  // a missing clip is a missing sound

    AudioSource* s = Source(click);
    // Unlike a missing clip, playing a disabled source is reported with a warning. Neither case
    // leaves a play record.
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "cannot play a disabled source"));
    EXPECT_TRUE(AudioPlayLog::Records().empty());
}

TEST_F(AudioFixture, DeactivationStopsAndPlayOnAwakePlaysWhenEnabled) {
    AudioSource* s = Source(music, true);
    s->Play();
    player->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Reactivation does not resume the stopped loop, and with playOnAwake off it does not start a
    // new one.
    player->SetActive(true);
    EXPECT_FALSE(s->isPlaying());

    s->playOnAwake = true;
    // Nothing is playing at this point, so disabling adds no Stop to the log; enabling again is
    // what triggers playOnAwake.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());

    s->SetClip(click);  // another clip stops the one playing
    EXPECT_FALSE(s->isPlaying());
    std::vector<AudioAction> actions;
    for (const auto& r : AudioPlayLog::Records()) actions.push_back(r.action);
    // The first Stop comes from deactivating the object and the second from changing the clip; the
    // second Play is the one started by playOnAwake. Indirect starts and stops are logged like
    // direct commands.
    EXPECT_EQ(actions, (std::vector<AudioAction>{AudioAction::Play, AudioAction::Stop, AudioAction::Play,
                                                 AudioAction::Stop}));
}

TEST_F(AudioFixture, ACopiedSourceKeepsItsSettingsButNotItsPlayback) {
    AudioSource* s = Source(music, true);
    s->SetVolume(0.5f);
    s->Play();
    SceneObject* copy = Instantiate(*player);
    auto* copied = copy->GetComponent<AudioSource>();
    // This compares pointers: the copy refers to the same clip object as the original.
    EXPECT_EQ(copied->clip(), music);
    EXPECT_TRUE(copied->loop);
    EXPECT_FLOAT_EQ(copied->volume(), 0.5f);
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_EQ(copied->playCount(), 0u);
}

// --- mixers ---

TEST(AudioMixers, FindGroupsByPathAndHoldExposedParameters) {
    auto mixer = AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}, {{"MusicVolume", 0}});
    const auto main = mixer->FindMatchingGroups("Main");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0]->name(), "Main");
    EXPECT_EQ(main[0]->path(), "Master/Main");
    EXPECT_EQ(main[0]->audioMixer(), mixer);
    // Matching looks at the whole path, so "Master" finds the root and both groups below it, while
    // "Main" finds one.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 3u);
    EXPECT_TRUE(mixer->FindMatchingGroups("Voices").empty());

    // The 7 is a marker: it must be overwritten when the parameter exists and left alone when the
    // lookup fails, as checked at the end.
    float value = 7;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -80);
    EXPECT_FALSE(mixer->SetFloat("MainVolume", 1));
    // NaN is refused even for an exposed parameter.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    value = 7;
    EXPECT_FALSE(mixer->GetFloat("MainVolume", value));
    EXPECT_FLOAT_EQ(value, 7);
}

TEST(AudioMixers, RefuseMalformedGroupTrees) {
    // In order: a repeated path, a second root, a child with an empty name, an empty path, and a
    // child whose parent is not in the list. The last entry of a list is printed when its check
    // fails.
    const std::vector<std::vector<std::string>> bad{
        {"Master", "Master"}, {"Master", "Other"}, {"Master", "Master/"}, {""}, {"Master", "Missing/Child"}};
    for (const auto& groups : bad) EXPECT_THROW(AudioMixer::Create("M", groups), std::invalid_argument) << groups.back();
    EXPECT_THROW(AudioMixer::Create("M", {"Master"}, {{"V", 0}, {"V", 1}}), std::invalid_argument);
    EXPECT_THROW(AudioClip("Bad", -1), std::invalid_argument);
}

// --- resources ---

TEST(AudioResourceFiles, ClipsAndMixersComeFromCodeOrDescriptionsAndAreKept) {
    zintar::testing::TempDir content{"zintar-content"};
    Application::SetContentPath(content.path());
    const auto sounds = content.path() / "resources" / "Sounds";
    std::filesystem::create_directories(sounds);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(sounds / "Click.clip.json") << R"({ "length": 0.4 })";
    std::ofstream(sounds / "Broken.clip.json") << R"({ "length": "long" })";
    // The misspelt key is deliberate: an unknown key must be refused, not ignored.
    std::ofstream(sounds / "Typo.clip.json") << R"({ "lenght": 1 })";
    std::ofstream(content.path() / "resources" / "Mix.mixer.json") << R"({ "groups": ["Master", "Master/Main"] })";
    LogCapture log;

    auto clip = AudioResources::LoadClip("Sounds/Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Click");
    EXPECT_FLOAT_EQ(clip->length(), 0.4f);
    // A second load returns the same object, so clips can be compared by pointer.
    EXPECT_EQ(AudioResources::LoadClip("Sounds/Click"), clip);
    // A path with no file behind it gives null without a log entry, whereas a faulty description
    // or a refused path below gives null and an error.
    EXPECT_EQ(AudioResources::LoadClip("Sounds/Nothing"), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    auto mixer = AudioResources::LoadMixer("Mix");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->name(), "Mix");
    EXPECT_EQ(mixer->FindMatchingGroups("Main").size(), 1u);

    auto coded = std::make_shared<const AudioClip>("Coded", 2.0f);
    // No file exists for this path, so the load that follows can be answered only from the
    // registration.
    AudioResources::AddClip("Sounds/Coded", coded);
    EXPECT_EQ(AudioResources::LoadClip("Sounds/Coded"), coded);
    // Registering from code throws on a path with ".." in it or on a null mixer, while loading
    // reports through the log and returns null.
    EXPECT_THROW(AudioResources::AddClip("Sounds/../x", coded), std::invalid_argument);
    EXPECT_THROW(AudioResources::AddMixer("Mix2", nullptr), std::invalid_argument);

    EXPECT_EQ(AudioResources::LoadClip("Sounds/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "\"length\" must be a number"));
    EXPECT_EQ(AudioResources::LoadClip("Sounds/Typo"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "unknown key \"lenght\""));
    EXPECT_EQ(AudioResources::LoadClip("/etc/passwd"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "refused the path '/etc/passwd'"));
}

TEST(AudioResourceFiles, TheShippedMasterMixerHasTheMainAndMusicGroups) {
    auto mixer = AudioResources::LoadMixer("ZRMasterMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->FindMatchingGroups("Main").front()->name(), "Main");
    EXPECT_EQ(mixer->FindMatchingGroups("Music").front()->name(), "Music");
    // Only the presence of the parameter is checked; its shipped value may change without breaking
    // this test.
    float volume = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", volume));
}

}  // namespace
