// The animator: transitions on triggers, conditions and exit times, events at
// clip times on the right frame, update modes, deactivation, and controllers
// read from descriptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "UiTestSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StateMachineBehaviour.h"
#include "platform/engine/Time.h"

using namespace engine;
using uitest::Frames;
using uitest::Receiver;
using Json = nlohmann::json;

namespace {

// Builds animator controllers from small JSON graphs, attaches them to fresh scene objects and
// steps the engine by fixed frame times, so that states, events and left-over time can be worked
// out by hand. Controller turns a description into a controller, Make pairs it with a Receiver
// that records the events, and Current names the state on layer 0. Parameters are set between
// frames and take effect in the next step, so the frame number in a recorded call tells when the
// animator acted. Later tests cover state behaviours, the refusal of faulty descriptions, and
// controllers loaded by path.
void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Goes through the same FromJson that refuses faulty graphs, so a bad description throws
// AnimatorControllerError out of this helper. The name matters where a test looks for it in the
// error text, as with "faulty".
std::shared_ptr<const AnimatorController> Controller(const Json& description, std::string name = "test") {
    return AnimatorController::FromJson(std::move(name), description);
}

// Plain pointers to one object and two of its components, for convenient access; the struct frees
// nothing when it goes out of scope.
struct Animated {
    SceneObject* object;
    Animator* animator;
    Receiver* receiver;
};

// With withFrame set, a recorded call carries the frame number and the part of the frame, as in
// "Ping@2:Animator"; without it the record is the bare call, "Ping". Tests that care about order
// but not timing pass false. The controller may be null, in which case the animator is still
// added.
Animated Make(const std::shared_ptr<const AnimatorController>& controller, bool withFrame = true) {
    SceneObject* o = SceneObject::Create("Animated");
    auto* receiver = o->AddComponent<Receiver>();
    receiver->withFrame = withFrame;
    auto* animator = o->AddComponent<Animator>(controller);
    return {o, animator, receiver};
}

std::string Current(const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }

// A popup-like graph: Closed -(open)-> Opening (1 s) -(exit 1)-> Open -(close)-> Closing (0.5 s) -(exit 1)-> Closed.
Json PopupGraph() {
    // "Closing" gives no exitTime although it has the flag, and the tests expect it to leave at
    // the end of its clip, so the value defaults to 1. "Closed" and "Open" have no length and wait
    // for their triggers.
    return Json::parse(R"({
      "parameters": [ { "name": "open", "type": "Trigger" }, { "name": "close", "type": "Trigger" } ],
      "defaultState": "Closed",
      "states": [
        { "name": "Closed", "transitions": [ { "to": "Opening", "conditions": [ { "parameter": "open" } ] } ] },
        { "name": "Opening", "length": 1,
          "events": [ { "time": 1, "function": "OnOpenAnimationComplete" } ],
          "transitions": [ { "to": "Open", "hasExitTime": true, "exitTime": 1 } ] },
        { "name": "Open", "transitions": [ { "to": "Closing", "conditions": [ { "parameter": "close" } ] } ] },
        { "name": "Closing", "length": 0.5,
          "events": [ { "time": 0.5, "function": "OnCloseAnimationComplete" } ],
          "transitions": [ { "to": "Closed", "hasExitTime": true } ] } ] })");
}

TEST(AnimatorTransitions, ATriggerStartsTheClipWhoseEndEventAndExitTimeComeOnTheRightFrame) {
    auto a = Make(Controller(PopupGraph()));
    EXPECT_EQ(Current(*a.animator), "Closed");
    Frames(2, 0.25f);
    EXPECT_EQ(Current(*a.animator), "Closed");

    // The step takes a waiting trigger before it advances time, so the whole 0.25 s of frame 3
    // counts towards Opening.
    a.animator->SetTrigger("open");  // between frames 2 and 3
    Frames(1, 0.25f);                // frame 3: Opening from its start, 0.25 s in
    EXPECT_EQ(Current(*a.animator), "Opening");
    EXPECT_FALSE(a.animator->GetBool("open"));  // consumed
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

    // Frames 4 and 5 bring the clip to 0.5 and 0.75 s, still short of the event at 1 s.
    Frames(2, 0.25f);
    EXPECT_TRUE(a.receiver->calls->empty());
    Frames(1, 0.25f);  // frame 6 reaches 1 s
    // The event and the exit both fall at 1 s, and both happen in frame 6: leaving the state does
    // not swallow its end event.
    EXPECT_EQ(*a.receiver->calls, std::vector<std::string>{"OnOpenAnimationComplete@6:Animator"});
    EXPECT_EQ(Current(*a.animator), "Open");

    a.animator->SetTrigger("close");
    Frames(1, 0.3f);  // Closing at 0.3 of 0.5 s
    EXPECT_EQ(Current(*a.animator), "Closing");
    Frames(1, 0.3f);  // 0.6: the end event, then Closed with the 0.1 s left over
    EXPECT_EQ(a.receiver->calls->back(), "OnCloseAnimationComplete@8:Animator");
    EXPECT_EQ(Current(*a.animator), "Closed");
    // Closed has no length of its own, and 0.1 s reads as a normalized time of 0.1, so such a
    // state is measured as if it lasted 1 s.
    EXPECT_NEAR(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5);
}

TEST(AnimatorTransitions, AnUnusedTriggerStaysSetUntilUsedOrReset) {
    auto a = Make(Controller(PopupGraph()));
    a.animator->SetTrigger("close");  // nothing leaves Closed on "close"
    Frames(3, 0.25f);
    EXPECT_TRUE(a.animator->GetBool("close"));
    // Play changes the state but leaves the parameters alone, so the "close" set earlier is still
    // waiting and takes Open to Closing in the next step.
    a.animator->Play("Open");
    Frames(1, 0.25f);
    EXPECT_EQ(Current(*a.animator), "Closing");

    a.animator->Play("Closed");
    a.animator->SetTrigger("open");
    // Set and reset between two frames, the trigger is gone before a step can see it, and the
    // object stays in Closed.
    a.animator->ResetTrigger("open");
    Frames(1, 0.25f);
    EXPECT_EQ(Current(*a.animator), "Closed");
}

TEST(AnimatorTransitions, AnExitTimeBelowOneIsMetInEveryCycleOnlyWhileTheConditionHolds) {
    auto a = Make(Controller(Json::parse(R"({
      "parameters": [ { "name": "go", "type": "Bool" } ],
      "states": [
        { "name": "Loop", "length": 1, "loop": true,
          "transitions": [ { "to": "Done", "hasExitTime": true, "exitTime": 0.5,
                             "conditions": [ { "parameter": "go", "mode": "If" } ] } ] },
        { "name": "Done" } ] })")));
    // Exit points lie at 0.5, 1.5, 2.5 and so on. Setting "go" at 0.75 must not make up for the
    // missed one, so the state holds at 1.25 and leaves at 1.5.
    Frames(3, 0.25f);  // 0.75: the first exit point passed without "go"
    a.animator->SetBool("go", true);
    Frames(2, 0.25f);  // 1.25
    EXPECT_EQ(Current(*a.animator), "Loop");
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);
    Frames(1, 0.25f);  // 1.5: the next cycle's exit point
    EXPECT_EQ(Current(*a.animator), "Done");
    EXPECT_TRUE(a.animator->GetBool("go"));  // bools are not consumed
}

TEST(AnimatorTransitions, AnExitTimeAboveOneIsMetOnceAfterThatManyCycles) {
    auto a = Make(Controller(Json::parse(R"({
      "states": [
        { "name": "Loop", "length": 0.5, "loop": true,
          "transitions": [ { "to": "Done", "hasExitTime": true, "exitTime": 2.5 } ] },
        { "name": "Done" } ] })")));
    // Four frames are 1 s, or two cycles of 0.5 s. Had the exit time been compared with the
    // fraction of a cycle, as for values below one, the state would have left at 0.5 cycles in the
    // first frame.
    Frames(4, 0.25f);
    EXPECT_EQ(Current(*a.animator), "Loop");
    Frames(1, 0.25f);  // 1.25 s = 2.5 cycles
    EXPECT_EQ(Current(*a.animator), "Done");
}

// One row of the condition table: a parameter "p" of the given type, the comparison under test,
// and the state change expected after one frame. The set function is a plain pointer, so the
// lambdas in the table must not capture anything.
struct ConditionCase {
    const char* name;
    const char* type;
    const char* mode;
    float threshold;
    void (*set)(Animator&);
    bool fires;
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, CompareTheParameterWithTheThreshold) {
    const ConditionCase& c = GetParam();
    // nlohmann::json reads a braced list as an object when its elements are all pairs that start
    // with a string, and as an array otherwise. The extra braces around single objects are what
    // make "parameters", "transitions" and "conditions" arrays.
    Json graph = {{"parameters", {{{"name", "p"}, {"type", c.type}}}},
                  {"states",
                   {{{"name", "Idle"},
                     {"transitions",
                      {{{"to", "Moved"},
                        {"conditions", {{{"parameter", "p"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}},
                    {{"name", "Moved"}}}}};
    auto a = Make(Controller(graph));
    c.set(*a.animator);
    Frames(1, 0.1f);
    EXPECT_EQ(Current(*a.animator), c.fires ? "Moved" : "Idle");
}

// Cases that set nothing rely on the defaults: an unset Bool is false, so IfNot fires, and an
// unset Int is 0, so NotEqual 2 fires. Greater is strict: 3 passes a threshold of 2, and 2 itself
// does not. Bool rows still carry a threshold of 0, which has no bearing on their result.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"BoolIf", "Bool", "If", 0, [](Animator& a) { a.SetBool("p", true); }, true},
        ConditionCase{"BoolIfUnset", "Bool", "If", 0, [](Animator&) {}, false},
        ConditionCase{"BoolIfNot", "Bool", "IfNot", 0, [](Animator&) {}, true},
        ConditionCase{"IntGreater", "Int", "Greater", 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
        ConditionCase{"IntGreaterEqual", "Int", "Greater", 2, [](Animator& a) { a.SetInteger("p", 2); }, false},
        ConditionCase{"IntLess", "Int", "Less", 2, [](Animator& a) { a.SetInteger("p", 1); }, true},
        ConditionCase{"IntEquals", "Int", "Equals", 2, [](Animator& a) { a.SetInteger("p", 2); }, true},
        ConditionCase{"IntEqualsOther", "Int", "Equals", 2, [](Animator& a) { a.SetInteger("p", 3); }, false},
        ConditionCase{"IntNotEqual", "Int", "NotEqual", 2, [](Animator&) {}, true},
        ConditionCase{"FloatGreater", "Float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.75f); }, true},
        ConditionCase{"FloatLess", "Float", "Less", 0.5f, [](Animator& a) { a.SetFloat("p", 0.75f); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorTransitions, AnyStateTransitionsComeFirstAndMayRefuseTheirOwnDestination) {
    auto controller = Controller(Json::parse(R"({
      "parameters": [ { "name": "hit", "type": "Trigger" }, { "name": "walk", "type": "Bool" } ],
      "anyStateTransitions": [ { "to": "Hurt", "conditions": [ { "parameter": "hit" } ], "canTransitionToSelf": false } ],
      "states": [
        { "name": "Idle", "transitions": [ { "to": "Walk", "conditions": [ { "parameter": "walk", "mode": "If" } ] } ] },
        { "name": "Walk" },
        { "name": "Hurt", "length": 1, "events": [ { "time": 0, "function": "Ping" } ] } ] })"));
    auto a = Make(controller, false);
    a.animator->SetBool("walk", true);
    a.animator->SetTrigger("hit");
    // Both transitions are possible in this step. Taking Idle to Walk first would pass through
    // Walk and record an extra state change, but the any-state transition is looked at before the
    // state's own, so Hurt comes straight from Idle.
    Frames(1, 0.25f);
    EXPECT_EQ(Current(*a.animator), "Hurt");
    EXPECT_EQ(*a.receiver->calls, std::vector<std::string>{"Ping"});

    a.animator->SetTrigger("hit");  // already in Hurt: refused, and the trigger waits
    Frames(1, 0.25f);
    // A restart of Hurt would have put the time back to 0.25 and sent a second Ping. Reading 0.5
    // shows that the clip simply went on, and the refused trigger was not consumed.
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(a.animator->GetBool("hit"));
}

TEST(AnimatorTransitions, DuringATransitionWithADurationTheSourceStaysCurrent) {
    auto a = Make(Controller(Json::parse(R"({
      "parameters": [ { "name": "go", "type": "Trigger" } ],
      "states": [
        { "name": "A", "length": 1, "loop": true, "events": [ { "time": 0.5, "function": "Ping" } ],
          "transitions": [ { "to": "B", "duration": 0.5, "conditions": [ { "parameter": "go" } ] } ] },
        { "name": "B", "length": 1, "events": [ { "time": 0.25, "function": "Pong" } ] } ] })")),
                  false);
    Frames(1, 0.25f);
    a.animator->SetTrigger("go");
    // The transition starts at the beginning of this step, with A at 0.25. Both states then
    // advance by 0.25 s: A reaches 0.5, where its Ping lies, and B is already at 0.25 while A
    // still counts as current.
    Frames(1, 0.25f);
    EXPECT_TRUE(a.animator->IsInTransition(0));
    EXPECT_EQ(Current(*a.animator), "A");
    EXPECT_EQ(a.animator->GetNextAnimatorStateInfo(0).name, "B");
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    Frames(1, 0.375f);  // the transition ends 0.25 s in; B goes on by the rest
    EXPECT_FALSE(a.animator->IsInTransition(0));
    EXPECT_EQ(Current(*a.animator), "B");
    // B's time runs from the start of the transition, not from its end: 0.25 from the frame before
    // plus 0.375 gives 0.625. Counting from the end would give 0.125 and leave out Pong.
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
    EXPECT_EQ(*a.receiver->calls, (std::vector<std::string>{"Ping", "Pong"}));
    // Outside a transition there is no next state, and its info has an empty name.
    EXPECT_EQ(a.animator->GetNextAnimatorStateInfo(0).name, "");
}

TEST(AnimatorTransitions, AGraphThatNeverSettlesEndsTheStepWithAnError) {
    // "b" is a Bool that starts as true and is not consumed, so X and Y keep handing over to each
    // other without using up any time. The animator has to cut the chain off, or the frame would
    // not end.
    Make(Controller(Json::parse(R"({
      "parameters": [ { "name": "b", "type": "Bool", "default": true } ],
      "states": [
        { "name": "X", "transitions": [ { "to": "Y", "conditions": [ { "parameter": "b", "mode": "If" } ] } ] },
        { "name": "Y", "transitions": [ { "to": "X", "conditions": [ { "parameter": "b", "mode": "If" } ] } ] } ] })")));
    LogCapture log;
    Frames(1, 0.1f);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "more than 64 transitions"));
}

// --- events ---

TEST(AnimatorEvents, ComeAtTheirClipTimesOncePerPlayOrEveryCycleWithTheirArguments) {
    // The events are listed out of time order on purpose, as 0.5, 0 and 1, and still arrive by
    // clip time. Without a "defaultState" the first state, "Once", is where the animator starts.
    auto controller = Controller(Json::parse(R"({
      "states": [
        { "name": "Once", "length": 1,
          "events": [ { "time": 0.5, "function": "Number", "int": 7 }, { "time": 0, "function": "Text", "string": "start" },
                      { "time": 1, "function": "Amount", "float": 0.5 } ] },
        { "name": "Loop", "length": 0.5, "loop": true, "events": [ { "time": 0.25, "function": "Ping" } ] } ] })"));
    auto a = Make(controller);
    Frames(6, 0.25f);
    EXPECT_EQ(*a.receiver->calls, (std::vector<std::string>{"Text(start)@1:Animator", "Number(7)@2:Animator",
                                                             "Amount(0.500000)@4:Animator"}));
    // A clip that does not loop keeps counting past its end: six frames give 1.5, and the events
    // are not sent again.
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);

    a.receiver->calls->clear();
    a.animator->Play("Loop");
    // The event at 0.25 s lies at 0.25 and 0.75 s of this one-second frame. Both calls are
    // delivered, so a long frame loses no events.
    Frames(1, 1.0f);  // two cycles in one frame
    EXPECT_EQ(*a.receiver->calls, (std::vector<std::string>{"Ping@7:Animator", "Ping@7:Animator"}));
}

TEST(AnimatorEvents, AreNotDeliveredWhileTheObjectIsInactiveWhichAlsoRewindsIt) {
    auto a = Make(Controller(PopupGraph()));
    a.animator->SetTrigger("open");
    // The clip is now at 0.5 of 1 s. Had the eight inactive frames counted, its end event would
    // have been sent.
    Frames(2, 0.25f);
    a.object->SetActive(false);
    Frames(8, 0.25f);
    EXPECT_TRUE(a.receiver->calls->empty());
    EXPECT_EQ(Current(*a.animator), "Closed");
    EXPECT_FALSE(a.animator->GetBool("open"));

    // The rewind happens on deactivation, not on activation, so a trigger set in between survives.
    // Frames 11 to 14 then play the full second, which puts the end event on frame 14.
    a.animator->SetTrigger("open");  // kept while inactive
    a.object->SetActive(true);
    Frames(4, 0.25f);
    EXPECT_EQ(*a.receiver->calls, std::vector<std::string>{"OnOpenAnimationComplete@14:Animator"});
}

TEST(AnimatorEvents, KeepAnimatorStateOnDisableKeepsStateAndParameters) {
    auto a = Make(Controller(PopupGraph()));
    a.animator->keepAnimatorStateOnDisable = true;
    a.animator->SetTrigger("open");
    Frames(2, 0.25f);
    // Opening has no transition on "close", so the trigger is still waiting when the animator is
    // disabled and can show that parameters are kept as well as the state.
    a.animator->SetTrigger("close");
    a.animator->SetEnabled(false);
    Frames(4, 0.25f);
    a.animator->SetEnabled(true);
    EXPECT_EQ(Current(*a.animator), "Opening");
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(a.animator->GetBool("close"));
}

TEST(AnimatorEvents, AHandlerThatDeactivatesTheObjectEndsTheStep) {
    auto a = Make(Controller(Json::parse(R"({
      "states": [ { "name": "S", "length": 1,
                    "events": [ { "time": 0.25, "function": "Ping" }, { "time": 0.5, "function": "Pong" } ] } ] })")));
    a.receiver->deactivateOn = "Ping";
    // The frame spans both events, at 0.25 and 0.5 s. The handler switches the object off during
    // Ping, and the step must notice this before it goes on to Pong.
    Frames(1, 1.0f);
    EXPECT_EQ(*a.receiver->calls, std::vector<std::string>{"Ping@1:Animator"});
}

TEST(AnimatorEvents, AnEventNobodyReceivesIsAnError) {
    // The object has no Receiver, so nothing on it can take the call.
    SceneObject* o = SceneObject::Create("Lonely");
    o->AddComponent<Animator>(Controller(Json::parse(R"({
      "states": [ { "name": "S", "length": 1, "events": [ { "time": 0, "function": "Missing" } ] } ] })")));
    LogCapture log;
    Frames(1, 0.1f);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "no component receives the animation event 'Missing'"));
}

TEST(AnimatorUpdateModes, UnscaledTimeAnimatesWhileTheGameIsPaused) {
    auto controller = Controller(Json::parse(R"({
      "states": [ { "name": "Slide", "length": 0.5, "events": [ { "time": 0.5, "function": "Ping" } ] } ] })"));
    auto normal = Make(controller);
    auto unscaled = Make(controller);
    unscaled.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // At a time scale of 0 a normal animator gets no time at all, while the unscaled one gets the
    // full 0.25 s a frame and reaches its event at 0.5 s in frame 2.
    Time::SetTimeScale(0);

    Frames(2, 0.25f);
    EXPECT_TRUE(normal.receiver->calls->empty());
    EXPECT_FLOAT_EQ(normal.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_EQ(*unscaled.receiver->calls, std::vector<std::string>{"Ping@2:Animator"});

    // Doubled time turns one frame of 0.25 s into 0.5 s, so the normal animator, still at 0,
    // reaches its event in this single frame.
    Time::SetTimeScale(2);
    Frames(1, 0.25f);
    EXPECT_EQ(*normal.receiver->calls, std::vector<std::string>{"Ping@3:Animator"});
}

TEST(AnimatorUpdateModes, StateSpeedScalesClipTime) {
    auto a = Make(Controller(Json::parse(R"({
      "states": [ { "name": "Fast", "length": 1, "speed": 2, "events": [ { "time": 1, "function": "Ping" } ] } ] })")));
    // Two frames of 0.25 s at speed 2 make 1 s of clip time, enough to reach the event at the end.
    Frames(2, 0.25f);
    EXPECT_EQ(*a.receiver->calls, std::vector<std::string>{"Ping@2:Animator"});
    EXPECT_FLOAT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).speed, 2);
}

// --- playing by hand, state infos, misuse ---

TEST(AnimatorPlay, JumpsToAStateAtATimeAndInfosNameIt) {
    auto a = Make(Controller(PopupGraph()));
    // Layer 0 and a normalized start time of 0.5, halfway through the clip. The state info
    // reflects the jump at once, without a frame in between.
    a.animator->Play("Opening", 0, 0.5f);
    const AnimatorStateInfo info = a.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Opening"));
    // A state answers to its short name and to the name prefixed with its layer. The match is on
    // the whole name, so "Open" does not match "Opening".
    EXPECT_TRUE(info.IsName("Base Layer.Opening"));
    EXPECT_FALSE(info.IsName("Open"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Opening"));
    // The value is larger than the greatest int, so the hash comes out negative; callers should
    // compare it for equality and not expect a positive number.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));  // the CRC-32 check value
    EXPECT_FLOAT_EQ(info.length, 1);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);

    // Stepping by hand works without an engine frame. The remaining half second reaches the end
    // event, which is recorded with frame 0 and "Idle" in place of "Animator".
    a.animator->Update(0.5f);
    EXPECT_EQ(*a.receiver->calls, std::vector<std::string>{"OnOpenAnimationComplete@0:Idle"});
    EXPECT_EQ(Current(*a.animator), "Open");
}

TEST(AnimatorPlay, MisuseWarnsAndChangesNothingWhileBadLayersAndTimesThrow) {
    auto a = Make(Controller(Json::parse(R"({
      "parameters": [ { "name": "t", "type": "Trigger" }, { "name": "f", "type": "Float", "default": 0.5 } ],
      "states": [ { "name": "S" } ] })")));
    // Four wrong calls give one warning apiece: an unknown parameter, two setters that do not suit
    // the parameter's type, and an unknown state. The count is checked before the animator without
    // a controller adds a warning of its own.
    LogCapture log;
    a.animator->SetTrigger("nope");
    a.animator->SetBool("t", true);
    a.animator->SetInteger("f", 3);
    a.animator->Play("Nowhere");
    EXPECT_EQ(log.Lines(LogChannel::Warning).size(), 4u);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "\"nope\" does not exist"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "\"t\" is a Trigger"));
    EXPECT_FALSE(a.animator->GetBool("t"));
    EXPECT_FLOAT_EQ(a.animator->GetFloat("f"), 0.5f);
    EXPECT_EQ(Current(*a.animator), "S");

    // The graph has a single layer, so 0 is the one valid index. Unlike unknown names, a bad
    // layer, a negative time or a value that is not a number throws.
    EXPECT_THROW(a.animator->GetCurrentAnimatorStateInfo(1), std::out_of_range);
    EXPECT_THROW(a.animator->Play("S", 2), std::out_of_range);
    EXPECT_THROW(a.animator->Play("S", 0, -1), std::invalid_argument);
    EXPECT_THROW(a.animator->SetFloat("f", std::nanf("")), std::invalid_argument);
    EXPECT_THROW(a.animator->Update(-1), std::invalid_argument);

    SceneObject* bare = SceneObject::Create("Bare");
    auto* none = bare->AddComponent<Animator>();
    none->SetTrigger("open");
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "no controller is set"));
    // Without a controller there is no state to describe, and the hash 0 stands for that. The
    // frame that follows checks that such an animator can also be updated without failing.
    EXPECT_EQ(none->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    Frames(1, 0.1f);
}

TEST(AnimatorPlay, ACopyStartsFromTheDefaultStateWithTheSameController) {
    auto a = Make(Controller(PopupGraph()));
    a.animator->SetTrigger("open");
    Frames(2, 0.25f);
    // The original is halfway through Opening at this point. The copy shares the controller but
    // takes over neither the state nor the time.
    SceneObject* copy = Instantiate(*a.object);
    auto* copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->runtimeAnimatorController(), a.animator->runtimeAnimatorController());
    EXPECT_EQ(Current(*copied), "Closed");
    EXPECT_FALSE(copied->GetBool("open"));
}

// --- descriptions ---

// A state behaviour that records its entries and may set a trigger on entry.
class EntryLog final : public StateMachineBehaviour {
public:
    // One list shared by every EntryLog, whichever state or animator it belongs to, so the order
    // of entries across states can be checked. It outlives a single test, which is why
    // RegisterEntryLog clears it.
    static std::vector<std::string>& Entries() {
        static std::vector<std::string> entries;
        return entries;
    }
    // The trigger to set on entry; empty means that the behaviour just records.
    std::string trigger;
    // Records the state, the engine's frame number and the layer, as in "Spin@3/0". The trigger is
    // set while the step is still running, so the same step can act on it.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override {
        Entries().push_back(info.name + "@" + std::to_string(Engine::Instance().frame()) + "/" + std::to_string(layer));
        if (!trigger.empty()) animator.SetTrigger(trigger);
    }
};

// Makes the "EntryLog" type known to FromJson and empties the shared list, so it has to run before
// a graph that names the type is parsed. The factory receives the behaviour's whole JSON object,
// including the "type" key that selected it, and must skip that key itself.
void RegisterEntryLog() {
    StateMachineBehaviours::Register("EntryLog", [](const Json& d) {
        auto b = std::make_shared<EntryLog>();
        for (const auto& [key, value] : d.items()) {
            if (key == "type") continue;
            // An unknown key and a trigger that is not a string end in the same error, so
            // {"trigger": 3} is reported as a refused key.
            if (key != "trigger" || !value.is_string()) throw AnimatorControllerError("refused key \"" + key + "\"");
            b->trigger = value.get<std::string>();
        }
        return b;
    });
    EntryLog::Entries().clear();
}

// Idle -(go)-> Spin, whose behaviour sets "next", which chains Spin -> Dance at once.
Json ChainGraph() {
    // Spin's event at time 0 would be sent as soon as its clip began to play. It is there to show
    // that the chained transition comes first.
    return Json::parse(R"({
      "parameters": [ { "name": "go", "type": "Trigger" }, { "name": "next", "type": "Trigger" } ],
      "states": [
        { "name": "Idle", "behaviours": [ { "type": "EntryLog" } ],
          "transitions": [ { "to": "Spin", "conditions": [ { "parameter": "go" } ] } ] },
        { "name": "Spin", "length": 1, "events": [ { "time": 0, "function": "Ping" } ],
          "behaviours": [ { "type": "EntryLog", "trigger": "next" } ],
          "transitions": [ { "to": "Dance", "conditions": [ { "parameter": "next" } ] } ] },
        { "name": "Dance", "length": 1, "behaviours": [ { "type": "EntryLog" } ] } ] })");
}

TEST(AnimatorStateBehaviours, HearEachEntryOnceAndATriggerTheySetIsTakenInTheSameStep) {
    RegisterEntryLog();
    auto a = Make(Controller(ChainGraph()), false);
    Frames(2, 0.25f);
    // The entry carries frame 1, so the default state is entered in the first step and not when
    // the animator is added. The second frame adds nothing.
    EXPECT_EQ(EntryLog::Entries(), std::vector<std::string>{"Idle@1/0"});  // the default state, once

    a.animator->SetTrigger("go");
    Frames(1, 0.25f);
    // Spin is entered and left in one step: its entry set "next" before its first event could come.
    EXPECT_EQ(EntryLog::Entries(), (std::vector<std::string>{"Idle@1/0", "Spin@3/0", "Dance@3/0"}));
    EXPECT_TRUE(a.receiver->calls->empty());
    EXPECT_EQ(Current(*a.animator), "Dance");

    a.animator->Play("Idle");  // a Play is an entry too
    // Play was called after frame 3, yet the entry reads frame 4: behaviours hear of it in the
    // next step, not inside Play.
    Frames(1, 0.25f);
    EXPECT_EQ(EntryLog::Entries().back(), "Idle@4/0");
    EXPECT_EQ(EntryLog::Entries().size(), 4u);
}

TEST(AnimatorStateBehaviours, AnUnknownTypeOrARefusedKeyRefusesTheDescription) {
    RegisterEntryLog();
    // The four cases are an unregistered type, a key the factory refuses, a missing type and an
    // entry that is not an object. All must also name the place, "behaviours[0]", even where the
    // message itself comes from the factory.
    const struct {
        const char* description;
        const char* message;
    } cases[] = {
        {R"({"states": [{"name": "S", "behaviours": [{"type": "NoSuchBehaviour"}]}]})",
         "no state behaviour of the type \"NoSuchBehaviour\""},
        {R"({"states": [{"name": "S", "behaviours": [{"type": "EntryLog", "trigger": 3}]}]})", "refused key \"trigger\""},
        {R"({"states": [{"name": "S", "behaviours": [{"trigger": "x"}]}]})", "\"type\""},
        {R"({"states": [{"name": "S", "behaviours": ["EntryLog"]}]})", "a behaviour is an object"},
    };
    for (const auto& c : cases) {
        try {
            Controller(Json::parse(c.description), "faulty");
            ADD_FAILURE() << "accepted " << c.description;
        } catch (const AnimatorControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("behaviours[0]"), std::string::npos) << e.what();
        }
    }
}

// A faulty description and the piece of the error text that must point to its fault. The name
// becomes the test's name, so it has to consist of characters that are valid there.
struct BadGraph {
    const char* name;
    const char* description;
    const char* message;
};

class AnimatorDescriptions : public ::testing::TestWithParam<BadGraph> {};

// The error must carry both the fault and the controller's name in quotes, so that a message in
// the log leads to the right description. An exception of another type is not caught here and
// fails the test.
TEST_P(AnimatorDescriptions, RefuseFaultyGraphsNamingTheFault) {
    const BadGraph& c = GetParam();
    try {
        Controller(Json::parse(c.description), "faulty");
        FAIL() << "accepted";
    } catch (const AnimatorControllerError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'faulty'"), std::string::npos) << e.what();
    }
}

// Where a description breaks two rules, the expected text fixes which one is reported:
// ExitTimeWithoutFlag also has no condition, but the message is about the flag. The key "lenght"
// is misspelt on purpose, to show that a typing error is refused and not ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorDescriptions,
    ::testing::Values(
        BadGraph{"NoStates", R"({})", "it has no states"},
        BadGraph{"UnknownKey", R"({"states": [{"name": "S", "lenght": 1}]})", "unknown key \"lenght\""},
        BadGraph{"TwoStatesOneName", R"({"states": [{"name": "S"}, {"name": "S"}]})", "two states are named \"S\""},
        BadGraph{"MissingDestination",
                 R"({"states": [{"name": "S", "transitions": [{"to": "T", "hasExitTime": true}]}]})",
                 "the destination \"T\" does not exist"},
        BadGraph{"NeitherExitNorCondition", R"({"states": [{"name": "S", "transitions": [{"to": "S"}]}]})",
                 "needs an exit time or a condition"},
        BadGraph{"ExitTimeWithoutFlag",
                 R"({"states": [{"name": "S", "transitions": [{"to": "S", "exitTime": 0.5}]}]})",
                 "\"hasExitTime\" is not true"},
        BadGraph{"UnknownParameter",
                 R"({"states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "p"}]}]}]})",
                 "the parameter \"p\" does not exist"},
        BadGraph{"ModeDoesNotSuit",
                 R"({"parameters": [{"name": "p", "type": "Trigger"}],
                     "states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "p", "mode": "Greater"}]}]}]})",
                 "the mode Greater does not suit the Trigger parameter \"p\""},
        BadGraph{"EventOutsideClip",
                 R"({"states": [{"name": "S", "length": 1, "events": [{"time": 1.5, "function": "F"}]}]})",
                 "lies outside the clip"},
        BadGraph{"ClipWithoutLength", R"({"states": [{"name": "S", "clip": "C"}]})", "a clip needs a \"length\""},
        BadGraph{"ZeroLength", R"({"states": [{"name": "S", "length": 0}]})", "the clip's length must be above 0"},
        BadGraph{"NegativeSpeed", R"({"states": [{"name": "S", "speed": -1}]})", "the speed must not be negative"},
        BadGraph{"UnknownDefault", R"({"defaultState": "T", "states": [{"name": "S"}]})",
                 "the default state \"T\" does not exist"},
        BadGraph{"WrongKind", R"({"states": [{"name": "S", "loop": "yes"}]})", "\"loop\" must be true or false"},
        BadGraph{"TwoEventArguments",
                 R"({"states": [{"name": "S", "events": [{"time": 0, "function": "F", "int": 1, "string": "a"}]}]})",
                 "at most one argument"},
        BadGraph{"AnyStateWithExitTime",
                 R"({"states": [{"name": "S"}], "anyStateTransitions": [{"to": "S", "hasExitTime": true}]})",
                 "unknown key \"hasExitTime\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorControllerFiles, AreReadOnceByPathAfterTheOnesRegisteredInCode) {
    zintar::testing::TempDir content{"zintar-content"};
    Application::SetContentPath(content.path());
    // A path such as "Animators/Door" stands for resources/Animators/Door.controller.json under
    // the content folder.
    const auto folder = content.path() / "resources" / "Animators";
    std::filesystem::create_directories(folder);
    WriteFile(folder / "Door.controller.json", PopupGraph().dump());
    WriteFile(folder / "Broken.controller.json", "{ not json");
    WriteFile(folder / "Faulty.controller.json", R"({"states": []})");
    WriteFile(folder / "Coded.controller.json", PopupGraph().dump());
    LogCapture log;

    auto door = AnimatorControllers::Load("Animators/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name(), "Animators/Door");
    EXPECT_EQ(door->states()[static_cast<std::size_t>(door->defaultStateIndex())].name, "Closed");
    // With the file gone, a second Load can succeed only from memory, and it must return the very
    // same controller. A path that has no file gives null and logs nothing.
    std::filesystem::remove(folder / "Door.controller.json");
    EXPECT_EQ(AnimatorControllers::Load("Animators/Door"), door);
    EXPECT_EQ(AnimatorControllers::Load("Animators/Missing"), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    // The file of the same path holds the popup graph, so getting this one-state controller back
    // shows that registration in code takes precedence.
    auto coded = Controller(Json::parse(R"({"states": [{"name": "Only"}]})"), "coded");
    AnimatorControllers::Add("Animators/Coded", coded);
    EXPECT_EQ(AnimatorControllers::Load("Animators/Coded"), coded);
    EXPECT_THROW(AnimatorControllers::Add("/abs", coded), std::invalid_argument);
    EXPECT_THROW(AnimatorControllers::Add("Animators/None", nullptr), std::invalid_argument);

    // Unlike a missing file, one that exists but cannot be used is logged as an error. The caller
    // gets null in both cases and no exception, although FromJson itself throws. Paths that climb
    // out with ".." are refused too.
    EXPECT_EQ(AnimatorControllers::Load("Animators/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "is not JSON"));
    EXPECT_EQ(AnimatorControllers::Load("Animators/Faulty"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "'Animators/Faulty': it has no states"));
    EXPECT_EQ(AnimatorControllers::Load("../Animators/Door"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "refused the path '../Animators/Door'"));
}

// The shipped popup graphs: what the modal views and inner panels expect.
TEST(ShippedAnimators, ModalViewOpensAndClosesWithEventsAtTheEndOfItsClips) {
    auto controller = AnimatorControllers::Load("Animators/ModalView");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(AnimatorControllers::Load("Animators/ModalView"), controller);
    auto a = Make(controller, false);
    a.animator->SetTrigger("open");
    Frames(1, 0.125f);
    EXPECT_EQ(Current(*a.animator), "Opening");
    // The length is read from the state and not written down here, so the shipped clips may be
    // retimed. Opening is already 0.125 s in, so a step of its full length is sure to pass the
    // end.
    const float openLength = a.animator->GetCurrentAnimatorStateInfo(0).length;
    a.animator->Update(openLength);
    EXPECT_EQ(*a.receiver->calls, std::vector<std::string>{"OnOpenAnimationComplete"});
    EXPECT_EQ(Current(*a.animator), "Open");

    a.animator->SetTrigger("close");
    Frames(1, 0.125f);
    EXPECT_EQ(Current(*a.animator), "Closing");
    a.animator->Update(a.animator->GetCurrentAnimatorStateInfo(0).length);
    EXPECT_EQ(a.receiver->calls->back(), "OnCloseAnimationComplete");
    EXPECT_EQ(Current(*a.animator), "Closed");
}

TEST(ShippedAnimators, InnerPanelFollowsOpenPanelAndClosePanel) {
    auto a = Make(AnimatorControllers::Load("Animators/InnerPanel"), false);
    // Make accepts a null controller, so a failed load shows up here and not as a wrong state name
    // further down.
    ASSERT_NE(a.animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(Current(*a.animator), "Hidden");
    a.animator->SetTrigger("openPanel");
    Frames(1, 0.125f);
    EXPECT_EQ(Current(*a.animator), "PanelOpening");
    // Five frames of 0.125 s make 0.625 s in all, so the opening clip must last longer than the
    // first frame and end within that time. Closing has to fit into the same span.
    Frames(4, 0.125f);
    EXPECT_EQ(Current(*a.animator), "PanelOpen");
    a.animator->SetTrigger("closePanel");
    Frames(5, 0.125f);
    EXPECT_EQ(Current(*a.animator), "Hidden");
}

}  // namespace
