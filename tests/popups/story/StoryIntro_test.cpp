// The story intro: pictures on two alternating holders, the game-time hold
// and the real-time fades, the finish after the last picture or a skip, the
// black screen's fade and the reset for another start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../levelflow/popups/LevelPopupWorld.h"
#include "platform/engine/AnimatorController.h"
#include "popups/frame/PopupFrame.h"
#include "popups/story/ModalStoryIntro.h"

namespace Zintar::testing {
namespace {

struct StoryIntro : LevelPopupWorld {
    ModalStoryIntro* story = nullptr;
    engine::Image* holders[2] = {};
    engine::Animator* animators[2] = {};
    std::shared_ptr<int> outs;

    // The signals are fetched before any story is made, and outs counts each dispatch of the out
    // signal, including one a test sends itself.
    StoryIntro() {
        Signal<StoryIntroModalStarted>();
        Signal<StoryIntroAnimationInFinished>();
        outs = Count<StoryIntroAnimationOutFinished>();
    }
    // Builds the story on an inactive object, so that its pictures, holders and injected services
    // are all in place when it is first enabled. Call it once per test, before using story,
    // holders or animators.
    void Make(int pictures) {
        auto* object = engine::SceneObject::Create("StoryIntro");
        object->SetActive(false);
        object->AddComponent<AppModalView>();
        object->AddComponent<engine::Image>();
        story = object->AddComponent<ModalStoryIntro>();
        for (int i = 0; i < pictures; ++i)
            story->frames.push_back(std::make_shared<engine::Sprite>("picture" + std::to_string(i), nullptr));
        // The states have no transitions, so a trigger that was set is never consumed, and In and
        // Out tell whether it was set at any time so far.
        nlohmann::json graph = {
            {"parameters", nlohmann::json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                                  {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
            {"defaultState", "Idle"},
            {"states", nlohmann::json::array({{{"name", "Idle"}}, {{"name", "AnimationIn"}}, {{"name", "AnimationOut"}}})}};
        for (int h = 0; h < 2; ++h) {
            auto* holder = engine::SceneObject::Create("Holder" + std::to_string(h), &object->transform());
            holders[h] = holder->AddComponent<engine::Image>();
            animators[h] = holder->AddComponent<engine::Animator>(engine::AnimatorController::FromJson("Holder", graph));
            story->frameHolder.emplace_back(holders[h]);  // the animators are taken from the holders
        }
        context.AddView(*story);
        object->SetActive(true);
        object->GetComponent<AppModalView>()->Open();
        Frame();
    }
    bool In(int h) const { return animators[h]->GetBool(PopupFrame::AnimationIn); }
    bool Out(int h) const { return animators[h]->GetBool(PopupFrame::AnimationOut); }
    // Stands for the end of the in clip, which this graph does not play. The picture's hold begins
    // only after this signal.
    void PictureIn() { Signal<StoryIntroAnimationInFinished>()->Dispatch(); }
    // Runs whole frames at 60 a second. The added half rounds to the nearest frame, so 2.3 s gives
    // 138 frames even if the float product falls just below that.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(StoryIntro, OnePictureHoldsInGameTimeFadesInRealTimeAndTheStoryCloses) {
    Make(1);
    story->BLAblaOPET();
    EXPECT_TRUE(In(0));
    EXPECT_EQ(holders[0]->sprite, story->frames[0]);
    PictureIn();
    EXPECT_TRUE(story->isStartedStory);

    // At half speed, 2.3 real seconds are 1.15 of game time, and the second wait brings the total
    // to 2.3, by which point the hold is over. A hold on real time would already be fading at the
    // first check.
    engine::Time::SetTimeScale(0.5f);
    Seconds(2.3f);
    EXPECT_FLOAT_EQ(holders[0]->color.a, 1) << "the hold runs on game time: half done";
    Seconds(2.3f);
    EXPECT_LT(holders[0]->color.a, 1) << "fading";
    engine::Time::SetTimeScale(1);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(holders[0]->color.a, 0);
    EXPECT_TRUE(Out(0));
    EXPECT_EQ(*outs, 1) << "the last picture finishes the story";
    EXPECT_TRUE(story->GetComponent<AppModalView>()->IsOpen()) << "the black screen fades first";
    Seconds(1.1f);
    EXPECT_FALSE(story->GetComponent<AppModalView>()->IsOpen());
    EXPECT_EQ(story->nextFrame, 0) << "reset for another start";
    EXPECT_FALSE(story->isFinishStory);
    EXPECT_FALSE(story->isStartedStory);
}

TEST_F(StoryIntro, TheNextPictureComesInOnTheOtherHolder) {
    Make(2);
    story->BLAblaOPET();
    PictureIn();
    // Long enough for one picture's hold and its fade, but too short for the second picture, which
    // has not been signalled as in.
    Seconds(2.3f + 0.55f);
    EXPECT_TRUE(Out(0));
    EXPECT_TRUE(In(1));
    EXPECT_EQ(holders[1]->sprite, story->frames[1]);
    EXPECT_EQ(story->nextFrame, 1);
    EXPECT_EQ(*outs, 0);
    Signal<StoryIntroAnimationOutFinished>()->Dispatch();  // the first holder's out clip ended
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(holders[1]->color.a, 1) << "the showing holder back to opaque";
}

TEST_F(StoryIntro, ASecondSkipDoesNothingAndDisablingARunningStoryFinishesIt) {
    Make(3);
    story->BLAblaOPET();
    PictureIn();
    story->OnSkipButtonClick();
    story->OnSkipButtonClick();
    // Both presses make their tap sound, yet the story finishes once.
    EXPECT_EQ(*outs, 1);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap", "menu-tap"}));
    Seconds(1.1f);
    EXPECT_FALSE(story->GetComponent<AppModalView>()->IsOpen());

    // The same story is started again after its close, so it has to be activated and opened first.
    // This also shows that the reset after a skip allows another run.
    story->sceneObject().SetActive(true);
    story->GetComponent<AppModalView>()->Open();
    story->BLAblaOPET();
    PictureIn();
    *outs = 0;
    story->sceneObject().SetActive(false);
    EXPECT_EQ(*outs, 1) << "finished by the skip path";
}

TEST_F(StoryIntro, TheBackButtonFinishesTheStory) {
    Make(2);
    story->BLAblaOPET();
    PictureIn();
    EXPECT_TRUE(story->HandleBackButtonPress());
    EXPECT_EQ(*outs, 1);
    // Three seconds exceed the 2.85 that a hold and fade take in the two-picture test, so a fade
    // still pending would show here. They also cover the black screen's fade, after which the
    // popup closes.
    Seconds(3);
    EXPECT_EQ(holders[0]->color.a, 1) << "no picture fades after the back press";
    EXPECT_FALSE(story->GetComponent<AppModalView>()->IsOpen());
}

}  // namespace
}  // namespace Zintar::testing
