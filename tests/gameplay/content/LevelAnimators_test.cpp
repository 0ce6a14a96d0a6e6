// The shipped animator graphs of the level keep the animation contract the
// actors rely on: the states each trigger reaches, the passes made by exit
// time, and the states that hold until the next trigger. Played on stepped
// frames of 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/distractions/PowerupComponentTypes.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {
namespace {

using engine::Animator;

struct Beat {
    const char* trigger;  // set before the frames (nullptr: none)
    float seconds;        // then this much time in frames of 1/60 s
    const char* state;    // the state after them
};

void Play(const char* graph, const std::vector<Beat>& beats, const char* initial) {
    SCOPED_TRACE(graph);
    auto controller = engine::AnimatorControllers::Load(graph);
    ASSERT_NE(controller, nullptr);
    auto* animator = engine::SceneObject::Create("Animated")->AddComponent<Animator>(controller);
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, initial);
    for (const Beat& beat : beats) {
        if (beat.trigger) animator->SetTrigger(beat.trigger);
        const int frames = std::max(1, static_cast<int>(beat.seconds * 60 + 0.5f));
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Tick(1.0f / 60);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, beat.state)
            << (beat.trigger ? beat.trigger : "(no trigger)") << " then " << beat.seconds << " s";
    }
}

TEST(LevelAnimators, TheHeroEatsIntoDecideAfterEatingAndWaitsThereForTheNextTrigger) {
    // The eating clip (0.5 s) is shorter than half the shortest meal (1 s), as the feeding needs.
    Play("Animators/Level/Hero",
         {{"walk", 0, "Walking"},
          {"beg", 0, "Begging"},
          {"eat", 0, "Eating"},
          {nullptr, 0.45f, "Eating"},
          {nullptr, 0.1f, "DecideAfterEating"},
          {nullptr, 3, "DecideAfterEating"},
          {"beg", 0, "Begging"},
          {"eat", 0.6f, "DecideAfterEating"},
          {"stand", 0, "Standing"},
          {"sit", 0, "Idle"},
          {"beam hit", 0, "BeamHit"},
          {"restart", 0, "Idle"},
          {"win mega", 0, "WinMega"},
          {"restart", 0, "Idle"},
          {"win small", 0, "WinSmall"},
          {"restart", 0, "Idle"},
          {"lose", 0, "Lose"}},
         "Idle");
}

TEST(LevelAnimators, TheTeacherTurnsToWatchAndBackThroughStatesThatLastAFrameOrMore) {
    Play("Animators/Level/Teacher",
         {{"watch", 0, "IdleToWatching"},
          {nullptr, 0.3f, "Watching"},
          {"stop watching", 0, "WatchingToIdle"},
          {nullptr, 0.3f, "Idle"},
          {"warn", 0, "Warning"},
          {"watch", 0.3f, "Watching"},
          {"reset", 0, "Idle"},
          {"distract", 0, "Distracted"},
          {"end distraction", 0, "Idle"},
          {"dance start", 0, "Dancing"},
          {"dance end", 0, "Idle"},
          {"caught", 0, "Caught"},
          {"reset", 0, "Idle"},
          {"win", 0, "Win"},
          // A reset where it already stands is used up: none is left over for the next trigger.
          {"reset", 0, "Idle"},
          {"reset", 0, "Idle"},
          {"watch", 0.1f, "IdleToWatching"}},
         "Idle");
    // The beam compares the tag of the idle state.
    auto* animator =
        engine::SceneObject::Create("Teacher")->AddComponent<Animator>(engine::AnimatorControllers::Load("Animators/Level/Teacher"));
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Idle"));
}

TEST(LevelAnimators, ThePrincipalComesFromHiddenAndResetsThere) {
    Play("Animators/Level/Principal",
         {{"warn", 0, "Tail Idle"}, {"watch", 0, "Watching"}, {"stop watching", 0, "Hidden"}, {"warn", 0, "Tail Idle"},
          {"reset", 0, "Hidden"}, {"reset", 0, "Hidden"}, {"warn", 0.1f, "Tail Idle"}},
         "Hidden");
}

TEST(LevelAnimators, TheWarningBubbleStopsInDecideAfterEachMark) {
    Play("Animators/Level/WarningBubble",
         {{"open", 0, "Mark Appearing"},
          {nullptr, 0.25f, "Mark Shown"},
          {"disappear", 0, "Mark Disappearing"},
          {nullptr, 0.35f, "Decide"},
          {nullptr, 1, "Decide"},
          {"appear", 0, "Mark Appearing"},
          {nullptr, 0.25f, "Mark Shown"},
          {"disappear", 0.35f, "Decide"},
          {"close", 0, "Bubble Closing"},
          {nullptr, 0.25f, "Bubble Hidden"},
          {"open", 0, "Mark Appearing"},
          {"reset", 0, "Bubble Hidden"},
          // A reset while hidden (a level's end, then a revive) is used up; the next warning opens.
          {"reset", 0, "Bubble Hidden"},
          {"open", 0.1f, "Mark Appearing"}},
         "Bubble Hidden");
}

TEST(LevelAnimators, APatronBlocksAndSitsAgain) {
    Play("Animators/Level/Patron",
         {{"block", 0, "Blocking"}, {"unblock", 0, "Sitting"}, {"announce", 0, "Announcing"}, {"reset", 0, "Sitting"},
          {"cry", 0, "Crying"}, {"calm", 0, "Sitting"}, {"sleep", 0, "Sleeping"}, {"awaken", 0, "Sitting"}},
         "Sitting");
}

TEST(LevelAnimators, TheFriendSlidesInChainsFromItsDanceIntoTheDanceItNamesAndRunsOff) {
    PowerupComponentTypes::Register();  // the graph's dance states carry DuskoStateMachine
    Play("Animators/Level/Dusko",
         {{"slide_start", 0.3f, "Slide"},
          {"slide_stop", 0.5f, "DanceIntro"},  // entering it set "dance_loop" for the pass at its end
          {nullptr, 0.3f, "Dance"},
          {nullptr, 3, "Dance"},  // holds until told otherwise
          {"run", 0.5f, "Run"},
          {"sit", 0, "Sit"}},
         "Sit");
}

}  // namespace
}  // namespace Zintar
