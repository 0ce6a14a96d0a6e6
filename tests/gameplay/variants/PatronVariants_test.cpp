// The patron variants on stepped frames, built on real patrons in a small
// level room: the baby's announce, cry (alerting the watcher) and calm-down,
// stopped by the hero's arrival and held off by feeding; the wizard's
// vanishing and its points window; the sleeper's sleep; the alien's teleport
// to a free seat, counted in frames; and the level's end and revive.
#include <gtest/gtest.h>

#include "../support/ActorWorld.h"
#include "gameplay/variants/PatronVariants.h"
#include "gameplay/watcher/WatcherBeamHost.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"

namespace Zintar::testing {
namespace {

// Runs the special patron behaviours on simulated time and checks their states, visibility,
// alerts, points window and seat changes. Each test fills a config, places the patron with Seated,
// starts play with Begin, and only then takes the concrete behaviour out of patron->specific with
// As. Time moves through Seconds and Frame, while feeding, level end and revive are called on the
// behaviour or sent as signals. Listeners set up by the fixture collect alerts and teleports for
// the checks. StillHero and Seats return fixed answers, so a test's own calls stand in for what
// the hero does.
struct StillHero final : IFeedingHero {
    engine::Vector3 heroPosition() const override { return {}; }
    void Feeding(float) override {}
    float feedingSpeedupFactor() const override { return 1; }
    bool isFeeding() const override { return false; }
    bool isStanding() const override { return true; }
    bool hasWon() const override { return false; }
    const Food* activeFoodPiece() const override { return nullptr; }
};

// The controller's seat list, as the alien reads it.
class Seats final : public WatcherBeamHost {
public:
    // Filled by hand: Seated adds the seat it uses, and a test must push a further seat itself
    // before the alien can choose it as a destination.
    std::vector<Seat*> seats;
    const LevelConfigData* levelConfig() const override { return nullptr; }
    std::vector<Seat*> allSeats() const override { return seats; }
    Room* room() const override { return nullptr; }
    const WatcherBeamConfigData* principalBeamConfig() const override { return nullptr; }
    CaughtBy coughtBy() const override { return CaughtBy::NONE; }
    void SetCoughtBy(CaughtBy) override {}
    engine::SceneObject* heroObject() const override { return nullptr; }
    void ReactToBeamHit(bool) override {}
    bool heroFeedingAtAngryPatron() const override { return false; }
    engine::Vector2 patronPosition(const Patron&) const override { return {}; }
    int powerTypeOf(const Powerup*) const override { return 0; }
};

// The hero, the seat list and the teleport signal are members, so they still exist while the base
// TearDown takes the world apart.
class Variants : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        // A fixed seed makes random draws repeat from run to run; the tests also use ranges with
        // equal ends, such as Range(2, 2), to pin each duration.
        engine::Random::InitState(9);
        host.heroSet = &hero;
        WatcherBeamHost::SetCurrent(&seats);
        InstallPatronVariants(teleported);
        teleported->AddListener([this](const std::shared_ptr<Patron>&, const std::shared_ptr<Seat>& seat) {
            teleports.push_back(seat.get());
        });
    }
    // The variant factory and the current host are static state, so both are cleared here.
    // Otherwise the next test would start with this fixture's factory and a pointer to its
    // destroyed seat list.
    void TearDown() override {
        Patron::SetVariantFactory(nullptr);
        WatcherBeamHost::ClearCurrent(&seats);
        ActorWorld::TearDown();
    }
    Patron* Seated(PatronConfigData config, Seat* seat = nullptr) {
        // Only the first call starts the world and hooks the alert counter. A test that seats two
        // patrons would otherwise count each alert twice.
        if (!context) {
            Start();
            Signal<AlertWatcher>()->AddListener([this](const std::shared_ptr<Patron>&) { ++alerts; });
        }
        if (!seat) seat = MakeSeat("seat", 5, -1);
        seats.seats.push_back(seat);
        Patron* patron = MakePatron(config, seat);
        auto* crying = engine::SceneObject::Create("cryingFX", &patron->transform());
        // Starts hidden, so that finding it active later proves that the cry switched it on.
        crying->SetActive(false);
        patron->cryingFX = engine::Ref<engine::SceneObject>(crying);
        auto* fx = engine::SceneObject::Create("teleportFX", &patron->transform());
        // The alien takes its teleport time from this effect's duration, which is why its test
        // expects teleportOutTime to be 0.5.
        fx->AddComponent<engine::ParticleSystem>()->duration = 0.5f;
        patron->teleportFX = engine::Ref<engine::SceneObject>(fx);
        return patron;
    }
    // Runs one frame before the two signals, then sends them in level order: initialized first,
    // gameplay started second. Tests set their clocks against the moment this returns.
    void Begin() {
        Frame();
        Signal<LevelInitialized>()->Dispatch(nullptr);
        Signal<GameplayStarted>()->Dispatch();
    }
    static PatronConfigData Of(PatronConfigData::Type type) {
        auto config = Calm();
        config.type = type;
        return config;
    }
    template <class T>
    static T& As(Patron* patron) {
        auto* v = dynamic_cast<T*>(patron->specific.get());
        // A non-fatal check, because gtest's ASSERT macros need a function that returns void and
        // this one returns a reference.
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // Visibility is read from the height of the visual's scale, not from its active flag: a hidden
    // patron is one squashed to zero.
    static bool Shown(Patron* p) { return p->visual->transform().localScale().y > 0; }

    StillHero hero;
    Seats seats;
    std::shared_ptr<TeleportationSucceeded> teleported = std::make_shared<TeleportationSucceeded>();
    std::vector<Seat*> teleports;
    int alerts = 0;
};

TEST_F(Variants, TheBabyAnnouncesThenCriesAlertingTheWatcherThenCalmsDown) {
    auto config = Of(PatronConfigData::Type::BABY);
    config.timeToSignal = Range(2, 2);
    config.signalDuration = 1;
    Patron* patron = Seated(config);
    Begin();
    auto& baby = As<PatronSpecificBaby>(patron);
    using S = PatronSpecificBaby::BabyState;
    // The countdown is 2 s, so 1.9 s falls just short of it and the next 0.2 s crosses it. The
    // announcement then runs for signalDuration, 1 s, and at about 3.1 s the baby is crying.
    Seconds(1.9f);
    EXPECT_EQ(baby.babyState, S::DEFAULT);
    Seconds(0.2f);
    EXPECT_EQ(baby.babyState, S::ANNOUNCING);
    Seconds(1);
    EXPECT_EQ(baby.babyState, S::CRYING);
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(patron->cryingFX->activeSelf());
    EXPECT_FALSE(baby.OverrideArrival());  // a crying baby is not calmed by the hero
    EXPECT_EQ(baby.babyState, S::CRYING);
    EXPECT_EQ(achievementState->GetAchievementProgress("Hacker"), 0);
    Seconds(3.1f);
    EXPECT_EQ(baby.babyState, S::DEFAULT);
    EXPECT_FALSE(patron->cryingFX->activeSelf());
    EXPECT_EQ(alerts, 1);

    // The hero reaching it while it announces calms it at once.
    Seconds(2.5f);
    ASSERT_EQ(baby.babyState, S::ANNOUNCING);
    baby.OverrideArrival();
    EXPECT_EQ(baby.babyState, S::DEFAULT);
    EXPECT_EQ(achievementState->GetAchievementProgress("Hacker"), 1) << "a cry stopped in the making";
    EXPECT_FALSE(baby.OverrideArrival());
    EXPECT_EQ(achievementState->GetAchievementProgress("Hacker"), 1) << "a calm baby gives nothing";
    // Longer than the 1 s announcement but shorter than a new 2 s countdown, so a cry that had
    // survived the calming would have raised alerts to 2 by now.
    Seconds(1.5f);
    EXPECT_EQ(alerts, 1);
}

TEST_F(Variants, AFedBabyNeverAnnouncesAndARevivesCalmsItAndResumesTheCountdown) {
    auto config = Of(PatronConfigData::Type::BABY);
    config.timeToSignal = Range(1, 1);
    config.signalDuration = 0.5f;
    Patron* patron = Seated(config);
    Begin();
    auto& baby = As<PatronSpecificBaby>(patron);
    for (int i = 0; i < 180; ++i) {
        baby.FeedingUpdate();  // each feeding frame redraws the countdown
        Frame();
    }
    EXPECT_EQ(baby.babyState, PatronSpecificBaby::BabyState::DEFAULT);
    // Feeding has stopped, so the last countdown of 1 s runs out and the 0.5 s announcement
    // begins. At 1.2 s it is still under way, with about 0.3 s to go.
    Seconds(1.2f);
    ASSERT_EQ(baby.babyState, PatronSpecificBaby::BabyState::ANNOUNCING);
    Signal<LevelFailed>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    // Far more than the 0.3 s left of the announcement, so a baby that kept acting after the
    // level's end would have cried and alerted.
    Seconds(5);
    EXPECT_EQ(alerts, 0);  // suspended
    baby.OnReviveSuccess();
    EXPECT_EQ(baby.babyState, PatronSpecificBaby::BabyState::DEFAULT);
    // The revive gives a full countdown drawn from timeToSignal, here exactly 1, and not the rest
    // of the interrupted announcement.
    EXPECT_FLOAT_EQ(baby.timer, 1);
}

TEST_F(Variants, TheWizardVanishesOnlyUnfedAndGrantsThePointsChangeForThreeSecondsAfterItsReturn) {
    auto config = Of(PatronConfigData::Type::WIZARD);
    config.timeSpentInClass = Range(20, 20);
    config.timeSpentInvisible = Range(1, 1);
    Patron* patron = Seated(config);
    Begin();
    auto& wizard = As<PatronSpecificWizard>(patron);
    using S = PatronSpecificWizard::WizardState;
    // The window opens with the return from invisibility, so a wizard that has not yet vanished
    // grants nothing.
    EXPECT_FALSE(wizard.allowedChangingFullPoints());
    Seconds(20.1f);
    EXPECT_EQ(wizard.wizardState, S::INVISIBLE);
    EXPECT_FALSE(wizard.CanFeed());
    EXPECT_FALSE(Shown(patron));
    Seconds(1);
    EXPECT_EQ(wizard.wizardState, S::VISIBLE);
    EXPECT_TRUE(Shown(patron));
    EXPECT_TRUE(wizard.allowedChangingFullPoints());
    // A meal begun within the window freezes it until the meal ends.
    Seconds(1);
    // A single call is enough to freeze the window: the 5 s that follow bring no more feeding
    // updates, and it stays open until EndFeeding.
    wizard.FeedingUpdate();
    Seconds(5);
    EXPECT_TRUE(wizard.allowedChangingFullPoints());
    wizard.EndFeeding(true);
    // About 1.1 s of the window passed before the meal, so 1.9 s more reaches the edge of its 3 s
    // and the next 0.2 s goes over. The 5 s of the meal do not count.
    Seconds(1.9f);
    EXPECT_TRUE(wizard.allowedChangingFullPoints());
    Seconds(0.2f);
    EXPECT_FALSE(wizard.allowedChangingFullPoints());
}

TEST_F(Variants, TheSleeperSleepsAndWakesAndARevivesContinuesWhereItStopped) {
    auto config = Of(PatronConfigData::Type::SLEEPER);
    config.timeSpentAwake = Range(1, 1);
    config.timeSpentAsleep = Range(2, 2);
    Patron* patron = Seated(config);
    Begin();
    auto& sleeper = As<PatronSpecificSleeper>(patron);
    using S = PatronSpecificSleeper::SleeperState;
    Seconds(1.1f);
    EXPECT_EQ(sleeper.sleeperState, S::SLEEPING);
    EXPECT_FALSE(sleeper.CanFeed());
    Seconds(1);
    sleeper.OnLevelEnded();
    // Update is called directly, so only the sleeper advances. About 1.1 s of the 2 s sleep is
    // already spent, and these steps use up the rest.
    for (int i = 0; i < 120; ++i) sleeper.Update();
    EXPECT_EQ(sleeper.sleeperState, S::SLEEPING);  // the clock runs but no step acts
    sleeper.OnReviveSuccess();
    // One frame is enough to wake it because the sleep ran out during the suspension. A clock that
    // had stood still would leave about 0.9 s to sleep.
    Frame();
    EXPECT_EQ(sleeper.sleeperState, S::AWAKE);
    EXPECT_TRUE(sleeper.CanFeed());
}

TEST_F(Variants, TheAlienTeleportsToAFreeSeatAfterACompletedMealCountingFrames) {
    Seat* first = MakeSeat("seatA", -5, -1);
    Seat* second = MakeSeat("seatB", 5, 2);
    Patron* patron = Seated(Of(PatronConfigData::Type::ALIEN), first);
    Patron* other = Seated(Calm(), second);
    Seat* free = MakeSeat("seatC", 0, 3);
    // Both other seats are taken, so this is the one possible destination and the random choice
    // cannot change the result.
    seats.seats.push_back(free);
    Begin();
    auto& alien = As<PatronSpecificAlien>(patron);
    using S = PatronSpecificAlien::AlienState;
    EXPECT_FLOAT_EQ(alien.teleportOutTime, 0.5f);
    // An unfinished meal must not start a teleport; only the call with true does.
    alien.EndFeeding(false);
    EXPECT_EQ(alien.alienState, S::DEFAULT);
    alien.EndFeeding(true);
    EXPECT_EQ(alien.alienState, S::TELEPORTING_OUT);
    // The clock adds the time scale once a frame against the effect's 0.5 s:
    // hidden on the first frame, moved on the second.
    Frame();
    EXPECT_FALSE(Shown(patron));
    EXPECT_TRUE(teleports.empty());
    Frame();
    ASSERT_EQ(teleports, std::vector<Seat*>{free});
    EXPECT_EQ(patron->seat.Get(), free);
    EXPECT_EQ(free->patron.Get(), patron);
    // The move has to update both sides: the patron points to its new seat, the new seat to the
    // patron, and the old seat is released for others.
    EXPECT_FALSE(first->patron);
    EXPECT_EQ(patron->transform().position(), free->transform().position());
    // The drawing depth follows the seat's height: seatC has y = 3, so z = 5 * 3 + 1 = 16.
    EXPECT_FLOAT_EQ(patron->visual->transform().position().z, 5 * 3 + 1);
    EXPECT_EQ(alien.alienState, S::TELEPORTING_IN);
    Frame();
    EXPECT_TRUE(Shown(patron));
    EXPECT_EQ(alien.alienState, S::TELEPORTING_IN);
    Frame();
    EXPECT_EQ(alien.alienState, S::DEFAULT);

    // No free seat: logged, the alien stays hidden and tries every frame.
    first->patron = engine::Ref<engine::Component>(other);
    alien.EndFeeding(true);
    Frames(10);
    EXPECT_EQ(alien.alienState, S::TELEPORTING_OUT);
    EXPECT_EQ(patron->seat.Get(), free);
    EXPECT_FALSE(Shown(patron));
    first->patron = {};
    seats.seats.push_back(first);
    // The alien was still trying, so one frame after seatA is released it makes its second
    // teleport without a new meal.
    Frame();
    EXPECT_EQ(teleports.size(), 2u);
}

}  // namespace
}  // namespace Zintar::testing
