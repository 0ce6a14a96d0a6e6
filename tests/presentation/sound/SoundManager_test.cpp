// Layers with stored mutes and memory-only pauses, source reuse, timed sounds
// and the SDK's music pause, over clips registered in code and stepped frames.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ioc/Context.h"

namespace Zintar::testing {
namespace {

// Drives the sound manager and the one player object behind it: a request passes the layer's mute
// and pause flags, then gets a wrapper and an audio source on the player. Mutes are written to the
// player preferences, while pauses live in memory. Managers share this state through their class,
// so a test that plays a restart resets the class and the engine before it starts another manager.
// The last tests drive the mutes from the SDK's pause signal through a command.
const SoundList Click{"click"};
const SoundList Theme{"theme"};
const SoundList Loop{"loop"};

TEST_F(SoundTest, InitReadsStoredMutesMakesOnePersistentPlayerAndSaysItIsReady) {
    engine::PlayerPrefs::SetInt("soundMute/Music", 1);
    engine::PlayerPrefs::SetInt("soundMute/Main", 2);  // only 1 means muted
    auto manager = std::make_shared<SoundManager>();
    // The signal is set before Init, which dispatches it.
    manager->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
    int ready = 0;
    manager->soundManagerReadySignal->AddListener([&] { ++ready; });
    manager->Init();

    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(manager->IsLayerMuted(SoundLayer::Music));
    EXPECT_FALSE(manager->IsLayerMuted(SoundLayer::Main));
    auto* object = engine::SceneObject::Find("SoundManagerPlayer");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isPersistent());
    EXPECT_EQ(object->GetComponent<SoundManagerPlayer>(), SoundManager::Player());

    // A second manager shares the class's state and finds the same player.
    auto second = Started();
    // Finding the same object shows that the second manager made no player of its own.
    EXPECT_EQ(engine::SceneObject::Find("SoundManagerPlayer"), object);
    EXPECT_TRUE(manager->IsLayerMuted(SoundLayer::Music));
    // Asked through the first manager, whose Music layer is muted by the stored 1, so nothing is
    // played.
    manager->PlaySound(Theme, SoundLayer::Music, true);
    EXPECT_TRUE(Plays().empty());
}

TEST_F(SoundTest, MutesAreStoredAtOnceAndSurviveARestartWhilePausesDoNot) {
    auto manager = Started();
    manager->MuteSoundLayer(SoundLayer::Main);
    manager->PauseSoundLayer(SoundLayer::Music);
    // Read back from the file, as the next run would.
    engine::PlayerPrefs::ResetForTests();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundMute/Main", -1), 1);
    // Pausing Music writes nothing under its mute key.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("soundMute/Music"));

    // Both resets are needed: flags left in the class would hide whether the mute was really read
    // back, and the old player would still be in the scene.
    SoundManager::ResetForTests();
    engine::Engine::ResetForTests();
    auto restarted = Started();
    EXPECT_TRUE(restarted->IsLayerMuted(SoundLayer::Main));
    EXPECT_FALSE(restarted->IsLayerPaused(SoundLayer::Music));
    restarted->UnMuteSoundLayer(SoundLayer::Main);
    engine::PlayerPrefs::ResetForTests();
    // Unmuting stores 0 and does not remove the key; a missing key would give -1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundMute/Main", -1), 0);
}

TEST_F(SoundTest, SourcesGoToTheirLayersMixerGroup) {
    engine::LogCapture log;
    auto manager = Started();
    manager->PlaySound(Click, SoundLayer::Main, false);
    manager->PlaySound(Theme, SoundLayer::Music, true);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "click");
    EXPECT_EQ(plays[0].group, "Main");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[1].clip, "theme");
    EXPECT_EQ(plays[1].group, "Music");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_TRUE(log.Contains("SetAudioGroup to: Main"));
    EXPECT_TRUE(log.Contains("SetAudioGroup to: Music"));
    // The query is per layer: the same clip counts as playing on Music and not on Main.
    EXPECT_TRUE(manager->IsClipPlaying("theme", SoundLayer::Music));
    EXPECT_FALSE(manager->IsClipPlaying("theme", SoundLayer::Main));
}

TEST_F(SoundTest, MutingSilencesWithoutStoppingAndAMutedRequestNeverStarts) {
    auto manager = Started();
    manager->PlaySound(Loop, SoundLayer::Main, true);
    manager->MuteSoundLayer(SoundLayer::Main);
    Frames(3);
    // Muting sets the source's mute and leaves it running, so a loop goes on unheard and is
    // audible again when the mute is lifted.
    EXPECT_TRUE(manager->IsClipPlaying("loop", SoundLayer::Main));
    EXPECT_TRUE(SoundManager::Player()->Wrappers(SoundLayer::Main)[0]->audiSource_->mute);

    manager->MuteSoundLayer(SoundLayer::Music);
    manager->PlaySound(Theme, SoundLayer::Music, true);
    // The request made during the mute was dropped, not kept for later, so lifting the mute starts
    // nothing.
    manager->UnMuteSoundLayer(SoundLayer::Music);
    EXPECT_FALSE(manager->IsClipPlaying("theme", SoundLayer::Music));
    manager->UnMuteSoundLayer(SoundLayer::Main);
    EXPECT_FALSE(SoundManager::Player()->Wrappers(SoundLayer::Main)[0]->audiSource_->mute);
}

TEST_F(SoundTest, FlagsGatePlayAndStopButNotStopSoundLayer) {
    auto manager = Started();
    manager->PlaySound(Loop, SoundLayer::Main, true);
    manager->PauseSoundLayer(SoundLayer::Main);
    manager->PlaySound(Click, SoundLayer::Main, false);
    // The paused layer refused the click, so the loop is still the only play.
    EXPECT_EQ(Plays().size(), 1u);
    manager->UnPauseSoundLayer(SoundLayer::Main);
    EXPECT_TRUE(manager->IsClipPlaying("loop", SoundLayer::Main));

    manager->MuteSoundLayer(SoundLayer::Main);
    // A muted layer ignores StopSound, so the loop runs on.
    manager->StopSound(Loop, SoundLayer::Main);
    EXPECT_TRUE(manager->IsClipPlaying("loop", SoundLayer::Main));
    manager->UnMuteSoundLayer(SoundLayer::Main);
    manager->PauseSoundLayer(SoundLayer::Main);
    // The same holds for a paused layer: the loop is still there after the pause is lifted.
    manager->StopSound(Loop, SoundLayer::Main);
    manager->UnPauseSoundLayer(SoundLayer::Main);
    EXPECT_TRUE(manager->IsClipPlaying("loop", SoundLayer::Main));

    // StopSound ends the whole layer, whatever list it names.
    manager->PlaySound(Theme, SoundLayer::Main, true);
    manager->StopSound(Click, SoundLayer::Main);
    EXPECT_FALSE(manager->IsClipPlaying("loop", SoundLayer::Main));
    EXPECT_FALSE(manager->IsClipPlaying("theme", SoundLayer::Main));

    manager->PlaySound(Theme, SoundLayer::Music, true);
    manager->MuteSoundLayer(SoundLayer::Music);
    manager->PauseSoundLayer(SoundLayer::Music);
    // This call looks at neither flag. It stops the source and also clears its pause, so nothing
    // is left to resume.
    manager->StopSoundLayer(SoundLayer::Music);
    const auto& source = SoundManager::Player()->Wrappers(SoundLayer::Music)[0]->audiSource_;
    EXPECT_FALSE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    // Starting the layer skips the flags as well: the theme runs although Music is still muted and
    // paused.
    manager->StartSoundLayer(SoundLayer::Music);
    EXPECT_TRUE(manager->IsClipPlaying("theme", SoundLayer::Music));
}

TEST_F(SoundTest, PauseHoldsOnlyWhatPlayedAndResumesWhereItStood) {
    auto manager = Started();
    manager->PlaySound(Theme, SoundLayer::Music, false);
    manager->PlaySound(Click, SoundLayer::Music, false);
    Frames(12);  // the click (1 s) has ended, the theme plays on
    manager->PauseAllLayers();
    const auto& wrappers = SoundManager::Player()->Wrappers(SoundLayer::Music);
    ASSERT_EQ(wrappers.size(), 2u);
    // Only a wrapper that was playing is marked as paused. The mark decides what resumes, which
    // keeps the finished click from starting again.
    EXPECT_TRUE(wrappers[0]->isPaused_);
    EXPECT_FALSE(wrappers[1]->isPaused_);
    const float at = wrappers[0]->audiSource_->time();
    // Five frames pass, yet the position must not move.
    Frames(5);
    EXPECT_FLOAT_EQ(wrappers[0]->audiSource_->time(), at);
    manager->UnPauseAllLayers();
    EXPECT_FALSE(wrappers[0]->isPaused_);
    EXPECT_TRUE(manager->IsClipPlaying("theme", SoundLayer::Music));
    EXPECT_FALSE(manager->IsClipPlaying("click", SoundLayer::Music));
    // No frame has been stepped since the resume, so the position equals the one noted at the
    // pause.
    EXPECT_FLOAT_EQ(wrappers[0]->audiSource_->time(), at);
}

TEST_F(SoundTest, ABusyLayerRestartsAPlayingClipOnItsOwnSourceAndAnIdleOneOverlaps) {
    auto manager = Started();
    manager->PlaySound(Loop, SoundLayer::Main, true);
    // The only source is busy with this very clip, so it is restarted there. The layer then has 2
    // wrappers on 1 source, and both requests count as plays.
    manager->PlaySound(Loop, SoundLayer::Main, true);
    EXPECT_EQ(Sources(SoundLayer::Main), 1u);
    EXPECT_EQ(SoundManager::Player()->Wrappers(SoundLayer::Main).size(), 2u);
    EXPECT_EQ(Plays().size(), 2u);  // restarted, not heard twice

    // A second source, idle once its one-second clip has ended.
    manager->PlaySound(SoundList{"pop"}, SoundLayer::Main, false);
    EXPECT_EQ(Sources(SoundLayer::Main), 2u);
    Frames(12);
    // Now a source is idle, so the loop starts on that one and the first keeps running: still 2
    // sources, both playing the loop.
    manager->PlaySound(Loop, SoundLayer::Main, true);
    EXPECT_EQ(Sources(SoundLayer::Main), 2u);
    int playingLoop = 0;
    for (auto* source : engine::SceneObject::Find("SoundManagerPlayer")->GetComponents<engine::AudioSource>())
        if (source->isPlaying() && source->clip()->name() == "loop") ++playingLoop;
    EXPECT_EQ(playingLoop, 2);
}

TEST_F(SoundTest, MissingClipsAndEmptyListsAreSilent) {
    engine::LogCapture log;
    auto manager = Started();
    manager->PlaySound(SoundList{}, SoundLayer::Main, false);
    manager->PlayTimedSound(SoundList{}, SoundLayer::Main, 2);
    // An empty list returns before a wrapper is made, for plain and timed sounds alike.
    EXPECT_TRUE(SoundManager::Player()->Wrappers(SoundLayer::Main).empty());
    manager->PlaySound(SoundList{"no-such-clip"}, SoundLayer::Main, false);
    EXPECT_TRUE(Plays().empty());
    // An unknown clip is not even logged, so a misspelt name shows only as silence.
    EXPECT_FALSE(log.Contains("no-such-clip"));
}

TEST_F(SoundTest, ServiceCallsBeforeInitFailLoudly) {
    // Never initialised, so there is no player to act on; the calls throw instead of doing
    // nothing.
    SoundManager manager;
    EXPECT_THROW(manager.StopSoundLayer(SoundLayer::Main), std::logic_error);
    EXPECT_THROW(manager.MuteSoundLayer(SoundLayer::Main), std::logic_error);
}

// When a timed sound ends, stepping frames of 0.25 s from time 0.
struct TimedCase {
    const char* name;
    float extendAt;  // < 0: not extended
    // An extension counts from the moment it is asked for: 2 s more, asked at 1 s, end at 3 s, not
    // at 4.
    float endsAfter;
};

TEST_F(SoundTest, TimedSoundsEndAtTheFirstFramePastTheirTimeAndAreExtendedByTheSameClip) {
    for (const TimedCase& c : {TimedCase{"two seconds", -1, 2.0f}, TimedCase{"extended after one", 1.0f, 3.0f}}) {
        SCOPED_TRACE(c.name);
        SoundManager::ResetForTests();
        engine::Engine::ResetForTests();
        // The clock restarts at 0 for each case, because the checks below compare absolute times.
        engine::Time::ResetForTests();
        auto manager = Started();
        manager->PlayTimedSound(Loop, SoundLayer::Main, 2.0f);
        float stoppedAt = -1;
        // At most 40 frames, or 10 s. A sound that never ends leaves stoppedAt at -1 and fails the
        // check instead of looping for ever.
        for (int frame = 0; frame < 40 && stoppedAt < 0; ++frame) {
            Frame(0.25f);
            // Comparing floats for equality works here because multiples of 0.25 are exact in
            // binary; the fourth frame lands on 1.0.
            if (c.extendAt >= 0 && engine::Time::time() == c.extendAt) manager->PlayTimedSound(Loop, SoundLayer::Main, 2.0f);
            if (!manager->IsClipPlaying("loop", SoundLayer::Main)) stoppedAt = engine::Time::time();
        }
        // The end needs a time past the limit, not equal to it: the 2 s sound still plays in the
        // frame at 2.0 and stops in the one at 2.25, the extended one at 3.25.
        EXPECT_FLOAT_EQ(stoppedAt, c.endsAfter + 0.25f);
        EXPECT_TRUE(SoundManager::Player()->TimedSounds().empty());
        // The extension prolongs the running sound; it does not take a second source.
        EXPECT_EQ(Sources(SoundLayer::Main), 1u);
    }
}

TEST_F(SoundTest, ATimedSoundStoppedByItsLayerIsForgottenAtTheNextFrame) {
    auto manager = Started();
    manager->PlayTimedSound(Loop, SoundLayer::Main, 10.0f);
    Frame();
    manager->StopSoundLayer(SoundLayer::Main);
    // Stopping the layer leaves the timed entry in the list. The player drops it in its next
    // frame, when it finds the sound no longer playing.
    EXPECT_EQ(SoundManager::Player()->TimedSounds().size(), 1u);
    Frame();
    EXPECT_TRUE(SoundManager::Player()->TimedSounds().empty());
    // Asked again, it starts afresh rather than extending a dead entry.
    manager->PlayTimedSound(Loop, SoundLayer::Main, 1.0f);
    EXPECT_TRUE(manager->IsClipPlaying("loop", SoundLayer::Main));
}

// The SDK's music pause through the command binding.
struct SdkPauseTest : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        // The manager is started before it is bound, so the command receives one that is ready for
        // use.
        manager = Started();
        context = std::make_unique<ioc::Context>();
        context->injectionBinder().Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        context->injectionBinder().Bind<SoundManager>().ToValue(manager);
        context->injectionBinder().Bind<PauseGameMusicSignal>().ToSingleton();
        context->commandBinder().Bind<PauseGameMusicSignal>().To<PauseGameMusicCommand>();
    }
    void TearDown() override {
        // The context holds the manager, so it goes before the sound fixture is taken down.
        context.reset();
        SoundTest::TearDown();
    }
    // The dispatch runs the bound command at once, so tests can check the mutes on the next line.
    void Sdk(bool pause) { context->injectionBinder().GetInstance<PauseGameMusicSignal>()->Dispatch(pause); }
    bool Muted(SoundLayer layer) const { return manager->IsLayerMuted(layer); }

    std::shared_ptr<SoundManager> manager;
    std::unique_ptr<ioc::Context> context;
};

TEST_F(SdkPauseTest, TheResumeRestoresOnlyWhatThePlayerHadNotMuted) {
    engine::LogCapture log;
    // Neither layer was muted, so the pause mutes both and the resume below restores both.
    Sdk(true);
    EXPECT_TRUE(Muted(SoundLayer::Music));
    EXPECT_TRUE(Muted(SoundLayer::Main));
    EXPECT_TRUE(log.Contains("PauseGameMusicCommand executed with flag: True"));
    EXPECT_TRUE(log.Contains("PauseGameMusicCommand: PauseGameMusicCommand - Attempting to mute game sounds"));
    Sdk(false);
    EXPECT_FALSE(Muted(SoundLayer::Music));
    EXPECT_FALSE(Muted(SoundLayer::Main));
    EXPECT_TRUE(log.Contains("PauseGameMusicCommand executed with flag: False"));
    EXPECT_TRUE(log.Contains("PauseGameMusicCommand - Attempting to unmute game sounds"));

    manager->MuteSoundLayer(SoundLayer::Music);
    Sdk(true);
    engine::PlayerPrefs::ResetForTests();
    // One key serves both layers. It is 1 although only Music was muted before the pause, and the
    // resume then leaves both layers muted.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundMutedBeforeVexaPauseMusic", -1), 1);
    Sdk(false);
    EXPECT_TRUE(Muted(SoundLayer::Music));
    EXPECT_TRUE(Muted(SoundLayer::Main));
}

TEST_F(SdkPauseTest, ARepeatedPauseBeforeTheResumeKeepsThePlayersOwnSettings) {
    Sdk(true);
    // By now both layers are muted by the first pause. Recording that state again would pass it
    // off as the player's choice, and the resume would leave the game silent.
    Sdk(true);
    Sdk(false);
    EXPECT_FALSE(Muted(SoundLayer::Music));
    EXPECT_FALSE(Muted(SoundLayer::Main));
    // The next pair records afresh.
    manager->MuteSoundLayer(SoundLayer::Main);
    // The resume ended the earlier record, so this pause notes the mute on Main. The repeated one
    // keeps that note, and both layers stay muted after the resume.
    Sdk(true);
    Sdk(true);
    Sdk(false);
    EXPECT_TRUE(Muted(SoundLayer::Main));
    EXPECT_TRUE(Muted(SoundLayer::Music));
}

}  // namespace
}  // namespace Zintar::testing
