// Leaving: the wait for the level's permission, the blinking announcement
// (hidden part first), the departure, keeping a patron, and what holds it.
#include <gtest/gtest.h>

#include "../support/ActorWorld.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

// Drives patrons through announcing, departing and being kept, by stepping frames and dispatching
// the signals the game would send. SetUp registers the parameters before Start and opens the
// host's gate; Seated then places a patron and starts play. Tests read the outcome from the
// patron's timer, figure scale and active state, and from counters on the shared host. The signal
// listener raises host.blinking, which the tests compare with the number of patrons announcing.
class LeavingTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        // With these values a 1 s announcement holds two blinks of 0.5 s, and the ratio 0.3 hides
        // the figure for the first 0.15 s of each.
        Parameter("LeavingAnnouncementDuration", "float", "1");
        Parameter("NumBlinksBeforeLeave", "int", "2");
        Parameter("BlinkHiddenToShownTimeRatio", "float", "0.3");
        Parameter("scoreByPreventedLeaving", "int", "7");
        Start();
        host.gateOpen = true;
        // The controller counts the announcing patrons.
        Signal<PatronStartedBlinking>()->AddListener([this](std::shared_ptr<Patron>) { ++host.blinking; });
    }
    static PatronConfigData Leaver(PatronConfigData::Type type = PatronConfigData::Type::NORMAL) {
        PatronConfigData config = Calm();
        config.type = type;
        config.canLeave = true;
        // Equal ends make the draw certain, so tests can expect a restarted timer of exactly 3.
        config.leaveTime = Range(3.0f, 3.0f);
        return config;
    }
    // Runs one frame before dispatching the two start signals. Each call dispatches them again, so
    // patrons seated earlier can hear them too, and seat is left pointing at the newest patron's
    // seat.
    Patron* Seated(const PatronConfigData& config, const std::string& name = "patron") {
        seat = MakeSeat("seat " + name, 5, -1);
        Patron* patron = MakePatron(config, seat, name);
        Frame();
        Signal<LevelInitialized>()->Dispatch(nullptr);
        Signal<GameplayStarted>()->Dispatch();
        return patron;
    }
    // A height scale of 1 means the figure is shown; the hidden part of a blink brings it below 1.
    static float FigureY(Patron* p) { return p->visual->transform().localScale().y; }
    // The patron signals carry a shared_ptr, while the tests hold raw pointers.
    std::shared_ptr<Patron> Shared(Patron* p) { return engine::Ref<Patron>(p).Lock(); }
    Seat* seat = nullptr;
};

TEST_F(LeavingTest, AnAnnouncedPatronBlinksHiddenFirstThenLeavesItsSeat) {
    host.mode = GameDefinitions::GameModes::FIRST_TO_FINISH;
    Patron* patron = Seated(Leaver());
    auto* glow = engine::SceneObject::Create("glow");
    patron->redGlowWhenLeaving = engine::Ref<engine::SceneObject>(glow);
    Heard<PatronLeft, std::shared_ptr<Patron>> left(Signal<PatronLeft>());

    // The cap turns a patron that never announces into a failed assertion instead of an endless
    // loop.
    int frames = 0;
    while (!patron->isLeaving() && frames++ < 60) Frame();
    ASSERT_TRUE(patron->isLeaving()) << "within the start time and the random delay";
    EXPECT_EQ(host.blinking, 1);

    // Two blinks in the 1 s announcement, each hidden for its first 30 %.
    std::vector<std::pair<float, bool>> seen;  // time into the announcement, shown
    // The timer runs down during the announcement, so this starting value minus a later reading
    // gives the time elapsed.
    const float announced = patron->leaveTimer;
    while (patron->sceneObject().activeSelf() && seen.size() < 120) {
        Frame();
        seen.emplace_back(announced - patron->leaveTimer, FigureY(patron) == 1);
        // The glow must follow the figure, on when shown and off when hidden. The frame that
        // deactivates the patron is left out, because the glow is off by then whatever the
        // figure's scale.
        if (patron->sceneObject().activeSelf()) { EXPECT_EQ(glow->activeSelf(), seen.back().second) << seen.back().first; }
    }
    ASSERT_FALSE(seen.empty());
    for (const auto& [t, shown] : seen) {
        if (t > 1) continue;  // the departure frames
        // Position within the current blink, from 0 to 1: t = 0.6 gives 0.1 / 0.5 = 0.2, hidden; t
        // = 0.7 gives 0.4, shown. Phases from 0.28 to 0.32 go unchecked, since a frame may land on
        // either side of the switch at 0.3.
        const float phase = std::fmod(t, 0.5f) / 0.5f;
        if (phase < 0.28f) { EXPECT_FALSE(shown) << t; }
        if (phase > 0.32f) { EXPECT_TRUE(shown) << t; }
    }
    EXPECT_EQ(left.count, 1);
    EXPECT_FALSE(patron->sceneObject().activeSelf());
    EXPECT_FALSE(seat->patron) << "the seat is free for others";
    EXPECT_FALSE(patron->seat);
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(LeavingTest, WithoutThePermissionOrAsASleeperOrWizardNoPatronAnnounces) {
    struct Case {
        PatronConfigData::Type type;
        bool gate;
    };
    // The first case closes the gate for a type that could otherwise leave; the other two open it,
    // so only the type can hold the patron back.
    for (const Case c : {Case{PatronConfigData::Type::NORMAL, false}, Case{PatronConfigData::Type::SLEEPER, true},
                         Case{PatronConfigData::Type::WIZARD, true}}) {
        host.gateOpen = c.gate;
        Patron* patron = Seated(Leaver(c.type));
        Seconds(3);
        EXPECT_FALSE(patron->isLeaving()) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(patron->leaveTimer, 1) << "the timer waits at the announcement time";
        EXPECT_TRUE(patron->sceneObject().activeSelf());
        // Removed at once, so the next case starts without this patron.
        engine::DestroyImmediate(&patron->sceneObject());
    }
}

TEST_F(LeavingTest, OneAnnouncerAtATimeWhenTheLevelAllowsOne) {
    host.blinkingAllowed = 1;
    Patron* first = Seated(Leaver(), "first");
    Patron* second = Seated(Leaver(), "second");
    Seconds(0.5f);
    // Which of the two gets the single place is left open.
    EXPECT_NE(first->isLeaving(), second->isLeaving()) << "exactly one announces";
    EXPECT_EQ(host.blinking, 1);
}

TEST_F(LeavingTest, KeepingAnAnnouncingPatronPaysTheBonusAndRestartsItsTimer) {
    Patron* patron = Seated(Leaver());
    Heard<IncreaseBonusScore, int> bonus(Signal<IncreaseBonusScore>());
    while (!patron->isLeaving()) Frame();
    // These frames must stay inside the first hidden part, 0.15 s long, for the next check to
    // hold.
    Frames(5);
    EXPECT_LT(FigureY(patron), 1) << "blinking, hidden part";

    Signal<FeedingStarted>()->Dispatch(Shared(patron));  // a feeding start keeps it
    EXPECT_FALSE(patron->isLeaving());
    EXPECT_EQ(bonus.count, 1);
    // The amount comes from scoreByPreventedLeaving, set to 7 in SetUp.
    EXPECT_EQ(std::get<0>(bonus.last), 7);
    EXPECT_EQ(Plays("patron-leave-stopped"), 1);
    EXPECT_EQ(host.decreased, 1);
    EXPECT_FLOAT_EQ(patron->leaveTimer, 3) << "drawn from leaveTime";
    EXPECT_EQ(FigureY(patron), 1);

    // The patron was already kept above, so both counters must stay at 1.
    patron->PreventFromLeaving();  // not announcing: no bonus, a fresh timer
    EXPECT_EQ(bonus.count, 1);
    EXPECT_EQ(host.decreased, 1);
}

TEST_F(LeavingTest, TheTutorialsLeavingStepHoldsEveryTimer) {
    Patron* patron = Seated(Leaver());
    Signal<TutorialStepStarted>()->Dispatch(TutorialStep::STOP_LEAVING_STEP_1);
    // Read after the step has started, so the comparison covers only the time under the hold.
    const float held = patron->leaveTimer;
    Seconds(2);
    EXPECT_FLOAT_EQ(patron->leaveTimer, held);
    EXPECT_FALSE(patron->isLeaving());
    Signal<TutorialStepFinished>()->Dispatch(TutorialStep::STOP_LEAVING_STEP_1);
    Seconds(0.5f);
    EXPECT_TRUE(patron->isLeaving());
}

TEST_F(LeavingTest, ARevivePutsAnAnnouncerBackOffTheCountWithoutABonus) {
    Patron* patron = Seated(Leaver());
    Heard<IncreaseBonusScore, int> bonus(Signal<IncreaseBonusScore>());
    while (!patron->isLeaving()) Frame();
    Signal<LevelFailed>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    EXPECT_EQ(FigureY(patron), 1) << "the level's end shows the figure";
    // Twice the announcement's length: a timer still running would have taken the patron away by
    // now.
    Seconds(2);
    EXPECT_TRUE(patron->sceneObject().activeSelf()) << "no leaving after the level's end";

    Signal<ReviveSuccess>()->Dispatch(10);
    EXPECT_FALSE(patron->isLeaving());
    EXPECT_EQ(host.decreased, 1);
    // The listener had counted this announcer once, and the single decrease takes it off again.
    EXPECT_EQ(host.blinking, 0);
    EXPECT_EQ(bonus.count, 0);
    EXPECT_FLOAT_EQ(patron->leaveTimer, 3);
    Seconds(0.5f);
    EXPECT_TRUE(patron->isLeaving()) << "and may announce again";
}

TEST_F(LeavingTest, InconsistentLeaveTimesAreOnlyLogged) {
    // Must exist before the patrons are seated, as the errors are expected from their setup.
    engine::LogCapture log;
    PatronConfigData config = Leaver();
    // Both ends are above the 1 s announcement, so only their order is wrong here.
    config.leaveTime.min = 4;
    config.leaveTime.max = 2;
    Seated(config, "greedy");
    // Here the order is right, but 0.5 is shorter than the 1 s announcement; one end below it is
    // enough for the error.
    config.leaveTime.min = 0.5f;
    config.leaveTime.max = 3;
    Seated(config, "hasty");
    EXPECT_TRUE(log.Contains("ERROR: Patron greedy Leave Time min is greater than max!"));
    EXPECT_TRUE(log.Contains(
        "ERROR: Patron hasty Leave Time min or max cannot be less than leavingAnnouncementDuration in General Parameters!"));
}

}  // namespace
}  // namespace Zintar::testing
