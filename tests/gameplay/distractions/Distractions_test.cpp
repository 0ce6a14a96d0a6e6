// The dog and the summoned friend on stepped frames: runs, arrivals raised
// once, the dog's timed states and its distraction music, a power-up that
// ends during the run-in, the friend's slide, dance spot and run-off, a dance
// that ends before the friend arrives, and the friend's look by the hero chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/gameplay/GameDefinitions.h"
#include "gameplay/distractions/Distractions.h"
#include "gameplay/distractions/PowerupComponentTypes.h"
#include "gameplay/powerups/Powerup.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar::testing {
namespace {

// Runs the dog and the friend on fixed frames of 1/60 s and checks where they stand, which
// animation plays, which clips were started and how often they announced their arrival. The
// fixture owns the signals and hands the same objects to the actors, so a test dispatches a start
// or end and then steps time. Run speeds are chosen so that each run-in takes one second, and the
// checks sit shortly before and after that moment. One test uses the shipped friend template
// instead of the small graph built here.
constexpr float dt = 1.0f / 60;

// Each trigger leads to the state of its own name from anywhere.
std::shared_ptr<const engine::AnimatorController> Graph(std::vector<std::string> triggers) {
    nlohmann::json parameters = nlohmann::json::array(), any = nlohmann::json::array(), states = nlohmann::json::array();
    // The dog writes this float to pick a distraction, so the graph has to declare it; the
    // friend's graph carries it unused by the checks.
    parameters.push_back({{"name", "distractSelector"}, {"type", "Float"}});
    states.push_back({{"name", "Start"}, {"loop", true}});
    for (const auto& t : triggers) {
        parameters.push_back({{"name", t}, {"type", "Trigger"}});
        // The extra braces make conditions a list holding one object, so the trigger alone is
        // enough to enter its state.
        any.push_back({{"to", t}, {"conditions", {{{"parameter", t}}}}});
        states.push_back({{"name", t}, {"loop", true}});
    }
    return engine::AnimatorController::FromJson(
        "graph", {{"parameters", parameters}, {"anyStateTransitions", any}, {"states", states}});
}

class Distractions : public ::testing::Test {
protected:
    void SetUp() override {
        SoundManager::ResetForTests();
        // Plays counts over the whole log, so the log has to start empty for each test.
        engine::AudioPlayLog::Clear();
        engine::Random::InitState(3);
        engine::AudioResources::AddMixer("ZRMasterMixer", engine::AudioMixer::Create(
                                                              "ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        // The clips and the mixer are put in place before the sound manager's Init runs.
        for (const char* clip : {"powerup-pibbo-distract", "dusko-appear", "dusko-leave", "music-powerup-dusko",
                                 "game-music"})
            engine::AudioResources::AddClip(std::string("Sounds/") + clip, std::make_shared<engine::AudioClip>(clip, 30.0f));
        sounds = std::make_shared<SoundManager>();
        sounds->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        sounds->Init();
        auto* powerObject = engine::SceneObject::Create("pibboPower");
        dogPower = powerObject->AddComponent<Powerup>();
        dogPower->powerType = PowerupConfigData::Type::PIBBO;
        auto* ghostObject = engine::SceneObject::Create("ghostPower");
        ghostPower = ghostObject->AddComponent<Powerup>();
        ghostPower->powerType = PowerupConfigData::Type::INVISIBILITY;
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        SoundManager::ResetForTests();
        // The chosen hero is global state, and a test that sets it would otherwise pass its choice
        // on to the next one.
        GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::NONE;
    }

    // Builds the dog in code with its start at x -13. Its signals and sound manager are assigned
    // before OnRegister, and a frame then runs so that it is ready when this returns.
    void MakeDog() {
        auto* object = engine::SceneObject::Create("Pibbo");
        object->transform().SetPosition({-13, 0, 0});
        object->AddComponent<engine::Animator>(Graph({"run", "distract", "nodistract", "sit"}));
        dog = object->AddComponent<Pibbo>();
        dog->requiresContext = false;
        dog->autoRegisterWithContext = false;
        dog->runSpeed = 6;  // 6 units from the start to the teacher: 1 s
        dog->powerUpStarted = powerUpStarted;
        dog->powerUpFinished = powerUpFinished;
        dog->pibboArrived = pibboArrived;
        dog->soundManager = sounds;
        dog->OnRegister();
        // The counter shows a repeated arrival as well as a missing one, which a plain flag could
        // not.
        pibboArrived->AddListener([this] { ++arrivals; });
        Frame();
    }
    // Set selectedCheater before calling this, because the look is already settled when it
    // returns. The friend takes the look of the one who was not chosen: VOSSA gives the dusko
    // visuals and DUSKO the vossa visuals.
    void MakeFriend() {
        auto* object = engine::SceneObject::Create("DistractingFriend");
        auto* dusko = engine::SceneObject::Create("dusko", &object->transform());
        auto* vossa = engine::SceneObject::Create("vossa", &object->transform());
        const auto graph = Graph({"slide_start", "slide_stop", "run", "sit"});
        friendActor = object->AddComponent<DistractingFriend>();
        friendActor->duskoVisuals = engine::Ref<engine::SceneObject>(dusko);
        friendActor->vossaVisuals = engine::Ref<engine::SceneObject>(vossa);
        friendActor->duskoAnimator = engine::Ref<engine::Animator>(dusko->AddComponent<engine::Animator>(graph));
        friendActor->vossaAnimator = engine::Ref<engine::Animator>(vossa->AddComponent<engine::Animator>(graph));
        friendActor->requiresContext = false;
        friendActor->autoRegisterWithContext = false;
        friendActor->runSpeed = 7.9f;  // from (10, 11.7) to the dance spot (2.1, 11.7): 1 s
        friendActor->duskoRunStarted = duskoRunStarted;
        friendActor->duskoDanceStarted = duskoDanceStarted;
        friendActor->duskoDanceEnded = duskoDanceEnded;
        friendActor->soundManager = sounds;
        friendActor->OnRegister();
        duskoDanceStarted->AddListener([this] { ++danceStarts; });
        Frame();
    }
    static void Frame() { engine::Engine::Instance().Tick(dt); }
    static void Seconds(float s) {
        // Rounding to the nearest frame matters because the float division can land just under a
        // whole number: 0.55 s has to be 33 frames, not 32.
        for (int i = 0; i < static_cast<int>(std::lround(s / dt)); ++i) Frame();
    }
    static bool In(engine::Animator& animator, const char* state) {
        return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    static int Plays(const std::string& clip) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& c : engine::AudioPlayLog::PlayedClips()) n += c == clip;
        return n;
    }

    std::shared_ptr<SoundManager> sounds;
    Powerup* dogPower = nullptr;
    Powerup* ghostPower = nullptr;
    Pibbo* dog = nullptr;
    DistractingFriend* friendActor = nullptr;
    int arrivals = 0, danceStarts = 0;
    // The actors share these signals with the fixture, so dispatching on a member here reaches the
    // actor under test.
    std::shared_ptr<PowerUpStarted> powerUpStarted = std::make_shared<PowerUpStarted>();
    std::shared_ptr<PowerUpFinished> powerUpFinished = std::make_shared<PowerUpFinished>();
    std::shared_ptr<PibboArrived> pibboArrived = std::make_shared<PibboArrived>();
    std::shared_ptr<DuskoRunStarted> duskoRunStarted = std::make_shared<DuskoRunStarted>();
    std::shared_ptr<DuskoDanceStarted> duskoDanceStarted = std::make_shared<DuskoDanceStarted>();
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded = std::make_shared<DuskoDanceEnded>();
};

// Walks through one full visit: INTRO, UNPACK, IDLE, PACK, OUTRO and back to NONE. The ghost
// power-up is sent before the start and again before the end to show that other kinds are ignored
// both times.
TEST_F(Distractions, TheDogRunsInDistractsUntilItsPowerUpEndsThenPacksAndRunsOut) {
    MakeDog();
    auto& body = *dog->animator;
    powerUpStarted->Dispatch(ghostPower->handle());  // another kind: no dog
    EXPECT_EQ(dog->state(), Pibbo::State::NONE);
    powerUpStarted->Dispatch(dogPower->handle());
    EXPECT_EQ(dog->state(), Pibbo::State::INTRO);
    EXPECT_EQ(dog->transform().position(), dog->startPosition);
    Seconds(0.5f);
    EXPECT_TRUE(In(body, "run"));
    EXPECT_EQ(arrivals, 0);
    // 1.05 s have now passed against a run of 1 s, so the dog has just arrived and is still
    // unpacking.
    Seconds(0.55f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(dog->transform().position(), dog->watcherPosition);  // exactly on its spot
    EXPECT_EQ(dog->state(), Pibbo::State::UNPACK);
    EXPECT_EQ(Plays("powerup-pibbo-distract"), 1);
    Seconds(0.6f);
    EXPECT_EQ(dog->state(), Pibbo::State::IDLE);
    EXPECT_TRUE(In(body, "distract"));
    // A long stay must not raise the arrival again, and it gives the dog time to pick new
    // distractions.
    Seconds(10);
    EXPECT_EQ(arrivals, 1);
    const float selector = body.GetFloat("distractSelector");
    EXPECT_GE(selector, 0);
    EXPECT_LE(selector, 2);
    // Equal to its own floor means a whole number, so with the bounds above the selector is 0, 1
    // or 2.
    EXPECT_EQ(selector, std::floor(selector));

    powerUpFinished->Dispatch(ghostPower->handle());
    EXPECT_EQ(dog->state(), Pibbo::State::IDLE);
    powerUpFinished->Dispatch(dogPower->handle());
    EXPECT_EQ(dog->state(), Pibbo::State::PACK);
    // The dog's state changes with the dispatch, but the animation is checked after a tick in
    // which the animator can take the trigger.
    Frame();
    EXPECT_TRUE(In(body, "nodistract"));
    Seconds(0.55f);
    EXPECT_EQ(dog->state(), Pibbo::State::OUTRO);
    // 14 units at speed 6 take 2.33 s, and the extra 0.1 s covers the rounding to frames.
    Seconds(14.0f / 6 + 0.1f);  // 14 units to the end
    EXPECT_EQ(dog->state(), Pibbo::State::NONE);
    EXPECT_EQ(dog->transform().position(), dog->endPosition);
    Frame();
    EXPECT_TRUE(In(body, "sit"));
}

// Ends the power-up halfway through the run-in, after about 3 of the 6 units. The dog must pack on
// the spot, start its run-out from the teacher's side and leave arrivals at 0 until a second
// power-up brings it all the way.
TEST_F(Distractions, ADogPowerUpEndingDuringTheRunInPacksWhereTheDogIsAndNeverArrives) {
    MakeDog();
    powerUpStarted->Dispatch(dogPower->handle());
    Seconds(0.5f);
    const auto there = dog->transform().position();
    powerUpFinished->Dispatch(dogPower->handle());
    Seconds(0.3f);
    EXPECT_EQ(dog->state(), Pibbo::State::PACK);
    // Still where it was interrupted: packing does not move the dog, and the jump comes only when
    // the run-out begins.
    EXPECT_EQ(dog->transform().position(), there);
    Seconds(0.3f);
    EXPECT_EQ(dog->state(), Pibbo::State::OUTRO);
    // The run-out has lasted about 0.05 s, which at speed 6 is 0.3 units towards smaller x. One
    // frame covers 0.1 units, so the tolerance allows for a frame either way.
    EXPECT_NEAR(dog->transform().position().x, dog->watcherPosition.x - 6 * 0.05f, 0.11f);  // jumped to its spot
    // A new dog power-up during the run-out starts again from the start.
    powerUpStarted->Dispatch(dogPower->handle());
    EXPECT_EQ(dog->transform().position(), dog->startPosition);
    Seconds(1.1f);
    // The one arrival belongs to the second run; had the interrupted run raised one too, this
    // would be 2.
    EXPECT_EQ(arrivals, 1);
}

TEST_F(Distractions, TheFriendSlidesToItsDanceSpotThenRunsOffWithTheGameMusic) {
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::VOSSA;
    MakeFriend();
    EXPECT_EQ(friendActor->animator.Get(), friendActor->duskoAnimator.Get());
    duskoRunStarted->Dispatch();
    // The negative x scale mirrors the friend for the run-in, and the run-off sets it back to 1.
    EXPECT_EQ(friendActor->transform().localScale(), (engine::Vector3{-1, 1, 1}));
    EXPECT_EQ(Plays("dusko-appear"), 1);
    EXPECT_EQ(Plays("music-powerup-dusko"), 1);
    Seconds(0.9f);
    // The slide covers 7.9 units at speed 7.9, so at 0.9 s it has not arrived and at 1.1 s it has.
    EXPECT_EQ(danceStarts, 0);
    Seconds(0.2f);
    EXPECT_EQ(danceStarts, 1);
    EXPECT_EQ(friendActor->transform().position(), (engine::Vector3{2.1f, 11.7f, 90}));
    EXPECT_EQ(friendActor->direction, 0);
    Frame();
    EXPECT_TRUE(In(*friendActor->animator, "slide_stop"));
    // Standing on the spot for 3 s must not start the dance a second time.
    Seconds(3);
    EXPECT_EQ(danceStarts, 1);

    duskoDanceEnded->Dispatch();
    EXPECT_EQ(friendActor->direction, -1);
    EXPECT_EQ(friendActor->transform().localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(Plays("dusko-leave"), 1);
    EXPECT_EQ(Plays("game-music"), 1);
    // 3 s at this speed is enough for 23.7 units; the friend has to stop exactly at its end
    // position and not run past it.
    Seconds(3);
    EXPECT_EQ(friendActor->transform().position(), friendActor->endPosition);
    EXPECT_EQ(friendActor->direction, 0);
    EXPECT_TRUE(In(*friendActor->animator, "sit"));
}

// After 0.5 s the friend is near x 6, about halfway. The end of the dance puts it on the spot at x
// 2.1 before it runs off, without announcing a dance that never began.
TEST_F(Distractions, ADanceEndingBeforeTheFriendArrivesSnapsItToTheSpotAndRunsOff) {
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::DUSKO;
    MakeFriend();
    EXPECT_EQ(friendActor->animator.Get(), friendActor->vossaAnimator.Get());
    EXPECT_TRUE(friendActor->vossaVisuals->activeSelf());
    EXPECT_FALSE(friendActor->duskoVisuals->activeSelf());
    duskoRunStarted->Dispatch();
    Seconds(0.5f);
    duskoDanceEnded->Dispatch();
    EXPECT_EQ(friendActor->transform().position(), (engine::Vector3{2.1f, 11.7f, 90}));
    Seconds(3);
    // Passing through the dance spot by the snap does not count as arriving.
    EXPECT_EQ(danceStarts, 0);
    EXPECT_EQ(friendActor->transform().position(), friendActor->endPosition);
}

// Loads the real template, so the visuals, animators and graph come from its data and not from
// MakeFriend. The states therefore have the names of the shipped graph, such as Slide and
// DanceIntro, and the way from intro to dance is under test as well.
TEST_F(Distractions, TheShippedFriendFindsItsVisualsAndDancesThroughItsIntroIntoTheDance) {
    engine::MediaComponentTypes::Register();  // "Animator"
    // The component types have to be registered before the template is loaded, since its
    // components are created by type name.
    PowerupComponentTypes::Register();
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::VOSSA;
    engine::SceneObject* original = engine::ResourceFiles::LoadTemplate("Prefabs/DistractingFriend");
    ASSERT_NE(original, nullptr);
    // Placed at x 10, the start that MakeFriend relies on, so the same run speed again gives a
    // slide of 1 s.
    auto* object = engine::Instantiate(*original, engine::Vector3{10, 11.7f, 90}, engine::Quaternion::identity());
    friendActor = object->GetComponent<DistractingFriend>();
    ASSERT_NE(friendActor, nullptr);
    friendActor->requiresContext = false;
    friendActor->autoRegisterWithContext = false;
    friendActor->runSpeed = 7.9f;
    friendActor->duskoRunStarted = duskoRunStarted;
    friendActor->duskoDanceStarted = duskoDanceStarted;
    friendActor->duskoDanceEnded = duskoDanceEnded;
    friendActor->soundManager = sounds;
    friendActor->OnRegister();
    duskoDanceStarted->AddListener([this] { ++danceStarts; });
    Frame();
    // The test assigned no visuals, so finding them here shows that the friend got them from its
    // own template.
    ASSERT_TRUE(friendActor->duskoVisuals && friendActor->vossaVisuals);
    EXPECT_EQ(friendActor->duskoVisuals->name(), "Dusko");
    EXPECT_TRUE(friendActor->duskoVisuals->activeSelf());
    EXPECT_FALSE(friendActor->vossaVisuals->activeSelf());
    ASSERT_TRUE(friendActor->animator);
    EXPECT_EQ(friendActor->animator.Get(), friendActor->duskoAnimator.Get());

    duskoRunStarted->Dispatch();
    Seconds(0.5f);
    EXPECT_TRUE(In(*friendActor->animator, "Slide"));
    // 1.2 s have passed, 0.2 s beyond the arrival, which is early enough to catch the intro before
    // it gives way to the dance.
    Seconds(0.7f);  // arrived: slide_stop
    EXPECT_EQ(danceStarts, 1);
    EXPECT_TRUE(In(*friendActor->animator, "DanceIntro"));
    Seconds(1);  // the intro's behaviour named the dance it passes into
    EXPECT_TRUE(In(*friendActor->animator, "Dance"));
    duskoDanceEnded->Dispatch();
    Frame();
    EXPECT_TRUE(In(*friendActor->animator, "Run"));
}

// Only z is replaced, from 40 to -50; x and y keep the values the object was given.
TEST_F(Distractions, TheTutorialPositionerKeepsItsObjectInFront) {
    auto* object = engine::SceneObject::Create("tutorialFriend");
    object->transform().SetPosition({1, 2, 40});
    object->AddComponent<DuskoTutorialZPositioner>();
    Frame();
    EXPECT_EQ(object->transform().position(), (engine::Vector3{1, 2, -50}));
}

}  // namespace
}  // namespace Zintar::testing
