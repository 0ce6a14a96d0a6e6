/*
 * Builds a small scene around one watcher and its beam so that a test can drive them frame by
 * frame. Build makes the objects, adds the components and ends in Wire, which hands both views the
 * fixture's signals, registers them, runs a first frame and announces the level. After that a test
 * dispatches signals, steps with Frame or Until, and reads the recorded states, the counters and
 * the host's hits. SetUp makes the host current before any of this and TearDown withdraws it,
 * since it dies with the fixture.
 */
#pragma once
// A classroom for the watcher's tests: the teacher (or the principal) with its
// toy, animator graphs as the templates give them, the beam with its two
// cones and bubble, the hero's circle collider, and a level controller
// stand-in (the beam's host) that records the capture tests it is asked for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/config/LevelConfigData.h"
#include "gameplay/config/WatcherBeamConfigData.h"
#include "gameplay/room/Room.h"
#include "gameplay/room/Seat.h"
#include "gameplay/watcher/Watcher.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "gameplay/watcher/WatcherBeamHost.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {

using State = WatcherBeam::State;

// The level controller as the beam sees it.
class Host final : public WatcherBeamHost {
public:
    // Handed out by address, so a test may still change the level after the beam has been built.
    LevelConfigData level;
    std::vector<Seat*> seats;
    Room* theRoom = nullptr;
    WatcherBeamConfigData principal;
    CaughtBy by = CaughtBy::NONE;
    engine::SceneObject* hero = nullptr;
    bool feedingAngry = false;
    // A patron must be entered here before the beam asks for its position: patronPosition uses
    // at(), which throws for an unknown one.
    std::map<const Patron*, engine::Vector2> patrons;
    std::map<const Powerup*, int> powerups;
    // One entry per reported hit, in order; true means the principal's beam.
    std::vector<bool> hits;
    // What the hero and controller make of a hit: a capture, once per play.
    std::function<void(bool)> onHit;

    const LevelConfigData* levelConfig() const override { return &level; }
    std::vector<Seat*> allSeats() const override { return seats; }
    Room* room() const override { return theRoom; }
    const WatcherBeamConfigData* principalBeamConfig() const override { return &principal; }
    CaughtBy coughtBy() const override { return by; }
    void SetCoughtBy(CaughtBy b) override { by = b; }
    engine::SceneObject* heroObject() const override { return hero; }
    // The hit is recorded before onHit runs, so a callback that looks at hits already finds the
    // new entry. With no callback set the hit is just recorded.
    void ReactToBeamHit(bool isPrincipalBeam) override {
        hits.push_back(isPrincipalBeam);
        if (onHit) onHit(isPrincipalBeam);
    }
    bool heroFeedingAtAngryPatron() const override { return feedingAngry; }
    engine::Vector2 patronPosition(const Patron& p) const override { return patrons.at(&p); }
    // A powerup that was never entered counts as type 0 instead of failing, unlike an unknown
    // patron.
    int powerTypeOf(const Powerup* p) const override {
        auto it = powerups.find(p);
        return it == powerups.end() ? 0 : it->second;
    }
};

// Tokens for the level's actors the beam only hands back to its host.
template <class T>
std::shared_ptr<T> Token() {
    // The pointer refers to an int, not to a T, so it serves as an identity and must never be
    // dereferenced. Sharing ownership with the holder keeps the address taken while the token
    // lives, so two live tokens never compare equal.
    auto holder = std::make_shared<int>(0);
    return std::shared_ptr<T>(holder, reinterpret_cast<T*>(holder.get()));
}

// Malformed JSON makes parse throw, so a slip in one of the graphs below ends the test at Build
// rather than giving a half-made animator.
inline std::shared_ptr<const engine::AnimatorController> Graph(const char* json) {
    return engine::AnimatorController::FromJson("graph", nlohmann::json::parse(json));
}

// From Idle, "watch" leads through IdleToWatching, which plays out its 0.25 s (15 frames at Dt)
// before Watching; "stop watching" leads back the same way. Win and Caught have no transitions of
// their own and are left through the any-state ones, such as "reset". No transition leads to
// Marks, which just gives this graph a clip named "Mark Disappearing" of 0.2 s, the length the
// bubble's state of that name has.
inline std::shared_ptr<const engine::AnimatorController> TeacherGraph() {
    return Graph(R"({
      "parameters": [ {"name":"warn","type":"Trigger"}, {"name":"watch","type":"Trigger"},
                      {"name":"stop watching","type":"Trigger"}, {"name":"reset","type":"Trigger"},
                      {"name":"distract","type":"Trigger"}, {"name":"end distraction","type":"Trigger"},
                      {"name":"dance start","type":"Trigger"}, {"name":"dance end","type":"Trigger"},
                      {"name":"win","type":"Trigger"}, {"name":"caught","type":"Trigger"} ],
      "anyStateTransitions": [
        {"to":"Idle","conditions":[{"parameter":"reset"}]},
        {"to":"Win","conditions":[{"parameter":"win"}]}, {"to":"Caught","conditions":[{"parameter":"caught"}]},
        {"to":"Distracted","conditions":[{"parameter":"distract"}]},
        {"to":"Dancing","conditions":[{"parameter":"dance start"}]} ],
      "states": [
        {"name":"Idle","tag":"Idle","transitions":[{"to":"IdleToWatching","conditions":[{"parameter":"watch"}]}]},
        {"name":"IdleToWatching","length":0.25,"transitions":[{"to":"Watching","hasExitTime":true,"exitTime":1}]},
        {"name":"Watching","loop":true,"transitions":[{"to":"WatchingToIdle","conditions":[{"parameter":"stop watching"}]}]},
        {"name":"WatchingToIdle","length":0.25,"transitions":[{"to":"Idle","hasExitTime":true,"exitTime":1}]},
        {"name":"Distracted","loop":true,"transitions":[{"to":"Idle","conditions":[{"parameter":"end distraction"}]}]},
        {"name":"Dancing","loop":true,"transitions":[{"to":"Idle","conditions":[{"parameter":"dance end"}]}]},
        {"name":"Win","loop":true}, {"name":"Caught","loop":true},
        {"name":"Marks","clip":"Mark Disappearing","length":0.2} ] })");
}

// Unlike the teacher, the principal starts out of sight and needs "warn" first: Hidden, Entering
// for 0.3 s (18 frames), then Tail Idle, the one state where "watch" is taken. "stop watching"
// leads back to Hidden through Leaving, again 0.3 s. There is no distraction here, and "reset"
// leads to Hidden rather than to an Idle state.
inline std::shared_ptr<const engine::AnimatorController> PrincipalGraph() {
    return Graph(R"({
      "defaultState": "Hidden",
      "parameters": [ {"name":"warn","type":"Trigger"}, {"name":"watch","type":"Trigger"},
                      {"name":"stop watching","type":"Trigger"}, {"name":"reset","type":"Trigger"},
                      {"name":"win","type":"Trigger"}, {"name":"caught","type":"Trigger"},
                      {"name":"dance start","type":"Trigger"}, {"name":"dance end","type":"Trigger"} ],
      "anyStateTransitions": [ {"to":"Hidden","conditions":[{"parameter":"reset"}]},
                               {"to":"Caught","conditions":[{"parameter":"caught"}]} ],
      "states": [
        {"name":"Hidden","loop":true,"transitions":[{"to":"Entering","conditions":[{"parameter":"warn"}]}]},
        {"name":"Entering","length":0.3,"transitions":[{"to":"Tail Idle","hasExitTime":true,"exitTime":1}]},
        {"name":"Tail Idle","loop":true,"transitions":[{"to":"Watching","conditions":[{"parameter":"watch"}]}]},
        {"name":"Watching","loop":true,"transitions":[{"to":"Leaving","conditions":[{"parameter":"stop watching"}]}]},
        {"name":"Leaving","length":0.3,"transitions":[{"to":"Hidden","hasExitTime":true,"exitTime":1}]},
        {"name":"Caught","loop":true} ] })");
}

// A "reset" is consumed in the state it leads to as well, so none is left
// over to cut the next mark short.
inline std::shared_ptr<const engine::AnimatorController> BubbleGraph() {
    // One mark takes 0.1 s to appear, stays until "disappear", and takes 0.2 s to go. Decide then
    // waits for "appear" (another mark) or "close". Two marks thus need the triggers open,
    // disappear, appear, disappear, close, in that order.
    return Graph(R"({
      "defaultState": "Bubble Hidden",
      "parameters": [ {"name":"open","type":"Trigger"}, {"name":"appear","type":"Trigger"},
                      {"name":"disappear","type":"Trigger"}, {"name":"close","type":"Trigger"},
                      {"name":"reset","type":"Trigger"} ],
      "anyStateTransitions": [ {"to":"Bubble Hidden","conditions":[{"parameter":"reset"}]} ],
      "states": [
        {"name":"Bubble Hidden","loop":true,"transitions":[{"to":"Mark Appearing","conditions":[{"parameter":"open"}]}]},
        {"name":"Mark Appearing","length":0.1,"transitions":[{"to":"Mark Shown","hasExitTime":true,"exitTime":1}]},
        {"name":"Mark Shown","loop":true,"transitions":[{"to":"Mark Disappearing","conditions":[{"parameter":"disappear"}]}]},
        {"name":"Mark Disappearing","length":0.2,"transitions":[{"to":"Decide","hasExitTime":true,"exitTime":1}]},
        {"name":"Decide","loop":true,"transitions":[{"to":"Mark Appearing","conditions":[{"parameter":"appear"}]},
                                                   {"to":"Bubble Closing","conditions":[{"parameter":"close"}]}]},
        {"name":"Bubble Closing","length":0.1,"transitions":[{"to":"Bubble Hidden","hasExitTime":true,"exitTime":1}]} ] })");
}

// The sample level's beam: warns 1 s in two marks, spreads 0.5 s, sweeps once
// from -30 degrees towards +60 in 2 s (60 degrees a second), closes in 0.5 s.
inline WatcherBeamConfigData SampleBeam() {
    // Each call makes a fresh row, so the normal and the alert list filled in Wire can be altered
    // separately.
    WatcherBeamConfigData c;
    c.id = "beam_normal";
    c.warningTime = 1;
    c.numberOfBlinks = 2;
    c.spreadTime = 0.5f;
    c.widthParam = 0.3f;
    c.lengthParam = 0.8f;
    c.spreadToSweepDelay = 0.2f;
    c.numberOfSweeps = 1;
    c.sweepTime = 2;
    c.sweepAngle = 120;
    c.startAngle = -30;
    c.beamCloseDelay = 0.5f;
    c.closeTime = 0.5f;
    return c;
}

// Views joined by hand: the signals are the test's.
class Classroom : public ::testing::Test {
protected:
    // Used for the frame step and the fixed step alike. Frame counts in the tests follow from it:
    // 0.5 s is 30 frames, 2 s is 120.
    static constexpr float Dt = 1.0f / 60;

    void SetUp() override {
        engine::Time::SetFixedDeltaTime(Dt);
        // Both ends of the range are 2, so there is nothing left to chance in the waiting time.
        // The 1 beside it is the number the beam rows in Wire carry too.
        host.level.beamAppearTimes.push_back({Range(2.0f, 2.0f), 1});
        WatcherBeamHost::SetCurrent(&host);
        auto* heroObject = engine::SceneObject::Create("hero");
        // From the beam's place at (0, 8.5) this is 8 to the left and 1.5 down, about 79 degrees
        // off straight down. A test that wants a capture has to move the hero first.
        heroObject->transform().SetPosition({-8, 7, 0});  // out of every sweep
        heroObject->AddComponent<engine::CircleCollider2D>(0.4f);
        host.hero = heroObject;
    }
    // The current host is a plain pointer to a member of this fixture; left in place, it would
    // dangle once the fixture is destroyed.
    void TearDown() override { WatcherBeamHost::ClearCurrent(&host); }

    // Makes one half of the beam: a cone with its trigger outline, and a spotlight at the cone's
    // far end. The component that joins the two is added last, when both children are in place.
    engine::SceneObject* BeamSide(const char* name, engine::Transform& parent) {
        auto* side = engine::SceneObject::Create(name, &parent);
        auto* coneObject = engine::SceneObject::Create("cone", &side->transform());
        auto* cone = coneObject->AddComponent<WatcherBeamCone>();
        // Takes the flag from the fixture, which is why Build sets principalMade before it calls
        // BeamSide.
        cone->isPrincipal = principalMade;
        // The tip is at the beam's own position and the far edge 20 below it, 10 to each side, so
        // the outline opens about 27 degrees either way.
        coneObject->AddComponent<engine::PolygonCollider2D>(std::vector<engine::Vector2>{{0, 0}, {-10, -20}, {10, -20}})
            ->isTrigger = true;
        auto* spot = engine::SceneObject::Create("spotlight", &side->transform());
        spot->transform().SetLocalPosition({0, -20, 0});
        side->AddComponent<WatcherBeamConeAndSpotlight>();
        return side;
    }

    // The watcher at (0, 9), its beam at (0, 8.5); the principal has no bubble.
    void Build(bool principal = false, int toyPieces = 1) {
        // Meant for one call per test: toy is appended to, while beam and watcher are overwritten.
        principalMade = principal;
        auto* w = engine::SceneObject::Create(principal ? "principal" : "teacher");
        w->transform().SetPosition({0, 9, 0});
        auto* body = w->AddComponent<engine::Animator>(principal ? PrincipalGraph() : TeacherGraph());
        (void)body;
        // With toyPieces at 0 the watcher gets an empty list of things to hide.
        for (int i = 0; i < toyPieces; ++i) toy.push_back(engine::SceneObject::Create("toy", &w->transform()));
        auto* beamObject = engine::SceneObject::Create("WatcherBeam", &w->transform());
        beamObject->transform().SetLocalPosition({0, -0.5f, 0});
        BeamSide("normalBeam", beamObject->transform());
        // The alert side is switched off only after it is complete; the normal side stays active.
        BeamSide("alertBeam", beamObject->transform())->SetActive(false);
        if (!principal) {
            auto* bubble = engine::SceneObject::Create("Watcher_warning", &beamObject->transform());
            bubble->AddComponent<engine::Animator>(BubbleGraph());
        }
        // Both sides and the bubble are already children here, so whatever the beam looks up from
        // now on can be found.
        beam = beamObject->AddComponent<WatcherBeam>();
        watcher = w->AddComponent<Watcher>();
        // Filled before Wire, so the toy is known when the views register and start.
        for (auto* piece : toy) watcher->elementsForHide.emplace_back(piece);
        Wire();
    }

    // Joins the views by hand, gives them the beam rows, starts them and
    // initialises the level.
    void Wire() {
        // The casts give the list one element type; a Watcher and a WatcherBeam pointer side by
        // side would not deduce. Both flags are cleared before the first frame because no context
        // exists here to join the views.
        for (GameView* view : {static_cast<GameView*>(beam), static_cast<GameView*>(watcher)}) {
            view->requiresContext = false;
            view->autoRegisterWithContext = false;
        }
        // Views and fixture share the same signal objects, so what a test dispatches reaches the
        // view and what the view dispatches reaches the counters. They are assigned before
        // OnRegister, so registration finds them set.
        watcher->levelInitialized = levelInitialized;
        watcher->reviveSuccess = reviveSuccess;
        beam->levelInitialized = levelInitialized;
        beam->gameplayStarted = gameplayStarted;
        beam->reviveSuccess = reviveSuccess;
        beam->levelWon = levelWon;
        beam->levelFailed = levelFailed;
        beam->alertWatcher = alertWatcher;
        beam->pibboArrived = pibboArrived;
        beam->duskoRunStarted = duskoRunStarted;
        beam->duskoDanceStarted = duskoDanceStarted;
        beam->duskoDanceEnded = duskoDanceEnded;
        beam->powerUpStarted = powerUpStarted;
        beam->powerUpFinished = powerUpFinished;
        beam->caught = caught;
        beam->watcherWarningShown = warningShown;
        beam->watcherSpreadingNormalBeam = spreadingNormal;
        beam->watcherSpreadingAlertBeam = spreadingAlert;
        beam->beams = {WatcherBeamDescription{1, SampleBeam()}};
        beam->alertBeams = {WatcherBeamDescription{1, SampleBeam()}};
        // Has to be read while the beam still stands where Build put it, as the last line of Wire
        // moves it away.
        beam->originalPosition = beam->transform().position();
        watcher->OnRegister();
        beam->OnRegister();
        // These listeners stand in for the rest of the game and only count; they are in place
        // before the first frame, so nothing raised from then on is missed.
        spreadingNormal->AddListener([this] { ++normalSpreads; });
        spreadingAlert->AddListener([this] { ++alertSpreads; });
        warningShown->AddListener([this] { ++warnings; });
        Frame();  // started
        levelInitialized->Dispatch(nullptr);
        // Leaves x and y alone and sets the beam 1000 away in depth, at (0, 8.5, 1000). It comes
        // after the level's announcement, so it overrides any position the beam took then.
        beam->transform().SetPosition(beam->originalPosition + engine::Vector3{0, 0, 1000});
    }

    // Notes the state only when it differs from the last one noted, so a state held for 30 frames
    // appears once. It looks after the tick: a state entered and left within a single tick is not
    // seen.
    void Frame() {
        engine::Engine::Instance().Tick(Dt);
        if (states.empty() || states.back() != beam->state) states.push_back(beam->state);
    }
    // Steps until the state is reached (or the cap); the frames it took.
    int Until(State wanted, int cap = 2000) {
        // Returns 0 without stepping if the beam is already in the wanted state. The default cap
        // of 2000 frames is about 33 s of game time; reaching it fails the test but does not stop
        // it, and the count is still returned.
        int n = 0;
        while (beam->state != wanted && n < cap) {
            Frame();
            ++n;
        }
        EXPECT_EQ(beam->state, wanted) << "after " << n << " frames in " << ToString(beam->state);
        return n;
    }
    // Clears the history first, so the list begins with the state seen after the next Frame, even
    // if that equals the state before play.
    void Play() {
        states.clear();
        gameplayStarted->Dispatch();
    }

    // Declared first and therefore destroyed last, after the signals and callbacks below.
    Host host;
    bool principalMade = false;
    // Null until Build. The scene objects own the components, so these pointers are just for
    // looking and must not be deleted.
    WatcherBeam* beam = nullptr;
    Watcher* watcher = nullptr;
    std::vector<engine::SceneObject*> toy;
    std::vector<State> states;
    int normalSpreads = 0, alertSpreads = 0, warnings = 0;

    // Google Test makes a new fixture for each test, so the signals start without listeners from
    // an earlier one.
    std::shared_ptr<LevelInitialized> levelInitialized = std::make_shared<LevelInitialized>();
    std::shared_ptr<GameplayStarted> gameplayStarted = std::make_shared<GameplayStarted>();
    std::shared_ptr<ReviveSuccess> reviveSuccess = std::make_shared<ReviveSuccess>();
    std::shared_ptr<LevelWon> levelWon = std::make_shared<LevelWon>();
    std::shared_ptr<LevelFailed> levelFailed = std::make_shared<LevelFailed>();
    std::shared_ptr<AlertWatcher> alertWatcher = std::make_shared<AlertWatcher>();
    std::shared_ptr<PibboArrived> pibboArrived = std::make_shared<PibboArrived>();
    std::shared_ptr<DuskoRunStarted> duskoRunStarted = std::make_shared<DuskoRunStarted>();
    std::shared_ptr<DuskoDanceStarted> duskoDanceStarted = std::make_shared<DuskoDanceStarted>();
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded = std::make_shared<DuskoDanceEnded>();
    std::shared_ptr<PowerUpStarted> powerUpStarted = std::make_shared<PowerUpStarted>();
    std::shared_ptr<PowerUpFinished> powerUpFinished = std::make_shared<PowerUpFinished>();
    std::shared_ptr<Caught> caught = std::make_shared<Caught>();
    std::shared_ptr<WatcherWarningShown> warningShown = std::make_shared<WatcherWarningShown>();
    std::shared_ptr<WatcherSpreadingNormalBeam> spreadingNormal = std::make_shared<WatcherSpreadingNormalBeam>();
    std::shared_ptr<WatcherSpreadingAlertBeam> spreadingAlert = std::make_shared<WatcherSpreadingAlertBeam>();
};

}  // namespace Zintar::testing
