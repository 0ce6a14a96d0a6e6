// A patron's meals, moods, blocking, credits and angry alerts, fed by a hero
// that records what it is told; the meal cycle's end is called as the hero
// calls it.
#include <gtest/gtest.h>

#include "../support/ActorWorld.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Text.h"

namespace Zintar::testing {
namespace {

// Takes every meal's progress; the patron's meal speed-up is the factor.
struct RecordingHero final : IFeedingHero {
    // At 1 a meal fills in its configured mealDuration; a test raises it in the middle of a meal
    // to see the rest fill faster.
    float factor = 1;
    // One entry per Feeding call, so the size shows whether a patron is still feeding and back()
    // gives its latest progress. At least one feeding frame must have run before back() may be
    // read.
    std::vector<float> progress;
    engine::Vector3 at{0, 0, 0};
    engine::Vector3 heroPosition() const override { return at; }
    void Feeding(float p) override { progress.push_back(p); }
    float feedingSpeedupFactor() const override { return factor; }
    // The answers here are fixed and do not follow the signals, so each test starts and ends
    // feeding itself by dispatching FeedingStarted and FeedingEnded.
    bool isFeeding() const override { return true; }
    bool isStanding() const override { return false; }
    bool hasWon() const override { return false; }
    const Food* activeFoodPiece() const override { return nullptr; }
};

// Drives patrons through signals and stepped frames, without a real hero. gtest builds a new
// fixture for each test, so every test begins with an empty progress record and a factor of 1.
class PatronTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        // Set before a test makes its patrons, so that their progress reaches the recorder.
        host.heroSet = &hero;
    }
    // A started patron in a started level.
    Patron* Seated(const PatronConfigData& config) {
        // A test that loops over cases calls Start itself and then comes here several times; the
        // check keeps the one running context instead of starting another.
        if (!context) Start();
        Patron* patron = MakePatron(config, MakeSeat("seat", 5, -1));
        // The new patron gets its first frame before the two level signals, which then follow in
        // the level's order: initialised, then started.
        Frame();
        Signal<LevelInitialized>()->Dispatch(nullptr);
        Signal<GameplayStarted>()->Dispatch();
        return patron;
    }
    // The signals carry shared pointers. Locking a Ref joins the patron's existing ownership,
    // whereas a shared_ptr built straight from the raw pointer would be a second owner and delete
    // the patron twice.
    std::shared_ptr<Patron> Shared(Patron* p) { return engine::Ref<Patron>(p).Lock(); }
    // Meals completed as the hero completes them: begun, then the cycle closed.
    void Meals(Patron* patron, int n) {
        // No frame is stepped between the three calls, so n meals take no game time and neither
        // the cooldown nor the alert timer moves on. With n = 0 nothing is dispatched, which the
        // mood table uses for patrons left alone.
        for (int i = 0; i < n; ++i) {
            Signal<FeedingStarted>()->Dispatch(Shared(patron));
            patron->CompleteFeedingCycle();
            Signal<FeedingEnded>()->Dispatch(Shared(patron), true);
        }
    }
    RecordingHero hero;
};

// The meal lasts 1 s. Half a second at factor 1 brings it to about 0.5; 0.3 s at factor 2 would
// add 0.6 and reach 1.1, so the expected 1.0 also proves the cap.
TEST_F(PatronTest, BeggingFillsTheMealOverItsDurationScaledByTheHerosSpeedUp) {
    PatronConfigData config = Calm();
    config.mealDuration = 1;
    Patron* patron = Seated(config);
    // Attached before feeding starts. Attached later it would miss the first updates, and its
    // count could not match the number of progress entries.
    Heard<FeedingUpdate, float, std::shared_ptr<Patron>> updates(Signal<FeedingUpdate>());
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    EXPECT_TRUE(patron->isFeeding());
    Seconds(0.5f);
    // Progress grows frame by frame, so the halfway value is checked with a tolerance and not
    // exactly.
    EXPECT_NEAR(hero.progress.back(), 0.5f, 0.02f);
    EXPECT_EQ(updates.count, static_cast<int>(hero.progress.size()));
    EXPECT_EQ(std::get<1>(updates.last).get(), patron);

    hero.factor = 2;  // the dish power-up
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(hero.progress.back(), 1.0f) << "progress stops at 1";

    Signal<FeedingEnded>()->Dispatch(Shared(patron), false);
    EXPECT_FALSE(patron->isFeeding());
    // Taken after the end signal; one more Feeding call in the next three frames would change the
    // size.
    const auto fed = hero.progress.size();
    Frames(3);
    EXPECT_EQ(hero.progress.size(), fed) << "an idle patron feeds nobody";
}

// With both thresholds at 2, the second meal annoys and the fourth angers, while the first and
// third change nothing. Reaching a threshold starts the count again, hence 0 after the fourth
// meal.
TEST_F(PatronTest, MoodsEscalateOnExactCountsAndCalmDownAfterTheCooldown) {
    PatronConfigData config = Calm();
    config.numMealsCalmToAnnoyed = 2;
    config.numMealsAnnoyedToAngry = 2;
    config.angerCooldown = 1;
    Patron* patron = Seated(config);
    std::vector<Mood> switches;
    // Added once the patron is seated, so the list holds only changes caused by the meals and the
    // cooldown. The third meal leaves the patron annoyed and must add no second ANNOYED.
    Signal<PatronSwitchMood>()->AddListener([&](Mood mood, std::shared_ptr<Patron>) { switches.push_back(mood); });

    const Mood expected[] = {Mood::CALM, Mood::ANNOYED, Mood::ANNOYED, Mood::ANGRY};
    for (Mood mood : expected) {
        Meals(patron, 1);
        EXPECT_EQ(patron->data.mood, mood);
    }
    EXPECT_EQ(switches, (std::vector<Mood>{Mood::ANNOYED, Mood::ANGRY}));
    EXPECT_EQ(patron->data.succesiveFeedsCount, 0);

    // The meals took no game time, so the cooldown of 1 s is still whole here: 0.9 s falls short
    // of it and 1.1 s in total passes it.
    Seconds(0.9f);
    EXPECT_EQ(patron->data.mood, Mood::ANGRY) << "not before the cooldown";
    Seconds(0.2f);
    EXPECT_EQ(patron->data.mood, Mood::CALM) << "an angry patron returns straight to its initial mood";
    EXPECT_EQ(switches.back(), Mood::CALM);
}

TEST_F(PatronTest, APatronNeverCalmsBelowItsInitialMood) {
    struct Case {
        Mood initial;
        int meals;  // to make it angrier
        Mood after;
        Mood calmed;
    };
    // The rows without meals wait out the cooldown at the initial mood and must stay there. The
    // middle row climbs one step with its two meals and falls back that one step, to ANNOYED and
    // not to CALM.
    const Case cases[] = {{Mood::ANNOYED, 0, Mood::ANNOYED, Mood::ANNOYED},
                          {Mood::ANNOYED, 2, Mood::ANGRY, Mood::ANNOYED},
                          {Mood::ANGRY, 0, Mood::ANGRY, Mood::ANGRY}};
    Start();
    for (const auto& c : cases) {
        PatronConfigData config = Calm();
        config.initialMood = c.initial;
        config.numMealsAnnoyedToAngry = 2;
        config.angerCooldown = 0.5f;
        Patron* patron = Seated(config);
        Meals(patron, c.meals);
        EXPECT_EQ(patron->data.mood, c.after);
        // Twice the cooldown of 0.5 s, so a patron that could calm further would have done so by
        // now.
        Seconds(1);
        EXPECT_EQ(patron->data.mood, c.calmed) << static_cast<int>(c.initial) << " after " << c.meals;
        // Removed at once, because the next case dispatches the level and feeding signals again
        // and a patron left over from this one could still hear them.
        engine::DestroyImmediate(&patron->sceneObject());
    }
}

// The second meal annoys. The third is only the first of two towards angry, but it uses up the
// three meals before blocking, so the patron blocks while still ANNOYED. That leaves an anger for
// the end of blocking to clear.
TEST_F(PatronTest, BlockingComesAfterItsMealsLastsItsDurationAndEndsEveryAnger) {
    PatronConfigData config = Calm();
    config.numMealsCalmToAnnoyed = 2;
    config.numMealsAnnoyedToAngry = 2;
    config.numMealsTilBlock = 3;
    config.blockingDuration = 1;
    Patron* patron = Seated(config);
    Heard<PatronBlockingStarted, std::shared_ptr<Patron>> started(Signal<PatronBlockingStarted>());
    Heard<PatronBlockingEnded, std::shared_ptr<Patron>> ended(Signal<PatronBlockingEnded>());

    Meals(patron, 2);
    EXPECT_FALSE(patron->isBlocking());
    Meals(patron, 1);
    EXPECT_TRUE(patron->isBlocking()) << "right after the third meal";
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(patron->data.mood, Mood::ANNOYED);
    EXPECT_EQ(Plays("patron-block-deny"), 1);

    // Blocking, it gives nothing even while begged from.
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    // Read after the begging signal, so the comparison covers the whole half second of begging at
    // a blocking patron.
    const auto fed = hero.progress.size();
    Seconds(0.5f);
    EXPECT_EQ(hero.progress.size(), fed);
    // Together with the 0.5 s above this makes 1.1 s, just past the blocking duration of 1 s.
    Seconds(0.6f);
    EXPECT_FALSE(patron->isBlocking());
    EXPECT_EQ(ended.count, 1);
    EXPECT_EQ(patron->data.mood, Mood::CALM) << "blocking ends every anger";
    // The countdown to the next block is back at its configured value, so another three meals are
    // needed.
    EXPECT_EQ(patron->numFeedsToBlock, 3);
    EXPECT_EQ(patron->data.succesiveFeedsCount, 0);
    EXPECT_EQ(achievementState->GetAchievementProgress("You_shall_not_pass"), 0) << "only a wizard counts";
}

// The limit is two meals: the first leaves the progress at 0 and the second starts a block and
// makes it 1. Once that block has run out, two more meals start another and make it 2.
TEST_F(PatronTest, AWizardThatStartsBlockingCountsTowardsYouShallNotPass) {
    PatronConfigData config = Calm();
    config.type = PatronConfigData::Type::WIZARD;
    config.numMealsTilBlock = 2;
    config.blockingDuration = 1;
    Patron* patron = Seated(config);
    Meals(patron, 1);
    EXPECT_EQ(achievementState->GetAchievementProgress("You_shall_not_pass"), 0);
    Meals(patron, 1);
    ASSERT_TRUE(patron->isBlocking());
    EXPECT_EQ(achievementState->GetAchievementProgress("You_shall_not_pass"), 1);
    // Outlasts the 1 s block. The ASSERT after it stops the test if the patron still blocks, since
    // the second count needs a block that starts anew.
    Seconds(1.1f);
    ASSERT_FALSE(patron->isBlocking());
    Meals(patron, 2);
    EXPECT_EQ(achievementState->GetAchievementProgress("You_shall_not_pass"), 2) << "each start of blocking counts";
}

TEST_F(PatronTest, CreditsPerMealFollowDoublePointsAndTheRandomChange) {
    struct Case {
        int scorePerMeal;
        bool doublePoints;
        int chance;
        int percent;
        int credits;
        bool x2, half;
    };
    // The chances take luck out of the table. The draws go up to 100 and must lie below the
    // chance, so 101 makes the change certain and 0 rules it out. The first row may use 100, as
    // its single point stays 1 whatever is drawn.
    const Case cases[] = {
        {1, false, 100, 100, 1, false, false},  // one point never changes
        {2, true, 101, 100, 8, true, false},    // doubled, then +100 %
        {3, false, 101, -50, 2, false, true},   // 3 + trunc(-1.5)
        {4, false, 101, 25, 5, false, false},   // other changes show no marker
        {4, false, 0, 100, 4, false, false},
    };
    Start();
    std::vector<int> credited;
    // One listener serves all the cases, which is why the list is cleared before each case's meal.
    Signal<IncreaseScore>()->AddListener([&](int c) { credited.push_back(c); });
    for (const auto& c : cases) {
        PatronConfigData config = Calm();
        config.scorePerMeal = c.scorePerMeal;
        config.doublePoints = c.doublePoints;
        config.chanceToChangeFullPoints = c.chance;
        config.percentChangePoints = c.percent;
        Patron* patron = Seated(config);
        credited.clear();
        Meals(patron, 1);
        // Comparing with a list of one element checks the number of credits as well as the amount:
        // a meal must dispatch IncreaseScore exactly once.
        EXPECT_EQ(credited, std::vector<int>{c.credits}) << c.scorePerMeal << " " << c.percent;
        EXPECT_EQ(patron->doublePointsRandomlyFactor, c.x2);
        EXPECT_EQ(patron->halfPointsRandomlyFactor, c.half);
        engine::DestroyImmediate(&patron->sceneObject());
    }
}

// About 4 of the 400 patrons should draw 100 and keep their full score. The bounds ask for at
// least one such patron and allow at most 19, so a chance that always applied, or one that missed
// often, would fail.
TEST_F(PatronTest, AChanceOfOneHundredAppliesInNinetyNineDrawsOfOneHundred) {
    Start();
    PatronConfigData config = Calm();
    config.scorePerMeal = 2;
    config.chanceToChangeFullPoints = 100;
    config.percentChangePoints = 100;
    std::vector<Patron*> patrons;
    // The draw needs neither a seat nor a started level, only the patron's first frame, so a
    // single Frame settles all 400.
    for (int i = 0; i < 400; ++i) patrons.push_back(MakePatron(config, nullptr));
    Frame();
    int applied = 0;
    // A change of +100 % is held as the factor 1.0; the comparison adds 1 for each patron that got
    // it.
    for (Patron* p : patrons) applied += p->fullScoreChangeFactor == 1.0f;
    EXPECT_LT(applied, 400) << "a draw of 100 is not below the chance";
    EXPECT_GT(applied, 380);
}

// Begins where the mood tests end, with a patron already angry, and steps the feeding time after
// which it alerts.
class AngryAlertTest : public PatronTest {
protected:
    // With both thresholds at 1, two meals lead from calm through annoyed to angry. The mode is
    // set before the patron is made, so the patron lives in that mode from its first frame.
    Patron* Angry(GameDefinitions::GameModes mode = GameDefinitions::GameModes::BASIC) {
        host.mode = mode;
        PatronConfigData config = Calm();
        config.numMealsCalmToAnnoyed = 1;
        config.numMealsAnnoyedToAngry = 1;
        // The tests feed for a few seconds at most, a small part of 100 s, so no meal fills up by
        // itself and disturbs the timer.
        config.mealDuration = 100;  // meals are completed by hand
        Patron* patron = Seated(config);
        Meals(patron, 2);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a pointer.
        EXPECT_EQ(patron->data.mood, Mood::ANGRY);
        return patron;
    }
};

TEST_F(AngryAlertTest, AnAngryPatronAlertsAfterAFifthOfASecondOfFeedingAndThenNotAgain) {
    Patron* patron = Angry();
    // Both listeners are attached after the patron has been angered by its meals, so they count
    // only what the feeding below causes.
    Heard<PatronAngered, std::shared_ptr<Patron>> angered(Signal<PatronAngered>());
    Heard<AlertWatcher, std::shared_ptr<Patron>> alerts(Signal<AlertWatcher>());
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    // 0.15 s is short of the 0.2 s limit, and the next 0.1 s brings the feeding to 0.25 s, past
    // it.
    Seconds(0.15f);
    EXPECT_EQ(alerts.count, 0);
    Seconds(0.1f);
    EXPECT_EQ(alerts.count, 1);
    EXPECT_EQ(angered.count, 1);
    EXPECT_EQ(std::get<0>(alerts.last).get(), patron);
    EXPECT_TRUE(patron->angryFX->activeSelf());
    EXPECT_EQ(Plays("patron-anger-start"), 1);

    patron->CompleteFeedingCycle();  // a further meal does not set the timer again
    // Five times the alert delay: a timer set again by the completed meal would have alerted
    // within it.
    Seconds(1);
    EXPECT_EQ(alerts.count, 1);

    // Walking away and coming back alerts again after 0.2 s of feeding.
    Signal<FeedingEnded>()->Dispatch(Shared(patron), false);
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    Seconds(0.25f);
    EXPECT_EQ(alerts.count, 2);
    // The effect began about 0.2 s into this feeding, so at 2.25 s its 2 s have just run out.
    Seconds(2);
    EXPECT_FALSE(patron->angryFX->activeSelf()) << "the anger effect shows for 2 s";
}

// The alert is decided in the moment the feeding time crosses 0.2 s. If something holds it back
// then, the crossing is used up and feeding on does not bring it later; only a new FeedingStarted
// sets the timer again.
TEST_F(AngryAlertTest, ACrossingWhileTheBeamIsStillAimedHereOrTheTeddyBearIsActiveIsLost) {
    Patron* patron = Angry();
    Heard<AlertWatcher, std::shared_ptr<Patron>> alerts(Signal<AlertWatcher>());
    host.targeted = patron;
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    Seconds(0.5f);
    // The hindrance goes only after the crossing, so the following 0.5 s would show an alert that
    // had merely been delayed.
    host.targeted = nullptr;
    Seconds(0.5f);
    EXPECT_EQ(alerts.count, 0) << "lost until the timer is set again";

    Signal<FeedingEnded>()->Dispatch(Shared(patron), false);
    host.powerType = 3;  // the teddy bear
    // Feeding starts anew with the bear already active, so this second crossing falls wholly under
    // it. The patron stays angry, so the missing alert does not come from a calmer mood.
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    Seconds(0.5f);
    EXPECT_EQ(alerts.count, 0);
    EXPECT_EQ(patron->data.mood, Mood::ANGRY);
}

// The two signals part here: PatronAngered still goes out after 0.2 s, while AlertWatcher is held
// back by the mode.
TEST_F(AngryAlertTest, InAngerManagementTheAlertAngersButCallsNoWatcher) {
    Patron* patron = Angry(GameDefinitions::GameModes::ANGER_MANAGEMENT);
    Heard<PatronAngered, std::shared_ptr<Patron>> angered(Signal<PatronAngered>());
    Heard<AlertWatcher, std::shared_ptr<Patron>> alerts(Signal<AlertWatcher>());
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    Seconds(0.3f);
    EXPECT_EQ(angered.count, 1);
    EXPECT_EQ(alerts.count, 0);
}

// Meals are counted under the bear too, so the count passes 2 without any escalation. The three
// meals after it make the count 4, 5 and 6, none of them equal to 2.
TEST_F(PatronTest, WhileTheTeddyBearIsActiveMoodsHoldAndAPassedThresholdNeverEscalates) {
    PatronConfigData config = Calm();
    config.numMealsCalmToAnnoyed = 2;
    Patron* patron = Seated(config);
    host.powerType = 3;
    Meals(patron, 3);
    EXPECT_EQ(patron->data.mood, Mood::CALM);
    host.powerType = 0;
    Meals(patron, 3);
    EXPECT_EQ(patron->data.mood, Mood::CALM) << "the count is past 2 and is only compared for equality";
    EXPECT_EQ(patron->data.succesiveFeedsCount, 6);
}

// Instantiate has to redirect the references between the template's parts to the copied parts.
// Otherwise the copy would move and show the visual and effect of the template.
TEST_F(PatronTest, ACopyFromATemplateLooksAtItsOwnParts) {
    Start();
    Patron* original = MakePatron(Calm(), nullptr, "template");
    Patron* copy = engine::Instantiate(*original);
    EXPECT_EQ(copy->visual->transform().parent(), &copy->transform());
    EXPECT_EQ(copy->angryFX->transform().parent(), &copy->transform());
    // Registration and the search for the animator are checked only after the copy has had its
    // first frame.
    Frame();
    EXPECT_TRUE(copy->registeredWithContext());
    EXPECT_TRUE(copy->animator) << "the figure under its own visual";
}

TEST_F(PatronTest, AConfigurationThatCannotAnnoyIsReportedAndPlayedUnchanged) {
    // Captures from before the patron is made, since the report comes while it is being set up.
    engine::LogCapture log;
    PatronConfigData config = Calm();
    config.numMealsCalmToAnnoyed = 0;
    Patron* patron = Seated(config);
    EXPECT_TRUE(log.Contains("INVALID PARAMETER: patron mealsToAnnoy is 0"));
    // The count runs 1, 2, 3 and never equals a threshold of 0, so the patron stays calm.
    Meals(patron, 3);
    EXPECT_EQ(patron->data.mood, Mood::CALM);
}

TEST_F(PatronTest, AfterAWinThePatronsStandUpInTurnAndAfterAFailureTheyStaySeated) {
    Start();
    Patron* first = MakePatron(Calm(), MakeSeat("a", -5, -1), "first");
    Patron* second = MakePatron(Calm(), MakeSeat("b", 5, -1), "second");
    // Set by hand before the first frame, so the order is known: the first patron stands up at
    // once, the second a second later.
    first->turnDelay = 0;
    second->turnDelay = 1;
    Frame();
    Signal<LevelInitialized>()->Dispatch(nullptr);
    Signal<GameplayStarted>()->Dispatch();
    Signal<LevelWon>()->Dispatch(true);
    Frames(2);
    EXPECT_EQ(first->animator->GetCurrentAnimatorStateInfo(0).name, "Standing");
    EXPECT_EQ(second->animator->GetCurrentAnimatorStateInfo(0).name, "Sitting");
    Seconds(1);
    EXPECT_EQ(second->animator->GetCurrentAnimatorStateInfo(0).name, "Standing");
    // One poof for each patron that stood up. The same number at the end shows that the failure
    // set off none.
    EXPECT_EQ(Plays("wizard-poof"), 2);

    // Seats both patrons again, so that the failure below is tried on sitting patrons and not on
    // standing ones.
    Signal<ReviveSuccess>()->Dispatch(10);
    Frame();
    EXPECT_EQ(first->animator->GetCurrentAnimatorStateInfo(0).name, "Sitting") << "reset";
    Signal<LevelFailed>()->Dispatch(LevelEndCause::FAIL_TIME_OUT);
    Seconds(2);
    EXPECT_EQ(first->animator->GetCurrentAnimatorStateInfo(0).name, "Sitting");
    EXPECT_EQ(Plays("wizard-poof"), 2);
}

// The second meal angers the patron and also uses up its two meals before blocking, so one revive
// has mood, blocking and feeding to undo. Mood and feeding change during the signal, blocking only
// in the next frame.
TEST_F(PatronTest, AReviveInAngerManagementRestoresTheInitialMoodAndEndsBlockingNextFrame) {
    host.mode = GameDefinitions::GameModes::ANGER_MANAGEMENT;
    PatronConfigData config = Calm();
    config.numMealsCalmToAnnoyed = 1;
    config.numMealsAnnoyedToAngry = 1;
    config.numMealsTilBlock = 2;
    // Far longer than the test runs, so the block seen to end after one frame was ended by the
    // revive and not by its duration.
    config.blockingDuration = 10;
    Patron* patron = Seated(config);
    Meals(patron, 2);
    ASSERT_EQ(patron->data.mood, Mood::ANGRY);
    ASSERT_TRUE(patron->isBlocking());
    Signal<FeedingStarted>()->Dispatch(Shared(patron));
    // Attached after the two switches on the way to angry, so a count of 0 speaks for the revive
    // alone.
    Heard<PatronSwitchMood, Mood, std::shared_ptr<Patron>> switches(Signal<PatronSwitchMood>());
    Signal<LevelFailed>()->Dispatch(LevelEndCause::FAIL_OBJECTIVE_UNFULFILLED);

    Signal<ReviveSuccess>()->Dispatch(10);
    EXPECT_EQ(patron->data.mood, Mood::CALM);
    EXPECT_EQ(switches.count, 0) << "set directly";
    EXPECT_FALSE(patron->isFeeding());
    EXPECT_TRUE(patron->isBlocking()) << "until the next gameplay frame";
    Frame();
    EXPECT_FALSE(patron->isBlocking());
    EXPECT_EQ(patron->numFeedsToBlock, 2);
}

TEST_F(PatronTest, TheLevelBuildBindsARowSeatAndMarksAndTheBadgeComesFromItsTemplate) {
    Start();
    // Must be known before the patron's first frames, in which its badge is made from it. The two
    // child images are the ones later expected as emoticonIcon and blockerIcon.
    engine::Resources::AddTemplate("Prefabs/PatronEmoticonState", "PatronEmoticonState", [](engine::SceneObject& root) {
        engine::SceneObject::Create("Emoticon", &root.transform())->AddComponent<engine::Image>();
        engine::SceneObject::Create("BlockIcon", &root.transform())->AddComponent<engine::Image>();
    });
    auto* holder = engine::SceneObject::Create("PatronEmoticonStateHolder");
    Seat* seat = MakeSeat("seat", 5, -1);
    // Made without a seat, so the links checked below can only come from Bind.
    Patron* made = MakePatron(Calm(), nullptr);
    auto* check = engine::SceneObject::Create("check");
    auto* x = engine::SceneObject::Create("x");
    PatronConfigData config = Calm();
    config.numMealsTilBlock = 1;
    // Bind returns the patron found on the object, links seat and patron in both directions and
    // hands over the config, here with a limit of one meal so that a single meal shows the block
    // icon.
    EXPECT_EQ(Patron::Bind(made->sceneObject(), *seat, config, check, x, nullptr), made);
    EXPECT_EQ(seat->GetPatron<Patron>(), made);
    EXPECT_EQ(made->seat.Get(), seat);
    EXPECT_EQ(made->config.numMealsTilBlock, 1);
    Frame();
    Signal<LevelInitialized>()->Dispatch(nullptr);
    EXPECT_FALSE(check->activeSelf()) << "marks hidden at initialisation";
    EXPECT_FALSE(x->activeSelf());
    ASSERT_TRUE(made->patronStateHUD);
    EXPECT_EQ(made->patronStateHUD->transform().parent(), &holder->transform());
    // The badge hangs under the holder and not under the patron, yet takes its x from the seat at
    // 5.
    EXPECT_EQ(made->patronStateHUD->transform().position().x, 5);
    ASSERT_TRUE(made->emoticonIcon);
    ASSERT_TRUE(made->blockerIcon);
    EXPECT_FALSE(made->blockerIcon->sceneObject().activeSelf());
    Signal<GameplayStarted>()->Dispatch();
    Meals(made, 1);
    EXPECT_TRUE(made->blockerIcon->sceneObject().activeSelf());

    engine::LogCapture log;
    // An object without a Patron gives null, and the failed call must not loosen the link already
    // made.
    EXPECT_EQ(Patron::Bind(*engine::SceneObject::Create("bare"), *seat, config, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(seat->GetPatron<Patron>(), made) << "the seat keeps its patron";
}

// Init writes the name of the current mood at once, before any mood switch; a number without a
// name is shown as its digits.
TEST_F(PatronTest, TheDevelopersLabelShowsTheMoodsName) {
    PatronConfigData config = Calm();
    config.initialMood = Mood::ANNOYED;
    Patron* patron = Seated(config);
    auto* object = engine::SceneObject::Create("label");
    auto* text = object->AddComponent<engine::Text>();
    auto* label = object->AddComponent<PatronStateUI>();
    label->Init(*patron);
    EXPECT_EQ(text->text, "ANNOYED");
    label->ChangeText("x");
    EXPECT_EQ(text->text, "x");
    EXPECT_EQ(MoodName(7), "7");
}

}  // namespace
}  // namespace Zintar::testing
