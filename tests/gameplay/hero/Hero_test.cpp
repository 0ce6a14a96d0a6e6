// The hero in a small room: the finger's seat, the walk over the navigation
// map, arrival at patrons, pickups and empty seats, the meal cycle with the
// eat animation, the way back to the start seat, capture and the level's ends.
#include <gtest/gtest.h>

#include "../support/ActorWorld.h"
#include "gameplay/hero/ActorComponentTypes.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Debug.h"

namespace Zintar {
// The power-up manager's record is not built yet; a bare one stands in for it here.
class Powerup {
public:
    // The test that puts a power-up on a seat needs a complete type for make_shared. It compares
    // power-ups by address, so the class holds no data.
    virtual ~Powerup() = default;
};
}  // namespace Zintar

namespace Zintar::testing {
namespace {

// A pickup lying on a seat.
class BoxOnSeat final : public engine::CopyableComponent<BoxOnSeat>, public ISeatPickup {
public:
    std::string type = "mystery";
    // Kill() counts instead of destroying the box, so a test can still read the object afterwards
    // and see that it was taken exactly once.
    int kills = 0;
    std::string pickupTypeName() const override { return type; }
    void Kill() override { ++kills; }
};

// A room with the start seat at (0, -6) and two seats at (-5, -1) and (5, -1), so that a walk to
// either side mirrors the other. Tests add patrons and pickups, call Play(), then steer the hero
// with Touch and Lift and step the frames.
class HeroTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        Start();
        Room();
        safe = MakeSeat("safe", 0, -6, true);
        left = MakeSeat("seat1", -5, -1);
        right = MakeSeat("seat2", 5, -1);
        hero = MakeHero(safe);
    }
    // Kept out of SetUp so that a test can first place patrons, obstacles or pickups, or change
    // the hero's agent. A failed ASSERT in here leaves this method but not the calling test, which
    // runs on.
    void Play() {
        StartLevel();
        ASSERT_EQ(host.hero(), hero);
        ASSERT_EQ(hero->data.state, HeroData::State::SITTING);
    }
    // Frames until the state is reached (at most `limit` seconds).
    bool Until(HeroData::State state, float limit = 5) {
        // The state is tested before each frame, so a state that already holds returns at once
        // without stepping. The limit is turned into a frame count: with dt at 0.02 s, 5 s would
        // be 250 frames.
        for (int i = 0; i < static_cast<int>(limit / dt) && hero->data.state != state; ++i) Frame();
        return hero->data.state == state;
    }
    engine::Vector3 At() const { return hero->transform().position(); }
    // Reads the animator's layer 0. After a signal has changed the hero's state, a frame must run
    // before the new animation shows here.
    std::string AnimState() const { return hero->heroAnimator->GetCurrentAnimatorStateInfo(0).name; }
    std::shared_ptr<Patron> Shared(Patron* p) { return engine::Ref<Patron>(p).Lock(); }

    Seat* safe = nullptr;
    Seat* left = nullptr;
    Seat* right = nullptr;
    Hero* hero = nullptr;
};

TEST_F(HeroTest, HoldingAPatronsSeatWalksThereBegsAndEatsMealAfterMealUntilTheFingerLifts) {
    PatronConfigData config = Calm();
    Patron* patron = MakePatron(config, left);
    Play();
    Heard<FeedingStarted, std::shared_ptr<Patron>> started(Signal<FeedingStarted>());
    Heard<FeedingEnded, std::shared_ptr<Patron>, bool> ended(Signal<FeedingEnded>());
    Heard<IncreaseScore, int> score(Signal<IncreaseScore>());
    Heard<HeroLeftPatron, std::shared_ptr<Patron>> leftPatron(Signal<HeroLeftPatron>());

    // The finger stays down until Lift(), and that is what keeps the hero eating meal after meal.
    Touch(-5, -1);
    Frame();
    EXPECT_EQ(hero->data.state, HeroData::State::WALKING);
    // The seat field already names the destination while the hero is still walking to it.
    EXPECT_EQ(hero->data.seat.Get(), left);
    ASSERT_TRUE(Until(HeroData::State::FEEDING));
    // The stand spots lie 1.5 to either side of the seat, at -6.5 and -3.5. The hero comes from x
    // = 0, so -3.5 is the nearer one.
    EXPECT_NEAR(At().x, -3.5f, 0.15f) << "the nearer stand spot";
    EXPECT_NEAR(At().y, -1, 0.15f);
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(hero->data.patron.Get(), patron);
    EXPECT_EQ(hero->flipping.x, -1) << "the patron is on its left";

    // The meal is full after 1 s, complete only once the eat animation (0.5 s) is over.
    Seconds(1.1f);
    EXPECT_EQ(score.count, 0);
    EXPECT_EQ(AnimState(), "Eating");
    Seconds(0.5f);
    EXPECT_EQ(score.count, 1);
    EXPECT_EQ(ended.count, 1);
    EXPECT_TRUE(std::get<1>(ended.last));
    EXPECT_EQ(started.count, 2) << "the next meal starts at once";
    EXPECT_EQ(hero->data.state, HeroData::State::FEEDING);
    // A full cycle takes 1 + 0.5 = 1.5 s. By now about 3.2 s have passed since the feeding began,
    // so the second meal ended at about 3.0 s and the third is under way.
    Seconds(1.6f);
    EXPECT_EQ(score.count, 2);

    Lift();
    Frame();
    // Two completed meals and the one broken off by lifting the finger.
    EXPECT_EQ(ended.count, 3);
    EXPECT_FALSE(std::get<1>(ended.last)) << "the meal is broken off";
    EXPECT_EQ(leftPatron.count, 1);
    EXPECT_EQ(patron->data.feedTime, 0);
    EXPECT_EQ(hero->data.state, HeroData::State::WALKING);
    ASSERT_TRUE(Until(HeroData::State::SITTING));
    EXPECT_EQ(hero->data.seat.Get(), safe);
    EXPECT_NEAR(At().x, 0, 1e-4);
    EXPECT_NEAR(At().y, -6, 1e-4) << "on the sitting spot";
    // The drawing's depth follows the height: 5 * -6 - 1.72 = -31.72. A hero lower in the room
    // gets a smaller z and so is drawn nearer the camera.
    EXPECT_NEAR(hero->visual->transform().position().z, 5 * -6 - 1.72f, 1e-4);
    EXPECT_TRUE(hero->isSafe());
}

TEST_F(HeroTest, LiftingWithinReachOfTheStandUpSpotSitsAgainWithoutWalking) {
    // The wide stopping distance keeps the hero within reach of its start for the first frames of
    // the walk, so that lifting the finger there counts as already being back.
    hero->GetComponent<engine::NavAgent2D>()->stoppingDistance = 0.5f;  // reach 0.6
    Play();
    Touch(5, -1);
    Frame();  // stands up onto the stand-up spot and sets off
    ASSERT_EQ(hero->data.state, HeroData::State::WALKING);
    Lift();
    Frames(2);  // the input of the walk's first frame is skipped
    EXPECT_EQ(hero->data.state, HeroData::State::SITTING);
    EXPECT_EQ(hero->data.seat.Get(), safe);
    // A path left running would have carried the hero off the seat during these frames.
    Frames(30);
    EXPECT_NEAR(At().y, -6, 1e-4) << "the walk was stopped";
}

TEST_F(HeroTest, TouchingTheStartSeatOrNothingWhileSittingThereDoesNothing) {
    Play();
    auto* agent = hero->GetComponent<engine::NavAgent2D>();
    Touch(0, -6);
    Frames(3);
    Lift();
    Frames(3);
    EXPECT_EQ(hero->data.state, HeroData::State::SITTING);
    // The state alone could hide a walk that was begun and cancelled, so the agent is checked for
    // a leftover path as well.
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(HeroTest, TheSeatNearestTheCameraWinsAndATouchBlockerCancelsTheTouch) {
    Play();
    // Three seats at the same place, at depths 2, -3 and -3. The farthest is made first, so
    // winning by order of creation alone would pick the wrong one, while the two equal depths test
    // the tie.
    Seat* behind = MakeSeat("behind", 5, 4, false, 2);
    Seat* front = MakeSeat("front", 5, 4, false, -3);
    Seat* tie = MakeSeat("tie", 5, 4, false, -3);
    EXPECT_EQ(hero->getSeatAt({5, 4}), front) << "smallest z; of equal ones the earlier";
    (void)behind;
    (void)tie;

    engine::LogCapture log;
    // No seat lies at this point, so the result is null and the miss is logged.
    EXPECT_EQ(hero->getSeatAt({0, 6}), nullptr);
    EXPECT_TRUE(log.Contains("NO INTERSECTIONS"));

    auto* blocker = engine::SceneObject::Create("blocker");
    blocker->SetLayer(Layer("TouchBlockers"));
    blocker->SetTag("TouchBlocker");
    // The blocker lies at z = -10, in front of all three seats. The touch is then dropped
    // altogether and does not fall through to the seat behind.
    blocker->transform().SetPosition({5, 4, -10});
    blocker->AddComponent<engine::BoxCollider2D>(engine::Vector2{1, 1})->isTrigger = true;
    EXPECT_EQ(hero->getSeatAt({5, 4}), nullptr);
    EXPECT_TRUE(log.Contains("BLOCKER!"));
}

TEST_F(HeroTest, AMysteryBoxIsCountedAndStockedOnArrivalNotOnTouch) {
    auto* box = right->sceneObject().AddComponent<BoxOnSeat>();
    // The seat refers to the pickup as a plain Component, so the hero has to find the ISeatPickup
    // interface on it.
    right->pickup = engine::Ref<engine::Component>(box);
    Play();
    Heard<SingleUseItemQuantuityChanged, std::string, std::string> changed(Signal<SingleUseItemQuantuityChanged>());
    Touch(5, -1);
    Frame();
    // The hero is on its way by now, and nothing may be counted until it stands at the seat.
    EXPECT_EQ(host.boxes, 0);
    ASSERT_TRUE(Until(HeroData::State::STANDING));
    EXPECT_EQ(host.boxes, 1);
    EXPECT_EQ(inventory->GetQuantity("MysteryBox"), 1);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(std::get<0>(changed.last), "MysteryBox");
    EXPECT_EQ(box->kills, 1);
    // The hero stops at the nearer spot, x = 3.5, so the seat at 5 is on its right.
    EXPECT_EQ(hero->flipping.x, 1);
}

TEST_F(HeroTest, APowerUpOnTheSeatStartsOnArrivalWithTheHeroStandingOrBegging) {
    auto lying = std::make_shared<Powerup>();
    const Seat* holding = right;
    // Captures by reference, so reassigning holding below moves the power-up to the other seat
    // without a new callback.
    host.powerOnSeat = [&](const Seat* seat) { return seat == holding ? lying : nullptr; };
    Play();
    std::vector<Powerup*> started;
    Signal<PowerUpStarted>()->AddListener([&](std::shared_ptr<Powerup> p) { started.push_back(p.get()); });
    Touch(5, -1);
    ASSERT_TRUE(Until(HeroData::State::STANDING));
    EXPECT_EQ(started, std::vector<Powerup*>{lying.get()});

    // With a patron on the left seat, the second arrival ends in begging instead of standing, and
    // the power-up must start there too.
    MakePatron(Calm(), left);
    holding = left;
    Frame();
    Touch(-5, -1);
    ASSERT_TRUE(Until(HeroData::State::FEEDING));
    EXPECT_EQ(started.size(), 2u);
}

// LevelWon is dispatched from within the IncreaseScore listener, so the win reaches the hero while
// it is still completing the meal. The meal has to be reported as completed once, and the hero
// must then see that it has won before it would start the next.
TEST_F(HeroTest, AMealThatWinsTheLevelEndsCompletedAndStartsNoOther) {
    MakePatron(Calm(), left);
    Play();
    Heard<FeedingStarted, std::shared_ptr<Patron>> started(Signal<FeedingStarted>());
    Heard<FeedingEnded, std::shared_ptr<Patron>, bool> ended(Signal<FeedingEnded>());
    // The controller wins the level on the first meal's credits.
    Signal<IncreaseScore>()->AddListener([this](int) { Signal<LevelWon>()->Dispatch(true); });
    Touch(-5, -1);
    ASSERT_TRUE(Until(HeroData::State::FEEDING));
    ASSERT_TRUE(Until(HeroData::State::WON, 3));
    EXPECT_EQ(ended.count, 1);
    EXPECT_TRUE(std::get<1>(ended.last));
    // Gives a wrongly started second meal time to show up in the count.
    Frames(120);
    EXPECT_EQ(started.count, 1);
}

TEST_F(HeroTest, APatronThatBlocksAsTheMealCompletesLeavesTheHeroStandingBesideIt) {
    PatronConfigData config = Calm();
    config.numMealsTilBlock = 1;
    // Much longer than the waits below, so the patron cannot stop blocking while the test is still
    // looking.
    config.blockingDuration = 10;
    Patron* patron = MakePatron(config, left);
    Play();
    Touch(-5, -1);
    ASSERT_TRUE(Until(HeroData::State::FEEDING));
    ASSERT_TRUE(Until(HeroData::State::STANDING, 3));
    EXPECT_TRUE(patron->isBlocking());
    // The hero keeps its patron while it is refused, which lets it be fed later without walking
    // there again.
    EXPECT_EQ(hero->data.patron.Get(), patron);
    Frames(2);
    EXPECT_TRUE(patron->isHandRaised());
}

TEST_F(HeroTest, TheDishHalvesTheMealAndAnEatClipAsLongAsTheBeggingIsReported) {
    PatronConfigData config = Calm();
    // Exactly the length of the eat animation. The report comes for equal lengths too, although
    // its text speaks of shorter ones.
    config.mealDuration = 0.5f;
    MakePatron(config, left);
    Play();
    EXPECT_EQ(hero->feedingSpeedupFactor(), 1);
    host.powerType = 5;
    // A factor of 2 fills a meal of 1 s in 0.5 s.
    EXPECT_EQ(hero->feedingSpeedupFactor(), 2);
    // Put back to 0 so that the walk and the meal below run without the speed-up.
    host.powerType = 0;
    engine::LogCapture log;
    Touch(-5, -1);
    ASSERT_TRUE(Until(HeroData::State::FEEDING));
    EXPECT_TRUE(log.Contains("Begging time mustn't be shorter than eating animation length!"));
}

TEST_F(HeroTest, ABlockingPatronGetsItsHandRaisedAndFeedsTheHeroOnceItStopsBlocking) {
    PatronConfigData config = Calm();
    config.numMealsTilBlock = 1;
    config.blockingDuration = 1;
    Patron* patron = MakePatron(config, right);
    Play();
    // Called straight from the test, so the patron is blocking before the hero has set off. The
    // block lasts 1 s, and the checks below rely on it still holding when the hero arrives.
    patron->CompleteFeedingCycle();  // its one meal before blocking
    ASSERT_TRUE(patron->isBlocking());
    Heard<FeedingStarted, std::shared_ptr<Patron>> started(Signal<FeedingStarted>());
    Touch(5, -1);
    ASSERT_TRUE(Until(HeroData::State::STANDING));
    EXPECT_GE(Plays("patron-block-deny"), 2);
    Frame();
    EXPECT_TRUE(patron->isHandRaised());
    // The patron sits at x = 5 and the hero stands at 3.5, to its left, hence the negative side.
    EXPECT_EQ(patron->animator->GetFloat("Blend"), -1) << "the hand goes up on the hero's side";
    EXPECT_EQ(started.count, 0);
    // The finger is still down and the hero has not moved, so the end of the block alone starts
    // the meal.
    ASSERT_TRUE(Until(HeroData::State::FEEDING, 2));
    EXPECT_EQ(started.count, 1);
    Frames(2);
    EXPECT_TRUE(patron->isHandLowered());
}

TEST_F(HeroTest, ASeatWithoutAReachableStandSpotMovesNothingAndIsTriedAgain) {
    Seat* outside = MakeSeat("outside", 8.8f, 0);  // its spots at 7.3 and 10.3: one inside the map
    // The table is 1 wide and centred on x = 7.3, so it covers 6.8 to 7.8 and takes the one stand
    // spot that lies inside the map.
    auto* table = engine::SceneObject::Create("table");
    table->SetLayer(Layer("Obstacles"));
    table->transform().SetPosition({7.3f, 0, 0});
    table->AddComponent<engine::BoxCollider2D>(engine::Vector2{1, 1});
    Play();
    Touch(8.8f, 0);
    Frames(3);
    EXPECT_EQ(hero->data.state, HeroData::State::SITTING);
    EXPECT_EQ(hero->data.seat.Get(), safe);
    // Removed at once, with no new touch, so the walk that follows comes from the hero trying the
    // held seat again.
    engine::DestroyImmediate(table);
    Frames(2);
    EXPECT_EQ(hero->data.state, HeroData::State::WALKING) << "tried again while the finger stays";
    EXPECT_EQ(hero->data.seat.Get(), outside);
}

TEST_F(HeroTest, ARefusedWalkIsLoggedAndASittingHeroSitsDownAgain) {
    // The agent gets a map of its own, 3 by 3 around the start seat, reaching from -1.5 to 1.5 in
    // x. The spot beside the right seat, at 3.5, is outside it, so the agent refuses the walk.
    auto* small = engine::SceneObject::Create("small map");
    small->transform().SetPosition({0, -6, 0});
    small->AddComponent<engine::BoxCollider2D>(engine::Vector2{3, 3});
    hero->GetComponent<engine::NavAgent2D>()->map = engine::Ref<engine::NavMap2D>(small->AddComponent<engine::NavMap2D>());
    Play();
    engine::LogCapture log;
    Touch(5, -1);
    Frame();
    EXPECT_TRUE(log.Contains("DIDNT FIND PATH"));
    EXPECT_EQ(hero->data.state, HeroData::State::SITTING);
    // The seat has to return to the start seat, or the hero would sit in one place and name
    // another as its own.
    EXPECT_EQ(hero->data.seat.Get(), safe);
}

TEST_F(HeroTest, ABeamHitCountsOnlyAwayFromSafetyWhilePlaying) {
    Heard<Caught> caught(Signal<Caught>());
    hero->ReactToBeamHit(false);
    EXPECT_EQ(caught.count, 0) << "before the level: not playing";
    Play();
    hero->ReactToBeamHit(false);
    EXPECT_EQ(caught.count, 0) << "sitting on the start seat";

    Touch(5, -1);
    Frame();
    ASSERT_EQ(hero->data.state, HeroData::State::WALKING);
    // Puts the hero 1 to the right of the start seat and 0.5 above it while its state stays
    // WALKING, so it is the place that protects it here and not sitting down.
    hero->transform().SetPosition({1, -5.5f, 0});
    hero->ReactToBeamHit(false);
    EXPECT_EQ(caught.count, 0) << "walking inside the start seat's area";

    ASSERT_TRUE(Until(HeroData::State::STANDING));
    // Power type 1 hides the hero from the beam, although it now stands away from the start seat.
    host.powerType = 1;
    hero->ReactToBeamHit(false);
    EXPECT_EQ(caught.count, 0) << "invisible";
    host.powerType = 0;
    // The flag tells whose beam it was, and the host keeps the latest answer: PRINCIPAL here, then
    // WATCHER after the second hit.
    hero->ReactToBeamHit(true);
    EXPECT_EQ(caught.count, 1);
    EXPECT_EQ(host.caughtBy, LevelActorHost::CaughtBy::PRINCIPAL);
    hero->ReactToBeamHit(false);
    EXPECT_EQ(host.caughtBy, LevelActorHost::CaughtBy::WATCHER);

    Signal<LevelFailed>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    EXPECT_EQ(hero->data.state, HeroData::State::FAILED);
    hero->ReactToBeamHit(false);
    // The two hits above, with the hit after the failure left out.
    EXPECT_EQ(caught.count, 2) << "after the level's end nothing more";
    Frame();
    EXPECT_EQ(AnimState(), "Lost");
}

TEST_F(HeroTest, TheLevelsEndsStopTheHeroAndAReviveSeatsItOnTheStartSeat) {
    Patron* patron = MakePatron(Calm(), left);
    Play();
    Heard<FeedingEnded, std::shared_ptr<Patron>, bool> ended(Signal<FeedingEnded>());
    Touch(-5, -1);
    ASSERT_TRUE(Until(HeroData::State::FEEDING));

    Signal<LevelFailed>()->Dispatch(LevelEndCause::QUIT);
    EXPECT_EQ(hero->data.state, HeroData::State::FEEDING) << "QUIT changes no state";
    EXPECT_EQ(ended.count, 1) << "but breaks the meal off";
    EXPECT_FALSE(std::get<1>(ended.last));
    // The finger still holds the seat, so a hero that went on playing would walk or eat during
    // these frames.
    Frames(10);
    EXPECT_EQ(hero->data.state, HeroData::State::FEEDING) << "no gameplay callback runs";

    // The hero is reseated within the dispatch itself: state, seat, patron and position are all
    // checked before the next frame.
    Signal<ReviveSuccess>()->Dispatch(10);
    EXPECT_EQ(hero->data.state, HeroData::State::SITTING);
    EXPECT_EQ(hero->data.seat.Get(), safe);
    EXPECT_FALSE(hero->data.patron);
    EXPECT_NEAR(At().y, -6, 1e-4);
    // The touch from the start of the test was not lifted, so the first frame after the revive
    // sends the hero off again.
    Frame();
    EXPECT_EQ(hero->data.state, HeroData::State::WALKING) << "the finger still holds the seat";

    Signal<LevelWon>()->Dispatch(true);
    EXPECT_EQ(hero->data.state, HeroData::State::WON);
    // The win arrives in the middle of a walk, so the path has to be dropped or the hero would go
    // on moving.
    EXPECT_FALSE(hero->GetComponent<engine::NavAgent2D>()->hasPath());
    Frame();
    EXPECT_EQ(AnimState(), "Won");
    (void)patron;
}

TEST_F(HeroTest, PausingSilencesTheWalkingLoopAFrameLater) {
    Play();
    Touch(5, -1);
    Frame();
    EXPECT_GE(Plays("mogwin-walking-loop"), 1);
    // The log also holds what was played before, so its present size marks where the records after
    // the pause begin.
    const auto stopsBefore = engine::AudioPlayLog::Records().size();
    Signal<LevelTogglePause>()->Dispatch(true);
    // Looks for a stop of any clip, because none is expected before the next frame. The loop
    // further down asks for the walking clip by name.
    bool stoppedAtOnce = false;
    for (std::size_t i = stopsBefore; i < engine::AudioPlayLog::Records().size(); ++i)
        stoppedAtOnce |= engine::AudioPlayLog::Records()[i].action == engine::AudioAction::Stop;
    EXPECT_FALSE(stoppedAtOnce);
    Frame();
    bool stopped = false;
    for (std::size_t i = stopsBefore; i < engine::AudioPlayLog::Records().size(); ++i)
        stopped |= engine::AudioPlayLog::Records()[i].action == engine::AudioAction::Stop &&
                   engine::AudioPlayLog::Records()[i].clip == "mogwin-walking-loop";
    EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// Adds nothing to the base; it gives the template test a suite of its own without the room and
// hero that HeroTest sets up.
class ActorTemplatesTest : public ActorWorld {};

TEST_F(ActorTemplatesTest, DescribedHeroesAndPatronsFindTheirPartsByName) {
    // The templates name their components as "Hero" and "Patron", so the types must be registered
    // before a template is loaded.
    ActorComponentTypes::Register();
    auto child = [](const char* name, nlohmann::json children = nlohmann::json::array()) {
        return nlohmann::json{{"name", name}, {"children", children}};
    };
    // The settings give the clip as the bare number 0.25, which becomes a clip of that length. The
    // visual, the default hero and the costumes are not in the settings and have to be found by
    // the names of the children.
    engine::ResourceFiles::AddTemplate(
        "Prefabs/hero_test",
        {{"name", "hero_test"},
         {"components", {{{"type", "Hero"}, {"settings", {{"eatingAnimationClip", 0.25}}}}}},
         {"children", {child("visual", {child("defaultHero"), child("Outfit")}),
                       child("costumes", {child("Hero_ghost_powerup"), child("Hero_cute_powerup")})}}});
    // The setting for angryFX is a path, "effects/anger", which leads to a grandchild. No crying
    // effect is described, and its reference must then stay empty without stopping the patron from
    // being built.
    engine::ResourceFiles::AddTemplate(
        "Prefabs/patron_test",
        {{"name", "patron_test"},
         {"components", {{{"type", "Patron"}, {"settings", {{"angryFX", "effects/anger"}}}}}},
         {"children", {child("visual", {child("figure")}), child("effects", {child("anger")}), child("teleportFX")}}});
    Start();
    engine::SceneObject* hero = engine::Instantiate(*engine::ResourceFiles::LoadTemplate("Prefabs/hero_test"));
    engine::SceneObject* patron = engine::Instantiate(*engine::ResourceFiles::LoadTemplate("Prefabs/patron_test"));
    auto* h = hero->GetComponent<Hero>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->visual->name(), "visual");
    EXPECT_EQ(h->defaultHero->name(), "defaultHero");
    EXPECT_EQ(h->costumes.size(), 2u);
    // Asserted first, because the next line reads the clip's length through the pointer.
    ASSERT_TRUE(h->eatingAnimationClip);
    EXPECT_FLOAT_EQ(h->eatingAnimationClip->length(), 0.25f);
    auto* p = patron->GetComponent<Patron>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->visual->name(), "visual");
    EXPECT_EQ(p->angryFX->name(), "anger");
    EXPECT_EQ(p->teleportFX->name(), "teleportFX");
    EXPECT_FALSE(p->cryingFX) << "the crying effect may be missing";
}

}  // namespace
}  // namespace Zintar::testing
