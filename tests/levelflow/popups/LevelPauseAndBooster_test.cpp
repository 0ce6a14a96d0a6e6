// The booster notification that leads into play, the pause popup with its
// choices and toggles, and the resume countdown on real time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LevelPopupWorld.h"
#include "levelflow/popups/ModalBigCountdown.h"
#include "levelflow/popups/ModalBoosterNotification.h"
#include "levelflow/popups/ModalPopupPausePanel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"

namespace Zintar::testing {
namespace {

using Cheaters = GameDefinitions::Cheaters;

// Every call makes a new object. The tests compare pointers, so sprites that share a name still
// count as different pictures.
std::shared_ptr<engine::Sprite> Sprite() { return std::make_shared<engine::Sprite>("sprite", nullptr); }

struct BoosterNotificationTest : LevelPopupWorld {
    std::shared_ptr<engine::Sprite> dusko = Sprite();
    std::shared_ptr<engine::Sprite> quilly = Sprite();
    engine::SceneObject* object = nullptr;
    engine::Image* icon = nullptr;
    std::shared_ptr<int> outFinished = Count<BoosterNotificationAnimOutFinished>();

    // The icon and faces are assigned after the popup is built and before a test dispatches the
    // start signal. Each call overwrites object and icon, so a test that builds several popups has
    // to destroy the old one itself.
    ModalBoosterNotification* Notification() {
        Signal<BoosterNotificationAnimStarted>();
        auto* view = Popup<ModalBoosterNotification>("BoosterNotification", &object);
        icon = engine::SceneObject::Create("Icon")->AddComponent<engine::Image>();
        view->iconImage = icon;
        view->iconDusko = dusko;
        view->iconQuilly = quilly;
        return view;
    }
};

// The signal's flag says whether there is a token to show. After a false one the popup has
// finished its part, so a later true must neither show it nor start play a second time.
TEST_F(BoosterNotificationTest, NoTokenHidesItAndStartsPlayAtOnceThenItNoLongerListens) {
    Notification();
    Signal<BoosterNotificationAnimStarted>()->Dispatch(false);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(*outFinished, 1);
    Signal<BoosterNotificationAnimStarted>()->Dispatch(true);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(*outFinished, 1);
}

TEST_F(BoosterNotificationTest, ShowsTheFaceOfTheHeroNotPlaying) {
    struct Case {
        Cheaters hero;
        bool duskoFace;
    };
    // Vossa playing brings up Dusko's face; Dusko playing brings up Quilly's, and so does having
    // no hero selected.
    for (const Case c : {Case{Cheaters::VOSSA, true}, Case{Cheaters::DUSKO, false}, Case{Cheaters::NONE, false}}) {
        GameDefinitions::selectedCheater() = c.hero;
        auto* view = Notification();
        // Moved off centre on purpose, so that the x of 0 checked below can only come from the
        // popup placing itself.
        view->sceneObject().transform().SetLocalPosition({40, 50, 0});
        Signal<BoosterNotificationAnimStarted>()->Dispatch(true);
        EXPECT_EQ(icon->sprite, c.duskoFace ? dusko : quilly) << static_cast<int>(c.hero);
        EXPECT_EQ(view->sceneObject().transform().localPosition().x, 0);
        EXPECT_EQ(*outFinished, 0) << "play waits for the clip";
        // Removes the popup at once, so the next round's dispatch is answered by one popup only.
        engine::DestroyImmediate(object);
    }
}

TEST_F(BoosterNotificationTest, PlayStartsAtTheClipsEndWhileTheFaceIsStillFading) {
    auto* view = Notification();
    Signal<BoosterNotificationAnimStarted>()->Dispatch(true);
    // Called by hand in place of the clip's end event. Play starts on this call while the face is
    // still fully opaque, so the level does not wait for the fade.
    view->AnimaOutFinish();
    EXPECT_EQ(*outFinished, 1);
    EXPECT_FLOAT_EQ(icon->color.a, 1);
    Frames(24);  // 0.4 s of game time
    // Half the opacity is gone after 0.4 s. The 30 further frames bring the total to 54, or 0.9 s,
    // by which time the fade must have finished.
    EXPECT_NEAR(icon->color.a, 0.5f, 0.05f);
    Frames(30);
    EXPECT_EQ(icon->color.a, 0);
}

// Plays the part of the HUD and the animation relay around one pause popup, and records where each
// choice leads: the reasons for leaving to the map and the countdowns started.
struct PauseTest : LevelPopupWorld {
    engine::SceneObject* object = nullptr;
    ModalPopupPausePanel* pause = nullptr;
    engine::Button *resumeButton = nullptr, *quitButton = nullptr, *nested = nullptr;
    engine::SceneObject *duskoPicture = nullptr, *vossaPicture = nullptr;
    engine::Image *soundIcon = nullptr, *soundBg = nullptr;
    std::shared_ptr<engine::Sprite> soundOn = Sprite(),
                                    soundOff = Sprite(),
                                    normal = Sprite(), dark = Sprite();
    std::vector<ReasonForLeavingLevel> left;
    std::vector<int> countdowns;

    void SetUp() override {
        Signal<PausePanelModalStarted>();
        Signal<PausePanelAnimationInFinished>();
        Signal<PausePanelAnimationOutFinished>();
        Signal<GoToMap>()->AddListener([this](ReasonForLeavingLevel r) { left.push_back(r); });
        Signal<BigCountdownModalStarted>()->AddListener([this](int from) { countdowns.push_back(from); });
        // The popup has to exist before the first call of Child, which hangs its objects under the
        // popup's root.
        pause = Popup<ModalPopupPausePanel>("PausePanel", &object);
        object->AddComponent<engine::Animator>();
        resumeButton = Child("Resume")->AddComponent<engine::Button>();
        quitButton = Child("Quit")->AddComponent<engine::Button>();
        // This button sits two levels down, under Frame, to show that the popup switches only the
        // buttons directly below its root.
        auto* deep = engine::SceneObject::Create("Deep");
        deep->transform().SetParent(&Child("Frame")->transform(), false);
        nested = deep->AddComponent<engine::Button>();
        duskoPicture = Child("Dusko");
        vossaPicture = Child("Vossa");
        pause->duskoPauseImage = duskoPicture;
        pause->vossaPauseImage = vossaPicture;
        soundIcon = Child("SoundIcon")->AddComponent<engine::Image>();
        soundBg = Child("SoundBg")->AddComponent<engine::Image>();
        pause->soundButtonIcon = soundIcon;
        pause->soundButtonBg = soundBg;
        pause->soundOn = soundOn;
        pause->soundOff = soundOff;
        pause->normalBlueButton = normal;
        pause->darkBlueButton = dark;
        // All buttons start switched off, so one found pressable later was switched on by the
        // popup.
        for (auto* b : {resumeButton, quitButton, nested}) b->interactable = false;
    }
    engine::SceneObject* Child(const char* name) {
        auto* child = engine::SceneObject::Create(name);
        child->transform().SetParent(&object->transform(), false);
        return child;
    }
    // The HUD's opening, then the relay's event at the end of the slide-in.
    void Open() {
        pause->ModalView()->Open();
        Signal<PausePanelModalStarted>()->Dispatch();
        Signal<PausePanelAnimationInFinished>()->Dispatch();
    }
    // Stands for the relay's event at the end of the slide-out. The popup closes and acts on the
    // choice here, so a test must call this after a click before it looks for any result.
    void SlideOut() { Signal<PausePanelAnimationOutFinished>()->Dispatch(); }
};

TEST_F(PauseTest, ButtonsArePressableOnlyBetweenTheSlideInAndTheSlideOutAndOnlyTheRootsChildren) {
    pause->ModalView()->Open();
    Signal<PausePanelModalStarted>()->Dispatch();
    EXPECT_FALSE(resumeButton->interactable);
    Signal<PausePanelAnimationInFinished>()->Dispatch();
    EXPECT_TRUE(resumeButton->interactable);
    EXPECT_TRUE(quitButton->interactable);
    EXPECT_FALSE(nested->interactable);
    // A click only starts the slide-out and leaves the buttons on. What keeps a second click from
    // counting is the rule that the first choice stands.
    pause->OnClickHandlerResume();
    EXPECT_TRUE(resumeButton->interactable) << "pressable until the slide-out ends";
    SlideOut();
    EXPECT_FALSE(resumeButton->interactable);
    EXPECT_FALSE(pause->ModalView()->IsOpen());
}

TEST_F(PauseTest, ResumeClosesFirstThenOpensTheMaskedCountdownOverridingWithoutStacking) {
    Open();
    pause->OnClickHandlerResume();
    // Nothing may be opened on the click itself; the countdown is requested only once the pause
    // popup has slid out.
    EXPECT_TRUE(modality->added.empty());
    EXPECT_TRUE(countdowns.empty());
    SlideOut();
    ASSERT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(modality->added[0].path, "Prefabs/Popup/Level/BigCountdown");
    EXPECT_EQ(modality->added[0].mask, IModalMaskType::Masked);
    EXPECT_TRUE(modality->added[0].overriding);
    EXPECT_FALSE(modality->added[0].stacking);
    // The modal is added and its start signal sent, once each, and resuming does not report a
    // departure to the map.
    EXPECT_EQ(countdowns, std::vector<int>{0});
    EXPECT_TRUE(left.empty());
}

TEST_F(PauseTest, TheFirstChoiceIsFinalWithinOneOpening) {
    Open();
    pause->OnClickHandlerQuit();
    pause->OnClickHandlerResume();
    // The back press changes nothing after Quit, but it still returns true, so the press counts as
    // handled.
    EXPECT_TRUE(pause->HandleBackButtonPress());
    SlideOut();
    EXPECT_EQ(left, std::vector<ReasonForLeavingLevel>{ReasonForLeavingLevel::QUIT});
    EXPECT_TRUE(countdowns.empty());

    // The pooled popup opened again takes a new choice.
    Open();
    EXPECT_TRUE(back->Press());  // acts as resume
    pause->OnClickHandlerQuit();
    SlideOut();
    // The back press counted as the choice this time, so the later Quit was ignored. The single
    // entry in left is still the one from the first opening.
    EXPECT_EQ(countdowns, std::vector<int>{0});
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(PauseTest, ShowsThePlayingHerosPictureOnly) {
    struct Case {
        Cheaters hero;
        bool dusko, vossa;
    };
    for (const Case c : {Case{Cheaters::DUSKO, true, false}, Case{Cheaters::VOSSA, false, true},
                         Case{Cheaters::NONE, false, false}}) {
        // All rounds reuse one popup, so the picture shown in the round before must also be
        // switched off. With no hero selected both stay hidden.
        GameDefinitions::selectedCheater() = c.hero;
        Open();
        EXPECT_EQ(duskoPicture->activeSelf(), c.dusko) << static_cast<int>(c.hero);
        EXPECT_EQ(vossaPicture->activeSelf(), c.vossa) << static_cast<int>(c.hero);
        // Closes the popup properly before the next round opens it again.
        pause->OnClickHandlerResume();
        SlideOut();
    }
}

TEST_F(PauseTest, SoundOffTapsBeforeMutingAndSoundOnDoesNotTapAndTheToggleIsRedrawn) {
    Open();
    EXPECT_EQ(soundIcon->sprite, soundOn);
    EXPECT_EQ(soundBg->sprite, normal);
    // Reading the taps also empties the list. This call throws away whatever was recorded so far,
    // so the checks below see only the toggle's own sound.
    Taps();
    pause->OnClickHandlerToggleSound();
    EXPECT_TRUE(sound->IsLayerMuted(SoundLayer::Main));
    // The tap belongs to the layer being switched off, so it has to be played before the mute.
    // Switching the sound on again plays none.
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-tap"});
    EXPECT_EQ(soundIcon->sprite, soundOff);
    EXPECT_EQ(soundBg->sprite, dark);
    pause->OnClickHandlerToggleSound();
    EXPECT_FALSE(sound->IsLayerMuted(SoundLayer::Main));
    EXPECT_TRUE(Taps().empty());
    EXPECT_EQ(soundIcon->sprite, soundOn);
    // The two toggles work on separate layers: muting the music leaves the main layer as it was.
    pause->OnClickHandlerToggleMusic();
    EXPECT_TRUE(sound->IsLayerMuted(SoundLayer::Music));
    EXPECT_FALSE(sound->IsLayerMuted(SoundLayer::Main));
}

struct CountdownTest : LevelPopupWorld {
    engine::SceneObject *one = nullptr, *two = nullptr, *three = nullptr;
    ModalBigCountdown* countdown = nullptr;
    std::vector<bool> pauses;

    void SetUp() override {
        Signal<BigCountdownModalStarted>();
        Signal<LevelTogglePause>()->AddListener([this](bool paused) { pauses.push_back(paused); });
        countdown = Popup<ModalBigCountdown>("BigCountdown");
        one = engine::SceneObject::Create("1");
        two = engine::SceneObject::Create("2");
        three = engine::SceneObject::Create("3");
        countdown->countdownOne = one;
        countdown->countdownTwo = two;
        countdown->countdownThree = three;
        // With the time scale at 0 a count on game time would never move, so every test here also
        // shows that the countdown uses real time.
        engine::Time::SetTimeScale(0.0f);  // the level is paused all along
        countdown->ModalView()->Open();
        Signal<BigCountdownModalStarted>()->Dispatch(0);
    }
    // Which digit shows: 0 for none.
    int Digit() const {
        int shown = 0;
        // Gives the digit when exactly one is showing and -1 when several are, so overlapping
        // digits fail the comparison instead of passing as one of them.
        for (auto [object, digit] : {std::pair{one, 1}, std::pair{two, 2}, std::pair{three, 3}})
            if (object->activeSelf()) shown = shown ? -1 : digit;
        return shown;
    }
};

TEST_F(CountdownTest, CountsThreeTwoOneOnRealTimeThenResumesTheLevelAndCloses) {
    const float step = 0.125f;  // exact in binary: the frames land on the half seconds
    std::vector<int> digits;
    int frames = 0;
    // The limit of 100 frames keeps a countdown that never resumes the level from hanging the
    // test.
    while (pauses.empty() && frames < 100) {
        Frame(step);
        ++frames;
        // The frame that resumes the level is left out, so 24 frames give 23 digits.
        if (pauses.empty()) digits.push_back(Digit());
    }
    ASSERT_EQ(pauses, std::vector<bool>{false});
    EXPECT_EQ(frames, 24);  // three seconds of real time at a time scale of 0
    // Seconds left rounded to the nearest, halves to even: 2.5 and 1.5 both show 2, 0.5 shows none.
    const std::vector<int> expected{3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    // After n frames 3 - 0.125n seconds are left. Frame 3 has 2.625 and shows 3, frames 4 to 12
    // run from 2.5 to 1.5 and show 2, frames 13 to 19 show 1, and from frame 20, at 0.5, no digit
    // shows until the count ends.
    EXPECT_EQ(digits, expected);
    EXPECT_FALSE(countdown->ModalView()->IsOpen());
    EXPECT_FALSE(one->activeSelf());
    // Both values are back at 3, so the next opening starts a full count.
    EXPECT_EQ(countdown->timerfLeft, 3);
    EXPECT_EQ(countdown->timer, 3);
    // Runs another 6.25 seconds, more than two full counts, to show that a finished countdown does
    // not resume the level again.
    Frames(50, step);
    EXPECT_EQ(pauses.size(), 1u) << "the count runs once per start";
}

TEST_F(CountdownTest, TheBackButtonResumesOnTheNextFrame) {
    Frame(0.1f);
    // Only 0.1 s of the three seconds has passed. The press itself sends nothing; it cuts the
    // count short, and the next frame resumes the level.
    EXPECT_TRUE(back->Press());
    EXPECT_TRUE(pauses.empty());
    Frame(0.1f);
    EXPECT_EQ(pauses, std::vector<bool>{false});
}

}  // namespace
}  // namespace Zintar::testing
