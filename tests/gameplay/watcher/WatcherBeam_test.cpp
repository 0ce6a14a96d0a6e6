// The watcher's beam on stepped frames: the teacher's warning, spread, sweep
// and close; a capture made by the cone's overlap with the hero's collider;
// the alert beam on an angry patron; the dog and the friend; the level's end
// and the revive; the principal at the door.
#include <cmath>

#include "WatcherWorld.h"
#include "contracts/gameplay/LevelEndCause.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/WorldComponentTypes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"

namespace Zintar::testing {
namespace {

// Plays whole rounds of a watcher's beam and checks the states it passes, its angle and width, and
// what the watcher shows. Build sets up the scene, Play starts the level, and Until steps frames
// up to a wanted state and gives the number it took. Tests then send signals such as alerts,
// powerups, level end and revive, and read the outcome from the beam, the host and the recorded
// states. The host stands between beam and game: it supplies the level's timings and positions,
// and collects hits. PrincipalDoor adds a room with a door and runs the same beam as the
// principal.
float ZAngle(const engine::Transform& t) {
    // Euler angles may come back as 0 to 360, while the beam counts both ways from straight down:
    // 330 becomes -30, and 60 stays 60.
    float z = t.localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

TEST_F(Classroom, TheTeacherWarnsTwiceThenSpreadsSweepsOnceAndCloses) {
    Build();
    auto& cone = beam->normalBeam->cone->transform();
    EXPECT_FALSE(cone.sceneObject().activeSelf());  // dark until the first spread
    EXPECT_EQ(beam->updater.size(), 1u);
    Play();
    EXPECT_EQ(beam->transform().position(), beam->originalPosition);
    const int idleFrames = Until(State::WARNING_OPEN);
    // At 60 frames a second the 2 s make 120 frames; the tolerance allows for the frame on which
    // the change is noticed.
    EXPECT_NEAR(idleFrames, 2 / Dt, 1.5);  // the level's appear time of 2 s

    Until(State::SPREADING);
    // Until stops as soon as the state is entered, before a spreading step has run, so the cone is
    // lit only after one more frame.
    Frame();  // the first spreading step lights the cone
    EXPECT_EQ(warnings, 1);  // two marks: one more after the first
    EXPECT_EQ(normalSpreads, 1);
    EXPECT_TRUE(watcher->isWatching());
    EXPECT_TRUE(cone.sceneObject().activeSelf());
    EXPECT_TRUE(beam->normalBeam->cone->beamActive);
    Until(State::SWEEPING);
    EXPECT_FLOAT_EQ(cone.localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(cone.localScale().y, 0.8f);
    // The spotlight sits at the far end of the cone, 20 units down, and moves with the cone's
    // length: -20 * 0.8 = -16.
    EXPECT_NEAR(beam->normalBeam->spotlight->transform().localPosition().y, -20 * 0.8f, 1e-4);
    EXPECT_FALSE(toy[0]->activeSelf());  // the toy shrank away
    // The sweep turns 1 degree a frame, so the tolerance leaves room for a first step already
    // taken.
    EXPECT_NEAR(ZAngle(beam->transform()), -30, 1.5);
    EXPECT_EQ(beam->direction, 1);  // towards the middle first

    const int sweepFrames = Until(State::DELAY_BEFORE_CLOSE);
    // The sweep runs from -30 to 60, which is 90 degrees and takes 1.5 s, or 90 frames.
    EXPECT_NEAR(sweepFrames, 90 / 60.0f / Dt, 2);  // 90 degrees at 60 a second
    EXPECT_FLOAT_EQ(beam->currentAngle, 60);
    EXPECT_NEAR(ZAngle(beam->transform()), 60, 1e-3);
    Until(State::IDLE);
    // The whole history is compared, so a state skipped, repeated or entered out of order fails
    // the test, even if the beam ends up idle.
    EXPECT_EQ(states, (std::vector<State>{State::IDLE, State::WARNING_OPEN, State::WARNING, State::WARNING_CLOSE,
                                          State::WAITING_TURN_FORWARD, State::SPREADING, State::SPREAD_TO_SWEEP_DELAY,
                                          State::SWEEPING, State::DELAY_BEFORE_CLOSE, State::CLOSING,
                                          State::WAITING_TURN_TO_IDLE, State::IDLE}));
    EXPECT_FLOAT_EQ(cone.localScale().x, 0);
    EXPECT_FALSE(beam->normalBeam->cone->beamActive);
    EXPECT_TRUE(host.hits.empty());
    // 40 frames are about 0.67 s, enough for the half second the toy needs to grow back.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(toy[0]->activeSelf());  // back at full size half a second after watching stopped
    EXPECT_FLOAT_EQ(toy[0]->transform().localScale().x, 1);
}

TEST_F(Classroom, TheConeCatchesTheHeroItSweepsOverAndAZeroWidthConeAfterARevivesCatchesNothing) {
    Build();
    host.hero->transform().SetPosition({3.5f, -1, 0});  // the hot spot beside seat 2
    float angleAtCatch = 0;
    State stateAtCatch = State::IDLE;
    host.onHit = [&](bool principal) {
        EXPECT_FALSE(principal);
        // Only the first hit is recorded and ends the level. Later hits return here, so they
        // cannot overwrite the angle or fail the level again.
        if (host.by != WatcherBeamHost::CaughtBy::NONE) return;
        angleAtCatch = beam->currentAngle;
        stateAtCatch = beam->state;
        // Set before levelFailed goes out, because the reaction to the level's end depends on who
        // made the capture.
        host.by = WatcherBeamHost::CaughtBy::WATCHER;
        caught->Dispatch();
        levelFailed->Dispatch(LevelEndCause::FAIL_CAUGHT);
    };
    Play();
    for (int i = 0; i < 1000 && host.hits.empty(); ++i) Frame();
    ASSERT_FALSE(host.hits.empty());
    EXPECT_EQ(stateAtCatch, State::SWEEPING);
    // The beam hangs at y = 8.5, so the hero is at atan2(3.5, 9.5), about 20.2 degrees. The cone's
    // leading edge touches the collider before its axis gets there, hence an angle below 20.
    EXPECT_GT(angleAtCatch, 0);  // the hero stands about 20 degrees off the axis
    EXPECT_LT(angleAtCatch, 20);
    EXPECT_EQ(beam->state, State::CLOSING);
    EXPECT_TRUE(beam->inEndAnimation());
    EXPECT_FALSE(beam->normalBeam->cone->beamActive);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(beam->state, State::IDLE);
    EXPECT_TRUE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Caught"));

    // Hits are kept across the revive, so the checks below compare with this count and not with
    // zero.
    const std::size_t hitsBefore = host.hits.size();
    reviveSuccess->Dispatch(10);
    EXPECT_TRUE(beam->inGameplay());
    EXPECT_EQ(host.by, WatcherBeamHost::CaughtBy::NONE);
    auto* cone = beam->normalBeam->cone.Get();
    // The revive switches the cone on again before there is a new warning. It is the zero width
    // that keeps it from catching the hero, who has not moved.
    EXPECT_TRUE(cone->beamActive);
    EXPECT_TRUE(cone->sceneObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(cone->transform().localScale().x, 0);
    // 60 frames are 1 s, less than the 2 s appear time, so the beam is still idle at the end of
    // the wait.
    for (int i = 0; i < 60; ++i) Frame();  // still aimed at the hero, but without width
    EXPECT_EQ(host.hits.size(), hitsBefore);
    EXPECT_EQ(beam->state, State::IDLE);

    // The next sweep catches again.
    for (int i = 0; i < 1000 && host.hits.size() == hitsBefore; ++i) Frame();
    EXPECT_GT(host.hits.size(), hitsBefore);
}

TEST_F(Classroom, AnAngryPatronsAlertClosesTheBeamAndSweepsTheAlertBeamOnceFromThePatron) {
    Build();
    auto patron = Token<Patron>();
    host.patrons[patron.get()] = {5, -1};
    beam->alertBeams[0].config.numberOfSweeps = 3;  // the alert beam sweeps once whatever this says
    Play();
    Until(State::SWEEPING);
    alertWatcher->Dispatch(patron);
    EXPECT_EQ(beam->state, State::CLOSING_FOR_ALERT);
    // The sweep had the full width, so the closing starts from its beginning. An alert during the
    // spread starts further in, as the next test shows.
    EXPECT_FLOAT_EQ(beam->timer, 0);
    EXPECT_EQ(beam->lastTargetedPatron.lock(), patron);
    Until(State::WARNING_OPEN);
    EXPECT_EQ(beam->currentBeam.Get(), beam->alertBeam.Get());
    EXPECT_FALSE(beam->normalBeam->sceneObject().activeSelf());
    // The alert beam aims from its origin at y = 8.5 to the patron at (5, -1): 5 across and 9.5
    // down, about 27.8 degrees.
    EXPECT_NEAR(beam->currentAngle, std::atan2(5.0f, 9.5f) * 180 / 3.14159265f, 0.01);
    // The patron is right of the middle, so the sweep goes left, across the room.
    EXPECT_EQ(beam->direction, -1);
    alertWatcher->Dispatch(patron);  // the patron already targeted: ignored
    EXPECT_EQ(beam->state, State::WARNING_OPEN);

    Until(State::SPREADING);
    EXPECT_EQ(alertSpreads, 1);
    EXPECT_EQ(normalSpreads, 1);  // the sweep the alert cut short
    Until(State::DELAY_BEFORE_CLOSE);
    EXPECT_EQ(beam->sweepCount, 1);
    // The one sweep runs from about 27.8 degrees through the middle to the far limit on the other
    // side.
    EXPECT_FLOAT_EQ(beam->currentAngle, -60);
    EXPECT_EQ(beam->lastTargetedPatron.lock(), patron);
    Until(State::CLOSING);
    // The target is held through the sweep, so repeated alerts from the same patron are ignored,
    // and is released once the closing starts.
    EXPECT_EQ(beam->lastTargetedPatron.lock(), nullptr);  // the patron may alert again
    Until(State::WAITING_TURN_TO_IDLE);
    // The normal beam is already current again before the turn back to idle, so the next round
    // does not start with the alert beam.
    EXPECT_EQ(beam->currentBeam.Get(), beam->normalBeam.Get());
    EXPECT_FALSE(beam->alertBeam->sceneObject().activeSelf());
    Until(State::IDLE);
}

TEST_F(Classroom, AnAlertMidSpreadClosesFromTheWidthReachedAndAnyOtherStateAimsAtOnce) {
    Build();
    auto patron = Token<Patron>();
    host.patrons[patron.get()] = {-5, -1};
    Play();
    Until(State::SPREADING);
    for (int i = 0; i < 15; ++i) Frame();  // half spread: width 0.15
    const float width = beam->currentWidth;
    EXPECT_NEAR(width, 0.15f, 0.02f);
    alertWatcher->Dispatch(patron);
    EXPECT_EQ(beam->state, State::CLOSING_FOR_ALERT);
    // The closing timer starts part of the way in: for a width of 0.15 it is (1 - 0.15) * 0.5 =
    // 0.425 of the 0.5 s.
    EXPECT_FLOAT_EQ(beam->timer, (1 - width) * 0.5f);
    Frame();
    // From widthParam x the width it had, one frame closed further.
    EXPECT_NEAR(beam->currentWidth, 0.3f * (1 - ((1 - width) * 0.5f + Dt) / 0.5f), 1e-4);
    Until(State::WARNING_OPEN);
    // This patron sits at x = -5, so the alert beam points to the left.
    EXPECT_LT(beam->currentAngle, 0);

    // Idle or warning: straight to the alert beam.
    levelFailed->Dispatch(LevelEndCause::FAIL_TIME_OUT);
    for (int i = 0; i < 60; ++i) Frame();
    reviveSuccess->Dispatch(10);
    // A second patron is used, since an alert from one that is already the target would be
    // ignored.
    auto other = Token<Patron>();
    host.patrons[other.get()] = {5, 4};
    alertWatcher->Dispatch(other);
    EXPECT_EQ(beam->state, State::PREPARE_ALERT_BEAM);
}

TEST_F(Classroom, NoSweepsOpensWaitsAndClosesWithoutTurning) {
    Build();
    beam->beams[0].config.numberOfSweeps = 0;
    // Runs the level's setup again after the config was edited, so that play starts with the new
    // number of sweeps.
    beam->OnLevelInitialized(nullptr);
    Play();
    Until(State::IDLE, 10);
    Until(State::SPREADING);
    Until(State::WAITING_TURN_TO_IDLE);
    EXPECT_EQ(std::count(states.begin(), states.end(), State::SWEEPING), 0);
    // With no sweeps the beam still waits once before closing, and its angle stays at the starting
    // -30.
    EXPECT_EQ(std::count(states.begin(), states.end(), State::DELAY_BEFORE_CLOSE), 1);
    EXPECT_FLOAT_EQ(beam->currentAngle, -30);
}

TEST_F(Classroom, ABeamWithoutCandidatesOrAppearTimesNeverWarns) {
    Build();
    host.level.beamAppearTimes.clear();
    beam->OnLevelInitialized(nullptr);
    Play();
    // 600 frames are 10 s, five times the usual 2 s appear time, so a beam that could warn would
    // have done so.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(beam->state, State::IDLE);
    // Restores an appear time of 0.5 s, so that the empty list of beams is now the only thing
    // holding the warning back.
    host.level.beamAppearTimes.push_back({Range(0.5f, 0.5f), 1});
    beam->beams.clear();
    beam->OnLevelInitialized(nullptr);
    Play();
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(beam->state, State::IDLE);
}

TEST_F(Classroom, TheLevelEndClosesByStateAndOnlyACaptureShowsCaught) {
    Build();
    Play();
    Until(State::SWEEPING);
    levelFailed->Dispatch(LevelEndCause::FAIL_TIME_OUT);
    EXPECT_EQ(beam->state, State::CLOSING);
    // Ten frames are about 0.17 s, part of the way through the closing: the width must lie between
    // full and zero. Thirty more frames finish it.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_LT(beam->currentWidth, 0.3f);
    EXPECT_GT(beam->currentWidth, 0);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(beam->state, State::IDLE);
    EXPECT_FLOAT_EQ(beam->currentWidth, 0);
    EXPECT_FALSE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Caught"));

    // Closing already: idle at once, keeping its width.
    reviveSuccess->Dispatch(10);
    Until(State::CLOSING);
    // One closing step makes the width smaller than full, so the check below can tell a width that
    // was kept from one that was reset or closed further.
    Frame();
    const float width = beam->currentWidth;
    levelWon->Dispatch(true);
    EXPECT_EQ(beam->state, State::IDLE);
    for (int i = 0; i < 60; ++i) Frame();
    // The level's end stops the closing where it is: 60 frames later the width has not moved.
    EXPECT_FLOAT_EQ(beam->currentWidth, width);
    EXPECT_TRUE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Win"));
}

TEST_F(Classroom, TheDogShutsTheBeamOffAndItsEndServesTheSuppressedAlert) {
    Build();
    auto dog = Token<Powerup>();
    host.powerups[dog.get()] = 2;  // PIBBO
    auto patron = Token<Patron>();
    host.patrons[patron.get()] = {5, -1};
    Play();
    Until(State::SWEEPING);
    powerUpStarted->Dispatch(dog);
    // The dog cuts the sweep off: the width is zero at once, and the beam goes straight to the
    // turn back instead of through the closing.
    EXPECT_EQ(beam->state, State::WAITING_TURN_TO_IDLE);
    EXPECT_TRUE(beam->pibboDistractingHarlo);
    EXPECT_FLOAT_EQ(beam->currentWidth, 0);
    alertWatcher->Dispatch(patron);  // dropped while the dog distracts
    EXPECT_EQ(beam->lastTargetedPatron.lock(), nullptr);
    for (int i = 0; i < 40; ++i) Frame();  // the dog runs in
    // Being distracted starts with the dog's arrival, not with the powerup; until then the beam is
    // only turning back.
    pibboArrived->Dispatch();
    EXPECT_EQ(beam->state, State::DISTRACTED);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(toy[0]->activeSelf());
    // Set before the powerup finishes, so that the hero counts as feeding at an angry patron when
    // the distraction ends, which brings out the alert beam.
    host.feedingAngry = true;
    powerUpFinished->Dispatch(dog);
    EXPECT_TRUE(toy[0]->activeSelf());
    Until(State::WARNING_OPEN);
    // Exactly one visit: the alert sent while the dog was at work did not prepare a beam of its
    // own.
    EXPECT_EQ(std::count(states.begin(), states.end(), State::PREPARE_ALERT_BEAM), 1);
    EXPECT_EQ(beam->currentBeam.Get(), beam->alertBeam.Get());
    EXPECT_FALSE(beam->pibboDistractingHarlo);
}

TEST_F(Classroom, AReviveClearsTheDogAndDanceFlagsSoAlertsAreHeardAgain) {
    Build();
    auto dog = Token<Powerup>();
    host.powerups[dog.get()] = 2;
    auto patron = Token<Patron>();
    host.patrons[patron.get()] = {5, -1};
    Play();
    powerUpStarted->Dispatch(dog);
    duskoDanceStarted->Dispatch();  // deferred: the dog is at work
    EXPECT_TRUE(beam->dancePending);
    levelFailed->Dispatch(LevelEndCause::FAIL_CAUGHT);
    reviveSuccess->Dispatch(10);
    // These flags must not outlive the failed level. The dog's end has not been signalled here, so
    // a flag left set would go on blocking alerts.
    EXPECT_FALSE(beam->pibboDistractingHarlo);
    EXPECT_FALSE(beam->distractionEndTriggered);
    EXPECT_FALSE(beam->dancePending);
    alertWatcher->Dispatch(patron);
    // The state changes inside the dispatch, without a frame. Had the dog's flag stayed set, the
    // alert would be dropped as in the test above.
    EXPECT_EQ(beam->state, State::PREPARE_ALERT_BEAM);
}

TEST_F(Classroom, TheFriendsRunAndDanceHoldTheWarningWhileTheTimerRuns) {
    Build();
    Play();
    for (int i = 0; i < 30; ++i) Frame();
    duskoRunStarted->Dispatch();
    // The flag is set as soon as the friend starts running, while the beam's own state stays idle
    // until the dance.
    EXPECT_TRUE(beam->duskoDanceActivated);
    Until(State::IDLE);
    duskoDanceStarted->Dispatch();
    EXPECT_EQ(beam->state, State::DANCING);
    // The animator takes up the dance on its next update, so the old clip still shows until a
    // frame has passed.
    EXPECT_TRUE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Frame();
    EXPECT_TRUE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Dancing"));
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(beam->state, State::DANCING);
    duskoDanceEnded->Dispatch();
    EXPECT_EQ(beam->state, State::IDLE);
    // The timer was not stopped or reset by the dance: 300 frames alone are 5 s. The warning is
    // therefore overdue and comes on the very next frame.
    EXPECT_GT(beam->timer, 2);  // the run and dance outlasted the appear time
    Frame();
    EXPECT_EQ(beam->state, State::WARNING_OPEN);
}

TEST_F(Classroom, AWatcherBuiltFromItsTemplateFindsItsPartsAndCatches) {
    // The types must be registered before the template is instantiated, because its components are
    // given by name.
    engine::WorldComponentTypes::Register();
    WatcherComponentTypes::Register();
    engine::ComponentTypes::Register<engine::Animator>("Animator");  // the controller is set below
    engine::ResourceFiles::AddTemplate("Prefabs/watcher_sample", nlohmann::json::parse(R"({
      "name": "Watcher",
      "components": [ { "type": "Animator" }, { "type": "Watcher", "settings": { "elementsForHide": ["toy"] } } ],
      "children": [
        { "name": "toy" },
        { "name": "WatcherBeam", "position": [0, -0.5],
          "components": [ { "type": "WatcherBeam" } ],
          "children": [
            { "name": "normalBeam", "components": [ { "type": "WatcherBeamConeAndSpotlight" } ], "children": [
                { "name": "cone", "components": [ { "type": "WatcherBeamCone" },
                    { "type": "PolygonCollider2D", "settings": { "points": [[0, 0], [-10, -20], [10, -20]], "isTrigger": true } } ] },
                { "name": "spotlight", "position": [0, -20] } ] },
            { "name": "alertBeam", "active": false, "components": [ { "type": "WatcherBeamConeAndSpotlight" } ], "children": [
                { "name": "cone", "components": [ { "type": "WatcherBeamCone" },
                    { "type": "PolygonCollider2D", "settings": { "points": [[0, 0], [-10, -20], [10, -20]], "isTrigger": true } } ] },
                { "name": "spotlight", "position": [0, -20] } ] },
            { "name": "Watcher_warning", "components": [ { "type": "Animator" } ] } ] } ] })"));
    auto* place = engine::SceneObject::Create("watcherPosition");
    place->transform().SetPosition({0, 9, 0});
    engine::SceneObject* copy = engine::Instantiate(*engine::ResourceFiles::LoadTemplate("Prefabs/watcher_sample"),
                                                    &place->transform());
    watcher = copy->GetComponent<Watcher>();
    beam = watcher->beam();
    ASSERT_NE(beam, nullptr);
    // The template names its animators but gives them no controllers, so both are set by hand
    // before play starts.
    watcher->animator->SetRuntimeAnimatorController(TeacherGraph());
    beam->warningAnimator->SetRuntimeAnimatorController(BubbleGraph());
    ASSERT_EQ(watcher->elementsForHide.size(), 1u);
    // The name "toy" must lead to the child of this copy, so that hiding it affects this watcher's
    // own toy.
    EXPECT_EQ(watcher->elementsForHide[0]->transform().parent(), &copy->transform());
    ASSERT_TRUE(beam->normalBeam && beam->alertBeam);
    EXPECT_NE(beam->normalBeam.Get(), beam->alertBeam.Get());
    // Both beams have children called cone and spotlight, so each beam has to find its cone among
    // its own children and not take the other's.
    EXPECT_EQ(&beam->normalBeam->cone->transform().parent()->sceneObject(), &beam->normalBeam->sceneObject());
    // The place is at y = 9 and the beam 0.5 below its parent, which gives the 8.5 that the aiming
    // angles are based on.
    EXPECT_NEAR(beam->transform().position().y, 8.5f, 1e-5);
    Wire();
    EXPECT_FALSE(beam->isPrincipal);
    EXPECT_FLOAT_EQ(beam->warningMarkDissapearDuration, 0.2f);

    host.hero->transform().SetPosition({3.5f, -1, 0});
    Play();
    for (int i = 0; i < 1000 && host.hits.empty(); ++i) Frame();
    EXPECT_FALSE(host.hits.empty());
    // No onHit handler is set here, so the hit does not end the level and the beam goes on
    // sweeping.
    EXPECT_EQ(beam->state, State::SWEEPING);
}

// A classroom whose room has a door, with the principal's first visit and interval both set to 1
// s. Its beam makes no sweeps and closes after 0.1 s, which keeps each visit short.
class PrincipalDoor : public Classroom {
protected:
    void SetUp() override {
        Classroom::SetUp();
        auto* roomObject = engine::SceneObject::Create("room");
        opened = engine::SceneObject::Create("openedDoor", &roomObject->transform());
        engine::SceneObject::Create("closedDoor", &roomObject->transform());
        host.theRoom = roomObject->AddComponent<Room>();
        host.level.principalFirstAppearance = Range(1.0f, 1.0f);
        host.level.principalAppearInterval = Range(1.0f, 1.0f);
        // The test below shows that this setting of 1 gives two visits.
        host.level.principalMaxAppearances = 1;
        host.principal = SampleBeam();
        host.principal.numberOfSweeps = 0;
        host.principal.beamCloseDelay = 0.1f;
    }
    engine::SceneObject* opened = nullptr;
};

TEST_F(PrincipalDoor, ComesOneTimeMoreThanItsSettingAndOnceMoreAfterARevive) {
    Build(true);
    EXPECT_TRUE(beam->isPrincipal);
    int openings = 0;
    bool wasOpen = false;
    // Counts the moments the door turns from shut to open, not the frames it stays open. It has to
    // run after each frame so that no opening is missed.
    auto count = [&] {
        if (opened->activeSelf() && !wasOpen) ++openings;
        wasOpen = opened->activeSelf();
    };
    Play();
    // The limit of 3000 frames, 50 s, only stops the loop if the principal never leaves for good;
    // the check after it then fails.
    for (int i = 0; i < 3000 && beam->state != State::PRINCIPAL_LEFT_FOREVER; ++i) {
        Frame();
        count();
    }
    EXPECT_EQ(beam->state, State::PRINCIPAL_LEFT_FOREVER);
    EXPECT_EQ(openings, 2);
    EXPECT_FALSE(opened->activeSelf());
    EXPECT_EQ(normalSpreads, 2);

    // Caught by the principal, revived: the door closes half a second later.
    host.by = WatcherBeamHost::CaughtBy::PRINCIPAL;
    // The principal has already left and the door is shut, so the test opens it by hand to
    // recreate a capture in the doorway.
    host.theRoom->OpenDoor();
    levelFailed->Dispatch(LevelEndCause::FAIL_CAUGHT);
    for (int i = 0; i < 60; ++i) Frame();  // the end animations and the revive offer
    EXPECT_TRUE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Caught"));
    reviveSuccess->Dispatch(10);
    EXPECT_EQ(beam->state, State::IDLE);
    // 25 frames are about 0.42 s and 35 about 0.58 s, so the two checks enclose the half second
    // after which the door shuts.
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_TRUE(opened->activeSelf());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(opened->activeSelf());
    // The door is shut again, so the counter starts afresh and counts only the visits that follow
    // the revive.
    wasOpen = false;
    openings = 0;
    for (int i = 0; i < 3000 && beam->state != State::PRINCIPAL_LEFT_FOREVER; ++i) {
        Frame();
        count();
    }
    // A revive grants one more visit, not the full two of a new level.
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(beam->state, State::PRINCIPAL_LEFT_FOREVER);
}

TEST_F(PrincipalDoor, IgnoresAlertsAndTheDogAndOnlyItsOwnCaptureShowsCaught) {
    Build(true);
    auto patron = Token<Patron>();
    host.patrons[patron.get()] = {5, -1};
    auto dog = Token<Powerup>();
    host.powerups[dog.get()] = 2;
    Play();
    alertWatcher->Dispatch(patron);
    powerUpStarted->Dispatch(dog);
    // The teacher's beam would leave idle on either signal; the principal's does not react.
    EXPECT_EQ(beam->state, State::IDLE);
    EXPECT_FALSE(beam->pibboDistractingHarlo);
    host.by = WatcherBeamHost::CaughtBy::WATCHER;
    levelFailed->Dispatch(LevelEndCause::FAIL_CAUGHT);
    // The animator needs one frame to take up a new clip, so without it the check for Caught would
    // pass here for the wrong reason.
    Frame();
    EXPECT_FALSE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Caught"));
    reviveSuccess->Dispatch(10);
    // The same level end with only the captor changed, which shows that the captor alone decides
    // the clip. The revive before it clears the first failure.
    host.by = WatcherBeamHost::CaughtBy::PRINCIPAL;
    levelFailed->Dispatch(LevelEndCause::FAIL_CAUGHT);
    Frame();
    EXPECT_TRUE(watcher->animator->GetCurrentAnimatorStateInfo(0).IsName("Caught"));
}

}  // namespace
}  // namespace Zintar::testing
