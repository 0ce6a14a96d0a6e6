/*
 * Builds the level's services for real and its actors from code, so that hero, patrons and seats
 * can be run frame by frame. SetUp clears shared state and defines the layers, Start creates the
 * context with its models and signals, and the Make helpers add objects to the scene. StartLevel
 * then ticks one frame, in which the actors join the context, and dispatches the opening signals.
 * A test calls them in that order, writing its parameters before Start, and uses Room before
 * Touch, which needs the camera.
 */
#pragma once
// A small level room for the actors: a real game database for the general
// parameters (only those a test writes) and the inventory, one context holding the level's signals, the
// sound manager over recorded clips, a fake level controller, the three touch
// and obstacle layers, a navigation map 18 x 16 around the origin, seats
// built like the sample templates (a 2 x 2 touch area, stand spots 1.5 to the
// sides, a stand-up spot 1.2 below), patrons with their figure graph and the
// hero with its graph and a navigation agent. Frames are 1/60 s. The
// achievement manager tracks "Hacker" and "You_shall_not_pass" (targets of 5).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "FakeLevelHost.h"
#include "contracts/economy/ItemSignals.h"
#include "data/gamestate/GameStateModel.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/feeding/FeedBar.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/room/Seat.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Logger.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tags.h"
#include "platform/ioc/Context.h"
#include "presentation/sound/SoundManager.h"
#include "contracts/social/NullSocialProvider.h"
#include "social/achievements/AchievementManager.h"

namespace Zintar::testing {

// Counts a signal's dispatches and keeps the last arguments.
template <class S, class... A>
struct Heard {
    // The listener holds a pointer to this object, so the object has to stay in place and alive
    // while the signal can still be dispatched. The argument types cannot be deduced from the
    // signal and are named by the test.
    explicit Heard(const std::shared_ptr<S>& signal) {
        signal->AddListener([this](A... args) {
            ++count;
            // Stores copies of the arguments, so they can still be read after the dispatch has
            // returned.
            last = std::make_tuple(args...);
        });
    }
    int count = 0;
    // Holds default values until the first dispatch, so check count before trusting it.
    std::tuple<A...> last;
};

class ActorWorld : public ::zintar::testing::ModelTest {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        ModelTest::SetUp();
        // Only the parameters a test writes.
        Sql(Local(), "DELETE FROM general_parameter_config");
        // These classes keep state outside the fixture, so they are reset here as well as in
        // TearDown. A test then starts clean even when other tests have used them before.
        Patron::ResetForTests();
        SoundManager::ResetForTests();
        engine::AudioResources::AddMixer("ZRMasterMixer", engine::AudioMixer::Create(
                                                              "ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        for (const char* clip : {"mogwin-walking-loop", "mogwin-begging-loop", "patron-block-deny", "patron-anger-start",
                                 "patron-leave-stopped", "wizard-poof"})
            engine::AudioResources::AddClip(std::string("Sounds/") + clip, std::make_shared<engine::AudioClip>(clip, 1.0f));
        // The layers must have names before MakeSeat runs, since Layer looks them up by name.
        engine::LayerMask::SetLayerName(8, "TouchAreas");
        engine::LayerMask::SetLayerName(9, "TouchBlockers");
        engine::LayerMask::SetLayerName(10, "Obstacles");
        engine::Tags::Define("TouchBlocker");
        engine::Tags::Define("MainCamera");
        // Together with the camera size of 9 set in Room, this 16:9 screen shows 32 x 18 units,
        // which covers the whole 18 x 16 map.
        engine::Screen::SetResolution(1600, 900);
    }
    void TearDown() override {
        // Scene objects go first, while the context they joined still exists. The context follows,
        // then the static state, and the base fixture with its database comes last.
        engine::Engine::ResetForTests();
        context.reset();
        ioc::Context::ResetForTests();
        SoundManager::ResetForTests();
        Patron::ResetForTests();
        ModelTest::TearDown();
    }

    // General parameters as rows of the real table.
    void Parameter(const std::string& id, const std::string& type, const std::string& value) {
        // A plain insert is enough because SetUp has emptied the table. Write each id once per
        // test.
        Sql(Local(), "INSERT INTO general_parameter_config VALUES ('" + id + "', '" +
                         nlohmann::json{{"id", id}, {"type", type}, {"value", value}, {"description", ""}}.dump() + "')");
    }

    // The context and its bindings; the models read the rows written so far.
    void Start() {
        context = std::make_unique<ioc::Context>();
        // Kept as a reference, so the bindings below go into the context's own binder.
        auto& in = context->injectionBinder();
        in.Bind<StartSignal>().ToSingleton();
        in.Bind<StartSceneSignal>().ToSingleton();
        in.Bind<GameStateModel>().ToValue(std::make_shared<GameStateModel>());
        in.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        // Each model is initialised before it is bound or handed on. The order follows the
        // constructors: items need the purchase configuration, and the inventory needs the items.
        parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        in.Bind<GeneralParameterConfigModel>().ToValue(parameters);
        auto iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
        inventory->Init();
        in.Bind<InventoryStateModel>().ToValue(inventory);
        sounds = std::make_shared<SoundManager>();
        sounds->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        sounds->Init();
        in.Bind<SoundManager>().ToValue(sounds);
        // Written before the achievement configuration is initialised below. SetUp does not clear
        // this table, so a row with the same key is replaced instead of being added twice.
        for (const char* key : {"Hacker", "You_shall_not_pass"})
            Sql(Local(), std::string("INSERT OR REPLACE INTO achievement_config VALUES ('") + key + "', '" +
                             nlohmann::json{{"id", key}, {"name", key}, {"achievementId", key}, {"progress", 5},
                                            {"store", "google"}}
                                 .dump() +
                             "')");
        achievementConfig = std::make_shared<AchievementsConfigModel>(db, configsSignal);
        achievementConfig->Init();
        achievementState = std::make_shared<AchievementStateModel>(db, statesSignal);
        achievementState->Init();
        // Created by hand and not by the binder, so its fields are filled in here and Init runs
        // only after the last of them is set. The null social provider takes the place of a real
        // store service.
        achievements = std::make_shared<AchievementManager>();
        achievements->configModel = achievementConfig;
        achievements->stateModel = achievementState;
        achievements->socialService = std::make_shared<NullSocialProvider>();
        achievements->matchEndSignal = std::make_shared<MatchEndSignal>();
        achievements->Init();
        in.Bind<AchievementManager>().ToValue(achievements);
        // Bound as singletons, so a component and a test that ask for the same signal type share
        // one object. A dispatch through Signal therefore reaches the actors, and Heard can listen
        // to what they send.
        Bind<GameplayStarted, FeedingStarted, FeedingEnded, FeedingUpdate, LevelInitialized, LevelWon, LevelFailed,
             LevelEndAnimationsStarted, ReviveStart, ReviveSuccess, ReviveFailed, EndScreenAnimationInFinished,
             PowerUpStarted, PowerUpFinished, PowerUpBlink, TutorialStepStarted, TutorialStepFinished, IncreaseScore,
             IncreaseBonusScore, PatronSwitchMood, PatronAngered, AlertWatcher, PatronBlockingStarted,
             PatronBlockingEnded, PatronStartedBlinking, PatronLeft, SceneObjectReferencesValid, HeroLeftPatron, Caught,
             LevelTogglePause, SingleUseItemQuantuityChanged, TeleportationSucceeded>();
    }
    // Expands to one singleton binding per listed type, made from left to right.
    template <class... S>
    void Bind() {
        (context->injectionBinder().Bind<S>().ToSingleton(), ...);
    }
    // Needs Start to have run, because the context pointer is null before that.
    template <class S>
    std::shared_ptr<S> Signal() {
        return context->injectionBinder().GetInstance<S>();
    }

    static void Frame() { engine::Engine::Instance().Tick(dt); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Rounds to whole frames, so 0.5 s, the length of the hero's eating state, is 30 frames.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s / dt))); }
    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    // The room's navigation map (18 x 16) and a camera over it.
    engine::SceneObject* Room() {
        auto* nav = engine::SceneObject::Create("polyNav");
        // The box gives the map its extent, from -9 to 9 across and from -8 to 8 up, and is added
        // before the map component on the same object.
        nav->AddComponent<engine::BoxCollider2D>(engine::Vector2{18, 16});
        nav->AddComponent<engine::NavMap2D>();
        host.nav = nav;
        auto* camera = engine::SceneObject::Create("Main Camera");
        // Touch finds its camera through Camera::main, which goes by this tag.
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 9;
        return nav;
    }

    // A seat like the sample template at (x, y, z); the safe zone has its one
    // stand spot 1.2 above instead.
    Seat* MakeSeat(const std::string& name, float x, float y, bool safe = false, float z = 0) {
        // The caller keeps the returned seat, as nothing here adds it to the host.
        auto* object = engine::SceneObject::Create(name);
        object->transform().SetPosition({x, y, z});
        object->SetLayer(Layer("TouchAreas"));
        auto* area = object->AddComponent<engine::BoxCollider2D>(safe ? engine::Vector2{3, 2} : engine::Vector2{2, 2});
        // A trigger reports overlaps without acting as a solid obstacle.
        area->isTrigger = true;
        auto* seat = object->AddComponent<Seat>();
        // Positions are local to the seat. A normal seat at (4, 1) gets stand spots at (2.5, 1)
        // and (5.5, 1) and its stand-up spot at (4, -0.2). A safe one has both at (4, 2.2). The
        // side spots lie half a unit outside the 2 x 2 touch area, which reaches only 1 to each
        // side.
        auto child = [&](const char* childName, float cx, float cy) {
            auto* c = engine::SceneObject::Create(childName, &object->transform());
            c->transform().SetLocalPosition({cx, cy, 0});
            return engine::Ref<engine::SceneObject>(c);
        };
        seat->sittingSpot = child("sittingSpot", 0, 0);
        seat->standupSpot = child("standupSpot", 0, safe ? 1.2f : -1.2f);
        if (safe) {
            seat->hotSpots = {child("hotSpot", 0, 1.2f)};
        } else {
            seat->hotSpots = {child("hotSpotLeft", -1.5f, 0), child("hotSpotRight", 1.5f, 0)};
        }
        return seat;
    }

    // "Sitting" (default), "Blocking" by "block", back by "unblock"; "stand"; "reset".
    static std::shared_ptr<const engine::AnimatorController> PatronGraph() {
        // Builds a transition that can start from any state. Self transitions are off, so a second
        // "block" during Blocking does not start that state over.
        auto any = [](const char* to, const char* trigger) {
            return nlohmann::json{{"to", to}, {"conditions", {{{"parameter", trigger}}}}, {"canTransitionToSelf", false}};
        };
        return engine::AnimatorController::FromJson(
            "patron", {{"parameters", {{{"name", "block"}, {"type", "Trigger"}},
                                       {{"name", "unblock"}, {"type", "Trigger"}},
                                       {{"name", "stand"}, {"type", "Trigger"}},
                                       {{"name", "reset"}, {"type", "Trigger"}},
                                       {{"name", "Blend"}, {"type", "Float"}}}},
                       {"anyStateTransitions",
                        {any("Blocking", "block"), any("Sitting", "unblock"), any("Standing", "stand"), any("Sitting", "reset")}},
                       {"states", {{{"name", "Sitting"}, {"clip", "sit"}, {"length", 1}, {"loop", true}},
                                   {{"name", "Blocking"}, {"clip", "block"}, {"length", 1}, {"loop", true}},
                                   {{"name", "Standing"}, {"clip", "stand"}, {"length", 1}, {"loop", true}}}}});
    }

    // A patron of that configuration seated on the seat; it joins the context at its start.
    Patron* MakePatron(const PatronConfigData& config, Seat* seat, const std::string& name = "patron") {
        // Without a seat the patron stays at the origin and no link is made in either direction.
        auto* object = engine::SceneObject::Create(name);
        if (seat) object->transform().SetPosition(seat->transform().position());
        auto* visual = engine::SceneObject::Create("visual", &object->transform());
        // The animator sits two levels down, on the figure below the visual, so the patron's root
        // object has no animator of its own.
        auto* figure = engine::SceneObject::Create("figure", &visual->transform());
        figure->AddComponent<engine::Animator>(PatronGraph());
        auto* angry = engine::SceneObject::Create("angryFX", &object->transform());
        angry->SetActive(false);
        auto* patron = object->AddComponent<Patron>();
        // The configuration and references are set before any frame is ticked, so they are in
        // place when the patron starts.
        patron->config = config;
        patron->visual = engine::Ref<engine::SceneObject>(visual);
        patron->angryFX = engine::Ref<engine::SceneObject>(angry);
        if (seat) {
            // Seat and patron refer to each other, and both sides must be set together. A test
            // that moves a patron to another seat by hand has to update both, as well as the old
            // seat.
            patron->seat = engine::Ref<Seat>(seat);
            seat->patron = engine::Ref<engine::Component>(patron);
        }
        return patron;
    }

    // A calm patron that never blocks and never leaves, one meal a second.
    static PatronConfigData Calm() {
        PatronConfigData config;
        config.id = "p_calm";
        // A high limit and not a switch: after enough meals the patron would still turn annoyed,
        // but a short test does not get that far.
        config.numMealsCalmToAnnoyed = 99;
        config.numMealsTilBlock = 0;
        config.canLeave = false;
        return config;
    }

    // The hero's graph: Idle (sitting), Walking, Begging, Eating (0.5 s, on to
    // DecideAfterEating by exit time), DecideAfterEating, Standing, Won, Lost.
    static std::shared_ptr<const engine::AnimatorController> HeroGraph() {
        // Self transitions are off by default here too. Only "restart" turns them on, so a hero
        // who is already Idle enters Idle again from its beginning.
        auto any = [](const char* to, const char* trigger, bool self = false) {
            return nlohmann::json{{"to", to}, {"conditions", {{{"parameter", trigger}}}}, {"canTransitionToSelf", self}};
        };
        nlohmann::json parameters = nlohmann::json::array();
        // Trigger names are matched as text, spaces included, so each must be spelled as in the
        // transitions below. Both win triggers lead to Won, and both "lose" and "beam hit" lead to
        // Lost, so the state alone does not tell which one fired.
        for (const char* t : {"sit", "walk", "beg", "stand", "eat", "restart", "win small", "win mega", "lose", "beam hit"})
            parameters.push_back({{"name", t}, {"type", "Trigger"}});
        parameters.push_back({{"name", "x"}, {"type", "Float"}});
        parameters.push_back({{"name", "y"}, {"type", "Float"}});
        auto state = [](const char* name, float length, bool loop) {
            return nlohmann::json{{"name", name}, {"clip", name}, {"length", length}, {"loop", loop}};
        };
        auto eating = state("Eating", 0.5f, false);
        // Exit time is a share of the state's length, so 1 means the end of the clip, 0.5 s after
        // eating starts. The transition has no condition and needs no trigger.
        eating["transitions"] = {{{"to", "DecideAfterEating"}, {"hasExitTime", true}, {"exitTime", 1}}};
        return engine::AnimatorController::FromJson(
            "hero", {{"parameters", parameters},
                     {"anyStateTransitions",
                      {any("Idle", "sit"), any("Walking", "walk"), any("Begging", "beg"), any("Standing", "stand"),
                       any("Eating", "eat"), any("Idle", "restart", true), any("Won", "win small"), any("Won", "win mega"),
                       any("Lost", "lose"), any("Lost", "beam hit")}},
                     {"states", {state("Idle", 1, true), state("Walking", 1, true), state("Begging", 1, true), eating,
                                 state("DecideAfterEating", 1, true), state("Standing", 1, true), state("Won", 1, true),
                                 state("Lost", 1, true)}}});
    }

    // The hero on the start seat's object, with a navigation agent (speed 6,
    // stopping distance 0.1) and a circle collider of radius 0.4.
    Hero* MakeHero(Seat* startSeat) {
        auto* object = engine::SceneObject::Create("Hero");
        // With no start seat the hero stands at the origin, and startMarker is left unset below.
        if (startSeat) object->transform().SetPosition(startSeat->transform().position());
        auto* agent = object->AddComponent<engine::NavAgent2D>();
        // At full speed the hero covers 6 / 60 = 0.1 units per frame, which equals the stopping
        // distance set next. Raising the speed alone would make one step longer than that
        // distance.
        agent->speed = 6;
        agent->stoppingDistance = 0.1f;
        object->AddComponent<engine::CircleCollider2D>(0.4f);
        auto* visual = engine::SceneObject::Create("visual", &object->transform());
        auto* figure = engine::SceneObject::Create("figure", &visual->transform());
        auto* animator = figure->AddComponent<engine::Animator>(HeroGraph());
        auto* hero = object->AddComponent<Hero>();
        hero->visual = engine::Ref<engine::SceneObject>(visual);
        hero->heroAnimator = engine::Ref<engine::Animator>(animator);
        // Has the same 0.5 s length as the Eating state in HeroGraph. Change the two together, or
        // the clip and the graph will disagree about when a meal ends.
        hero->eatingAnimationClip = std::make_shared<engine::AnimationClip>("Eating", 0.5f);
        if (startSeat) hero->startMarker = engine::Ref<engine::SceneObject>(&startSeat->sceneObject());
        return hero;
    }

    // The level's first frames as the controller runs them: references valid,
    // the level initialised, play started.
    void StartLevel() {
        Frame();  // views join the context at their start
        // The signals are sent from this frame on because an actor that has not yet joined the
        // context would miss them. Start must have run, and the actors a test needs from the
        // beginning must already exist.
        Signal<SceneObjectReferencesValid>()->Dispatch();
        Signal<LevelInitialized>()->Dispatch(nullptr);
        Signal<GameplayStarted>()->Dispatch();
    }

    // A finger held on a world point; none: lifted.
    static void Touch(float x, float y) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Reverses the camera's orthographic projection. On the 1600 x 900 screen with half sizes
        // of 16 and 9, the world point (4, 1) becomes 20 / 32 * 1600 = 1000 and 10 / 18 * 900 =
        // 500 pixels.
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * camera->aspect();
        const auto at = camera->transform().position();
        const float sx = (x - at.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth();
        const float sy = (y - at.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight();
        engine::Touch touch;
        touch.position = {sx, sy};
        // The finger counts as already resting, so no began phase is sent. Calling Touch again
        // with another point moves this single finger, because the whole touch list is replaced.
        touch.phase = engine::TouchPhase::Stationary;
        engine::Input::SetTouches({touch});
        // Converts the pixel position back and compares it with the request, so a camera setup
        // that the formula does not fit fails here and not later as a puzzling miss. The touch has
        // already been set by then.
        const auto back = camera->ScreenToWorldPoint({sx, sy, 0});
        ASSERT_NEAR(back.x, x, 1e-3);
        ASSERT_NEAR(back.y, y, 1e-3);
    }
    static void Lift() { engine::Input::SetTouches({}); }

    static int Plays(const std::string& clip) {
        int n = 0;
        // Only play actions with exactly this clip name count, and other logged actions are passed
        // over. The count covers the whole log, so to test a single event compare the values
        // before and after it.
        for (const auto& record : engine::AudioPlayLog::Records())
            n += record.action == engine::AudioAction::Play && record.clip == clip;
        return n;
    }

    // MakeSeat and MakeHero do not register what they create here, and Room sets only nav. A test
    // that needs more from the host fills it in itself.
    FakeLevelHost host;
    // Null until Start, as are the shared pointers below. They let a test reach the same objects
    // that were bound in the context without asking the binder.
    std::unique_ptr<ioc::Context> context;
    std::shared_ptr<GeneralParameterConfigModel> parameters;
    std::shared_ptr<ItemConfigModel> items;
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<SoundManager> sounds;
    std::shared_ptr<AchievementsConfigModel> achievementConfig;
    std::shared_ptr<AchievementStateModel> achievementState;
    std::shared_ptr<AchievementManager> achievements;
};

}  // namespace Zintar::testing
