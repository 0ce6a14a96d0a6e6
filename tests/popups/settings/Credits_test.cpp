// The credits panel: the text's pause, its real-time rise to the end
// position, a drag's pause and resume, the reset for the next opening, and
// the panel's in, out and back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../levelflow/popups/LevelPopupWorld.h"
#include "platform/engine/AnimatorController.h"
#include "popups/frame/PopupFrame.h"
#include "popups/settings/ModalCreditsPanel.h"

namespace Zintar::testing {
namespace {

// Drives the credits scroller and its panel by hand: signals are dispatched, drag handlers are
// called and frames are stepped, then the text's local y or the animator's triggers are read back.
// Control builds the scroller with a text child and sets the two pointers that Y and the scroll
// tests read, so it has to run first. The numbers behind the scroll tests are a pause of 1.25 s,
// then 300 units a second, which is 5 units a frame, until y reaches -800.
struct Credits : LevelPopupWorld {
    engine::SceneObject* text = nullptr;
    ModalCreditsPanelControl* control = nullptr;

    Credits() {
        Signal<ModalCreditsAnimationIN>();
        Signal<ModalCreditsAnimationOUT>();
    }
    template <class V>
    V* Joined(engine::SceneObject* object) {
        object->SetActive(false);  // joined before its first enable, as under the map's root
        auto* view = object->AddComponent<V>();
        context.AddView(*view);
        return view;
    }
    // The odd x and z, 3 and 1, let a test see that scrolling changes y alone. ScrollableText is
    // assigned while the object is still inactive, so the control already has its text when it is
    // first enabled.
    void Control(float startY) {
        auto* object = engine::SceneObject::Create("CreditsControl");
        control = Joined<ModalCreditsPanelControl>(object);
        text = engine::SceneObject::Create("Text", &object->transform());
        text->transform().SetLocalPosition({3, startY, 1});
        control->ScrollableText = text;
        object->SetActive(true);
    }
    float Y() const { return text->transform().localPosition().y; }
    // Frames of 1/60 s of real time (Tick's time is real; the game's is scaled).
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(Credits, TheTextWaitsThenRisesInRealTimeAndStopsExactlyAtTheEnd) {
    Control(-2000);
    engine::Time::SetTimeScale(0.25f);
    // This is 72 frames, 3 short of the 75 that the pause lasts; the next 6 carry the text past
    // it.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(Y(), -2000) << "still the pause";
    Seconds(0.1f);
    EXPECT_TRUE(control->Moving());
    const float before = Y();
    Seconds(1);
    EXPECT_NEAR(Y() - before, 300, 0.5f) << "300 units a second of real time, whatever the time scale";
    // The 1200 units from -2000 to -800 take 4 s, so the rise is over 5.25 s after enabling. By
    // now 6.3 s have run, and the exact comparison fails if the last step overshoots.
    Seconds(4);
    EXPECT_FLOAT_EQ(Y(), -800);
    EXPECT_FALSE(control->Moving());
    EXPECT_FLOAT_EQ(text->transform().localPosition().x, 3);
    EXPECT_FLOAT_EQ(text->transform().localPosition().z, 1);
}

TEST_F(Credits, ATextAlreadyAboveTheEndJumpsThereWhenThePauseEnds) {
    Control(-500);
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(Y(), -500);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Y(), -800);
    EXPECT_FALSE(control->Moving());
}

TEST_F(Credits, ADragPausesTheScrollingAndItsEndResumesAtOnce) {
    Control(-2000);
    control->OnBeginDrag();
    control->OnEndDrag();  // before the pause ran out: scrolling starts now
    Frame();
    EXPECT_NEAR(Y(), -1995, 0.01f);
    Seconds(1.5f);  // the pause's end restarts the same single moving step
    const float before = Y();
    Frame();
    EXPECT_NEAR(Y() - before, 5, 0.01f) << "one step a frame, not two";

    control->OnBeginDrag();
    const float held = Y();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Y(), held);
    text->transform().SetLocalPosition({3, -600, 1});  // dragged past the end
    control->OnEndDrag();
    Frame();
    EXPECT_FLOAT_EQ(Y(), -800);
}

TEST_F(Credits, TheOutFinishedSignalPutsTheTextBackAndTheNextOpeningPausesAgain) {
    Control(-2000);
    // The pause takes 1.25 s of this, leaving about 1.75 s of rise, so y is near -1475.
    Seconds(3);  // closed while still rising
    ASSERT_GT(Y(), -2000);
    ASSERT_LT(Y(), -800);
    Signal<ModalCreditsAnimationOUT>()->Dispatch();
    EXPECT_FLOAT_EQ(Y(), -2000);
    EXPECT_FLOAT_EQ(control->delayTime, 1.25f);
    control->sceneObject().SetActive(false);
    control->sceneObject().SetActive(true);
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(Y(), -2000) << "the pause again";
    Seconds(0.5f);
    EXPECT_GT(Y(), -2000);
}

TEST_F(Credits, ThePanelAnimatesInOnItsSignalAndTheCloseAndBackButtonsPlayTheOutAnimation) {
    auto* object = engine::SceneObject::Create("CreditsPanel");
    object->SetActive(false);
    object->AddComponent<AppModalView>();
    nlohmann::json graph = {
        {"parameters", nlohmann::json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                              {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
        {"defaultState", "Idle"},
        {"states", nlohmann::json::array({{{"name", "Idle"}}})}};
    // Idle has no transitions, so nothing consumes a trigger and GetBool can still read it after
    // it was set.
    auto* animator = object->AddComponent<engine::Animator>(engine::AnimatorController::FromJson("Credits", graph));
    auto* panel = object->AddComponent<ModalCreditsPanel>();
    context.AddView(*panel);
    object->SetActive(true);
    object->GetComponent<AppModalView>()->Open();
    Frame();
    Taps();

    Signal<ModalCreditsAnimationIN>()->Dispatch();
    EXPECT_TRUE(animator->GetBool(PopupFrame::AnimationIn));
    panel->OnCloseClickButton();
    EXPECT_TRUE(animator->GetBool(PopupFrame::AnimationOut));
    // Cleared so that the next check can pass only if the back button sets the trigger again.
    animator->ResetTrigger(PopupFrame::AnimationOut);
    EXPECT_TRUE(panel->HandleBackButtonPress());
    EXPECT_TRUE(animator->GetBool(PopupFrame::AnimationOut));
    EXPECT_TRUE(Taps().empty()) << "no sound";
    EXPECT_TRUE(object->GetComponent<AppModalView>()->IsOpen());
    Signal<ModalCreditsAnimationOUT>()->Dispatch();
    EXPECT_FALSE(object->GetComponent<AppModalView>()->IsOpen());
}

}  // namespace
}  // namespace Zintar::testing
