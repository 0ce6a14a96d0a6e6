// The smaller engine pieces the level relies on: delayed calls by name on
// game time, particle runs, animator state tags, and where each sits in the
// frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

// Ticks the whole engine n times. Game time moves by dt per tick at time scale 1, so at the
// default 0.1 a call due at 0.25 first comes due in the third frame (t = 0.3).
void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) Engine::Instance().Tick(dt);
}

using Journal = std::shared_ptr<std::vector<std::string>>;

// Read at the moment an entry is written, so the entry itself tells in which part of the frame the
// callback ran.
std::string Phase() { return ToString(Engine::Instance().phase()); }

// Lists "Destroy" and "Ping" for calls by name, as a pooled pickup does.
class Timed : public Component, public TriggerListener2D {
public:
    explicit Timed(Journal journal) : journal_(std::move(journal)) {}
    // Entries carry the frame and the phase, as in "Destroy@3@Routines". The method just writes to
    // the journal: the component lives on after being called.
    void Destroy() { journal_->push_back("Destroy@" + std::to_string(Engine::Instance().frame()) + "@" + Phase()); }
    void Ping() { journal_->push_back("Ping@" + std::to_string(Engine::Instance().frame())); }
    const MessageTable* Messages() const override {
        // Built once and shared by the instances. Being static it outlives the call, so handing
        // out its address is valid. A method must be listed here to be reached by name.
        static const MessageTable table = MessageTable().Add("Destroy", &Timed::Destroy).Add("Ping", &Timed::Ping);
        return &table;
    }
    void OnUpdate() override { journal_->push_back("update@" + Phase()); }
    void OnLateUpdate() override { journal_->push_back("late@" + Phase()); }
    void OnTriggerStay2D(Collider2D&) override { journal_->push_back("trigger@" + Phase()); }

private:
    // Shared by the test, several components and the coroutine, so their entries land in one list
    // in the order they happened.
    Journal journal_;
};

// Takes the journal by value so the coroutine holds its own reference for as long as it is
// suspended. It yields before it writes, so its first entry comes one resumption after it starts.
// The loop never ends by itself.
Routine NextFrames(Journal journal) {
    while (true) {
        co_yield nullptr;
        journal->push_back("routine@" + Phase());
    }
}

}  // namespace

TEST(DelayedCalls, ComeDueOnGameTimeInTheOrderOfTheirTimes) {
    auto journal = std::make_shared<std::vector<std::string>>();
    auto* timed = SceneObject::Create("pickup")->AddComponent<Timed>(journal);
    timed->Invoke("Destroy", 0.25f);  // due at 0.25: frame 3 (t = 0.3)
    timed->Invoke("Ping", 0.15f);     // frame 2
    EXPECT_TRUE(timed->IsInvoking());
    EXPECT_TRUE(timed->IsInvoking("Destroy"));
    EXPECT_FALSE(timed->IsInvoking("Other"));
    journal->clear();
    std::vector<std::string> calls;
    // One frame at a time, emptying the journal after each, so no entry is collected twice. The
    // filter drops the update and late entries that arrive every frame.
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        for (const auto& line : *journal)
            if (line.rfind("Destroy", 0) == 0 || line.rfind("Ping", 0) == 0) calls.push_back(line);
        journal->clear();
    }
    // Ping was asked for second but has the earlier time, so it runs first: the order is by due
    // time and not by request.
    EXPECT_EQ(calls, (std::vector<std::string>{"Ping@2", "Destroy@3@Routines"}));
    EXPECT_FALSE(timed->IsInvoking());

    // Time standing still holds a call back; disabling the component does not.
    timed->Invoke("Ping", 0.1f);
    // Five ticks of 0.1 would be far past the delay of 0.1, yet at scale 0 game time does not move
    // and the call stays pending.
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_TRUE(timed->IsInvoking("Ping"));
    Time::SetTimeScale(1);
    timed->SetEnabled(false);
    Frames(1);
    // The journal was last emptied before this Ping was asked for, so a count of 1 means it ran
    // once, and in the frame just ticked.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Ping@" + std::to_string(Engine::Instance().frame())), 1);
}

TEST(DelayedCalls, CancelledInactiveDestroyedAndUnknownCallsDoNotRun) {
    LogCapture log;
    auto journal = std::make_shared<std::vector<std::string>>();
    auto* a = SceneObject::Create("a")->AddComponent<Timed>(journal);
    auto* b = SceneObject::Create("b")->AddComponent<Timed>(journal);
    auto* c = SceneObject::Create("c")->AddComponent<Timed>(journal);
    a->Invoke("Ping", 0.1f);
    a->Invoke("Destroy", 0.1f);
    // Cancelling by name takes away that one call; the Destroy asked for by the same component
    // must still run.
    a->CancelInvoke("Ping");
    b->Invoke("Ping", 0.1f);
    b->Invoke("Destroy", 0.1f);
    // Without a name, every pending call of this component is cancelled.
    b->CancelInvoke();
    c->Invoke("Ping", 0.1f);
    c->sceneObject().SetActive(false);
    auto* d = SceneObject::Create("d")->AddComponent<Timed>(journal);
    d->Invoke("Ping", 0.1f);
    // Destroys the component while its call is pending. The pointer d is dangling from here on and
    // must not be used again.
    DestroyImmediate(d);
    auto* e = SceneObject::Create("e")->AddComponent<Timed>(journal);
    // A name missing from the message table does not throw; it costs one log entry, counted below.
    e->Invoke("Nowhere", 0.1f);
    journal->clear();
    Frames(2);
    std::vector<std::string> calls;
    for (const auto& line : *journal)
        if (line.find('@') != std::string::npos && line.rfind("update", 0) != 0 && line.rfind("late", 0) != 0)
            calls.push_back(line);
    // The one survivor is a's Destroy. A second entry would mean that a cancelled, inactive or
    // destroyed target was still called.
    EXPECT_EQ(calls, (std::vector<std::string>{"Destroy@1@Routines"}));
    EXPECT_EQ(log.Count("has no method 'Nowhere'"), 1u);
    EXPECT_FALSE(c->IsInvoking());  // dropped, not kept for later
    c->sceneObject().SetActive(true);
    Frames(2);
    // The journal has not been emptied since before the first frames, so this covers the time
    // while c was inactive as well as the two frames after it came back.
    EXPECT_TRUE(std::none_of(journal->begin(), journal->end(), [](const auto& l) { return l.rfind("Ping", 0) == 0; }));
}

TEST(EngineFrame, TriggersDelayedCallsAndAgentsSitInTheirPhases) {
    // Makes one tick of 0.1 hold one fixed step, so a single trigger entry is expected per frame.
    Time::SetFixedDeltaTime(0.1f);
    auto journal = std::make_shared<std::vector<std::string>>();
    auto* o = SceneObject::Create("o");
    auto* timed = o->AddComponent<Timed>(journal);
    auto* zone = o->AddComponent<BoxCollider2D>();
    // One trigger in the pair is enough for a contact; the other collider stays solid. Both
    // objects are left where they were created, so their shapes overlap.
    zone->isTrigger = true;
    SceneObject::Create("other")->AddComponent<CircleCollider2D>();
    Frames(1);  // started; the contact begins
    // A delay of zero still does not run inside Invoke. Had it done so, the entry would read
    // Ping@1 and be lost when the journal is emptied; it is expected as Ping@2.
    timed->Invoke("Ping", 0);
    timed->StartCoroutine(NextFrames(journal));
    journal->clear();
    Frames(1);
    // Comparing the whole list fixes the order within a frame: the fixed step, then updates, then
    // delayed calls ahead of resumed coroutines, then late updates.
    EXPECT_EQ(*journal, (std::vector<std::string>{"trigger@FixedUpdate", "update@Update", "Ping@2", "routine@Routines",
                                                  "late@LateUpdate"}));
}

TEST(ParticleRuns, PlayForTheirDurationAndStopOnceTheLastParticleIsGone) {
    auto* fx = SceneObject::Create("fx");
    auto* system = fx->AddComponent<ParticleSystem>();
    system->duration = 1;
    system->startLifetime = 0.5f;
    // Eight a second is one particle per tick of 0.125, and a lifetime of 0.5 is four such ticks.
    // These values are exact in binary, so the counts below do not drift by rounding.
    system->emission.rateOverTime = 8;
    // Sits below fx in the hierarchy to show that Play() without an argument starts the children
    // too.
    auto* child = SceneObject::Create("spark", &fx->transform())->AddComponent<ParticleSystem>();
    EXPECT_TRUE(system->isStopped());
    system->Play();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    Frames(4, 0.125f);  // half the run: one particle a frame, each living four frames
    EXPECT_EQ(system->particleCount(), 4);
    Frames(4, 0.125f);
    // Eight ticks make up the duration of 1, so emission has ended while the four particles of the
    // last half second are still alive. Playing and emitting are separate answers.
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying());  // particles still alive
    EXPECT_EQ(system->particleCount(), 4);
    Frames(4, 0.125f);
    EXPECT_TRUE(system->isStopped());
    // Passing false asks about this system alone, so the child cannot affect the answer.
    EXPECT_FALSE(system->IsAlive(false));

    system->loop = true;
    system->emission.enabled = false;
    system->Play(false);
    // Three seconds, three times the duration: a looping run does not end, even with emission
    // disabled and no particles.
    Frames(30);
    EXPECT_TRUE(system->isEmitting());
    EXPECT_EQ(system->particleCount(), 0);
    system->Emit(3);
    // Clearing removes the three particles at once, so the system is stopped without another tick.
    // After a run ends on its own it counts as playing until the last particle is gone.
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(system->particleCount(), 0);
    system->Emit(2);  // emitting by hand does not make it play
    EXPECT_TRUE(system->isStopped());
    EXPECT_TRUE(system->IsAlive());
}

TEST(RendererState, ACopyKeepsSpriteColourFacingAndOrder) {
    auto* o = SceneObject::Create("glitter");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::make_shared<Sprite>("star", nullptr);
    r->color = Color(1, 0, 0, 0.5f);
    r->flipX = true;
    r->sortingOrder = -150;
    // Disabled before the copy is made, so the copy has to take over the enabled flag along with
    // the drawing state.
    r->SetEnabled(false);
    // Looked up by the base type, which must find the derived renderer; the cast below then gives
    // access to the sprite fields.
    auto* copy = Instantiate(*o)->GetComponent<Renderer>();
    ASSERT_NE(copy, nullptr);
    auto* sprite = dynamic_cast<SpriteRenderer*>(copy);
    EXPECT_EQ(sprite->sprite->name(), "star");
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FALSE(sprite->flipY);
    EXPECT_EQ(sprite->sortingOrder, -150);
    EXPECT_FALSE(sprite->enabled());
    EXPECT_EQ(sprite->color, r->color);
}

TEST(AnimatorTags, TheCurrentStateCarriesItsTagThroughExitTimeTransitions) {
    // A round trip of four states. The two in between leave by exit time: at length 0.25, an
    // exitTime of 1 means 0.25 s. IdleToWatching has no tag, while WatchingToIdle shares the tag
    // of Idle.
    const auto controller = AnimatorController::FromJson("teacher", nlohmann::json::parse(R"({
        "parameters": [ { "name": "watch", "type": "Trigger" }, { "name": "stop watching", "type": "Trigger" } ],
        "states": [
          { "name": "Idle", "tag": "Idle", "transitions": [ { "to": "IdleToWatching", "conditions": [ { "parameter": "watch" } ] } ] },
          { "name": "IdleToWatching", "length": 0.25,
            "transitions": [ { "to": "Watching", "hasExitTime": true, "exitTime": 1 } ] },
          { "name": "Watching", "tag": "Watching",
            "transitions": [ { "to": "WatchingToIdle", "conditions": [ { "parameter": "stop watching" } ] } ] },
          { "name": "WatchingToIdle", "length": 0.25, "tag": "Idle",
            "transitions": [ { "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })"));
    auto* a = SceneObject::Create("teacher")->AddComponent<Animator>(controller);
    // Asks the animator again at each use, so a check sees the state after the latest frame and
    // not an earlier answer.
    auto state = [&] { return a->GetCurrentAnimatorStateInfo(0); };
    EXPECT_TRUE(state().IsTag("Idle"));
    EXPECT_FALSE(state().IsTag(""));
    a->SetTrigger("watch");
    Frames(1);
    EXPECT_TRUE(state().IsName("IdleToWatching"));
    EXPECT_FALSE(state().IsTag("Idle"));
    // A state that names no tag reports the same hash as an empty tag would.
    EXPECT_EQ(state().tagHash, Animator::StringToHash(""));
    Frames(2);  // 0.3 s: past the exit time
    EXPECT_TRUE(state().IsName("Watching"));
    EXPECT_TRUE(state().IsTag("Watching"));
    a->SetTrigger("stop watching");
    Frames(1);
    EXPECT_TRUE(state().IsName("WatchingToIdle"));
    // Code that asks by tag already sees Idle during the way back, before the state named Idle is
    // reached.
    EXPECT_TRUE(state().IsTag("Idle"));
    // A tag that is not a string is refused while the controller is loaded, not later when a state
    // is entered.
    EXPECT_THROW(AnimatorController::FromJson("bad", nlohmann::json::parse(R"({"states":[{"name":"A","tag":3}]})")),
                 AnimatorControllerError);
}
