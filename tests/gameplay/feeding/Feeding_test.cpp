// The feed bar follows the meal: fills, pulses for its clip's length counted
// in fixed steps when a meal completes, hides when a meal is broken off, and
// colours its ring by mood; a food piece is caught or splats.
#include <gtest/gtest.h>

#include "../support/ActorWorld.h"
#include "gameplay/feeding/Food.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {
namespace {

// The second argument stays null because the tests tell sprites apart by name alone.
std::shared_ptr<engine::Sprite> Sprite(const char* name) { return std::make_shared<engine::Sprite>(name, nullptr); }

// Builds a feed bar by hand with its parts wired in, plus one patron with an emoticon icon. The
// tests then drive the bar by dispatching the feeding signals themselves, so no hero or real meal
// is needed.
class FeedBarTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        Start();
        auto* object = engine::SceneObject::Create("FeedBar");
        auto* ring = engine::SceneObject::Create("ring", &object->transform())->AddComponent<engine::Image>();
        auto* glowObject = engine::SceneObject::Create("glow", &object->transform());
        glow = glowObject->AddComponent<engine::ParticleSystem>();
        // Describes a transition taken from whatever state the animator is in once the trigger is
        // set. With canTransitionToSelf false, a trigger for the state already playing does not
        // restart it.
        auto any = [](const char* to, const char* trigger) {
            return nlohmann::json{{"to", to}, {"conditions", {{{"parameter", trigger}}}}, {"canTransitionToSelf", false}};
        };
        auto* animator = object->AddComponent<engine::Animator>(engine::AnimatorController::FromJson(
            "bar", {{"parameters", {{{"name", "pulse"}, {"type", "Trigger"}}, {{"name", "idle"}, {"type", "Trigger"}}}},
                    {"anyStateTransitions", {any("Pulse", "pulse"), any("Idle", "idle")}},
                    {"states", {{{"name", "Idle"}}, {{"name", "Pulse"}}}}}));
        bar = object->AddComponent<FeedBar>();
        bar->fillCircle = engine::Ref<engine::Image>(ring);
        bar->glowParticleSystem = engine::Ref<engine::ParticleSystem>(glow);
        bar->animator = engine::Ref<engine::Animator>(animator);
        // FixedStepsOfPulse() repeats this 0.5 s, so the two must be changed together.
        bar->pulseAnimation = std::make_shared<engine::AnimationClip>("pulse", 0.5f);
        bar->circleGreen = Sprite("circleGreen");
        bar->circleOrange = Sprite("circleOrange");
        bar->circleRed = Sprite("circleRed");
        bar->circlePink = Sprite("circlePink");
        bar->emoticonGreen = Sprite("green");
        bar->emoticonOrange = Sprite("orange");
        bar->emoticonRed = Sprite("red");
        bar->emoticonPink = Sprite("pink");
        host.bar = bar;
        patron = MakePatron(Calm(), MakeSeat("seat", 5, -1));
        auto* icon = engine::SceneObject::Create("Emoticon");
        // The icon stands at (5, 1) while the seat is at (5, -1), so a position check can tell
        // whether the bar follows the icon or the seat.
        icon->transform().SetPosition({5, 1, 0});
        patron->emoticonIcon = engine::Ref<engine::Image>(icon->AddComponent<engine::Image>());
        Frame();
        // The feeding signals carry a shared_ptr to the patron, while the fixture holds a raw
        // pointer. Locking a Ref gives the shared form once, for every dispatch.
        shared = engine::Ref<Patron>(patron).Lock();
    }
    // Reads the bar object's own switch, which is what hiding the bar changes.
    bool Shown() const { return bar->sceneObject().activeSelf(); }
    // Rounds up, so a clip that ends partway through a step still counts that whole step. With a
    // fixed step of 0.02 s this would give 25.
    int FixedStepsOfPulse() const { return static_cast<int>(std::ceil(0.5f / engine::Time::fixedDeltaTime())); }

    FeedBar* bar = nullptr;
    engine::ParticleSystem* glow = nullptr;
    Patron* patron = nullptr;
    std::shared_ptr<Patron> shared;
};

TEST_F(FeedBarTest, TheRingFillsOverThePatronAndPulsesForItsClipCountedInFixedSteps) {
    Signal<FeedingStarted>()->Dispatch(shared);
    EXPECT_TRUE(bar->isFeeding);
    Signal<FeedingUpdate>()->Dispatch(0.4f, shared);
    EXPECT_FLOAT_EQ(bar->fillCircle->fillAmount(), 0.4f);
    // The expected 5 and 1 are the emoticon icon's coordinates; the seat's y would have been -1.
    EXPECT_EQ(bar->transform().position().x, 5);
    EXPECT_EQ(bar->transform().position().y, 1);

    Signal<FeedingEnded>()->Dispatch(shared, true);
    EXPECT_TRUE(bar->isBarPulsing);
    EXPECT_EQ(glow->particleCount(), 1);
    // The trigger set by the completed meal shows in the animator state after a frame has run.
    Frame();
    EXPECT_EQ(bar->animator->GetCurrentAnimatorStateInfo(0).name, "Pulse");
    // One frame has already run, so this makes N - 1 in all for a pulse of N steps, and the two
    // below make N + 1. With N = 25 the bar is checked after 24 and after 26 frames, which leaves
    // one step of slack on either side.
    Frames(FixedStepsOfPulse() - 2);
    EXPECT_TRUE(Shown()) << "still pulsing";
    Frames(2);
    EXPECT_FALSE(bar->isBarPulsing);
    EXPECT_FALSE(Shown()) << "no new meal: hidden";
}

TEST_F(FeedBarTest, TwoMealsInARowKeepTheBarShownThroughThePulse) {
    Signal<FeedingStarted>()->Dispatch(shared);
    Signal<FeedingEnded>()->Dispatch(shared, true);
    // The second meal starts while the pulse of the first is still running, so the end of the
    // pulse has to find a meal under way and leave the bar visible.
    Signal<FeedingStarted>()->Dispatch(shared);
    Frames(FixedStepsOfPulse() + 2);
    EXPECT_FALSE(bar->isBarPulsing);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bar->fillCircle->fillAmount(), 0) << "the new meal starts empty";
}

TEST_F(FeedBarTest, ABrokenOffMealHidesTheBarAtOnceUnlessItStillPulses) {
    Signal<FeedingStarted>()->Dispatch(shared);
    // The false marks the meal as broken off. No frame runs before the check, so the hiding has to
    // happen inside the dispatch.
    Signal<FeedingEnded>()->Dispatch(shared, false);
    EXPECT_FALSE(Shown());

    bar->sceneObject().SetActive(true);  // the HUD shows it for the next meal
    Signal<FeedingStarted>()->Dispatch(shared);
    Signal<FeedingEnded>()->Dispatch(shared, true);
    // No frame has passed since the completed meal, so this one starts and breaks off within its
    // pulse. The hiding is put off until the pulse ends, when no meal is left to keep the bar up.
    Signal<FeedingStarted>()->Dispatch(shared);
    Signal<FeedingEnded>()->Dispatch(shared, false);
    EXPECT_TRUE(Shown()) << "the pulse plays on";
    Frames(FixedStepsOfPulse() + 2);
    EXPECT_FALSE(Shown());
}

TEST_F(FeedBarTest, TheRingAndTheEmoticonsFollowTheMoodAndTheTeddyBear) {
    struct Case {
        Mood mood;
        int power;
        const char* ring;
        const char* emoticon;
    };
    // The last two cases share the mood ANGRY and differ in the power type, which shows that type
    // 3 overrides the mood's colour.
    for (const Case& c : {Case{Mood::CALM, 0, "circleGreen", "green"}, Case{Mood::ANNOYED, 0, "circleOrange", "orange"},
                          Case{Mood::ANGRY, 0, "circleRed", "red"}, Case{Mood::ANGRY, 3, "circlePink", "pink"}}) {
        // Set before both calls, because the ring and the emoticon each take the current power
        // type into account.
        host.powerType = c.power;
        bar->SetColorBasedOnMoodAndModifiers(c.mood);
        EXPECT_EQ(bar->fillCircle->sprite->name(), c.ring);
        patron->data.mood = c.mood;
        patron->SetEmoticonBasedOnMoodAndModifiers();
        EXPECT_EQ(patron->emoticonIcon->sprite->name(), c.emoticon);
    }
    // The same mood and power type gave pink above; this method leaves the power type out and
    // gives red.
    host.powerType = 3;
    bar->SetColorBasedOnMood(Mood::ANGRY);
    EXPECT_EQ(bar->fillCircle->sprite->name(), "circleRed") << "by mood alone";
}

TEST_F(FeedBarTest, TheTeddyBearsEndRecoloursTheRingFromThePatronsMood) {
    // The signal below carries a null pointer, so the host is made to report type 3 whatever it is
    // asked about.
    host.typeOf = [](const Powerup*) { return 3; };
    // Changing the field alone recolours nothing, so the orange sprites checked below come from
    // the signal.
    patron->data.mood = Mood::ANNOYED;
    host.powerType = 0;  // the power-up manager has let it go
    Signal<PowerUpFinished>()->Dispatch(nullptr);
    EXPECT_EQ(bar->fillCircle->sprite->name(), "circleOrange");
    EXPECT_EQ(patron->emoticonIcon->sprite->name(), "orange");
}

// The hero, waiting for a food piece.
struct WaitingHero final : IFeedingHero {
    // Null means that the hero waits for no piece, so a flying one misses. A test sets it to the
    // piece that should be caught.
    const Food* waitingFor = nullptr;
    bool feeding = true;
    engine::Vector3 heroPosition() const override { return {}; }
    void Feeding(float) override {}
    float feedingSpeedupFactor() const override { return 1; }
    bool isFeeding() const override { return feeding; }
    bool isStanding() const override { return false; }
    bool hasWon() const override { return false; }
    const Food* activeFoodPiece() const override { return waitingFor; }
};

class FoodTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        Start();
        host.heroSet = &hero;
        // The template must be registered before LoadTemplate asks for it by the same path below.
        engine::Resources::AddTemplate("Prefabs/splat", "splat", [](engine::SceneObject& root) {
            auto* particles = root.AddComponent<engine::ParticleSystem>();
            // The splat plays by itself once it is created, and its short duration lets a test
            // outlast it.
            particles->playOnAwake = true;
            particles->duration = 0.2f;
        });
        host.splats = {engine::Ref<engine::SceneObject>(engine::Resources::LoadTemplate("Prefabs/splat"))};
    }
    Food* Piece() {
        auto* object = engine::SceneObject::Create("food");
        object->transform().SetPosition({0, 2, 0});
        // The drawing is the piece's first child, which the splat test reaches with GetChild(0).
        engine::SceneObject::Create("drawing", &object->transform())->AddComponent<engine::SpriteRenderer>();
        auto* food = object->AddComponent<Food>();
        Frame();
        return food;
    }
    WaitingHero hero;
};

TEST_F(FoodTest, APieceTheHeroWaitsForIsSwallowedAtTheEndOfItsArc) {
    Food* food = Piece();
    hero.waitingFor = food;
    // The piece is destroyed during the test, which leaves the raw pointer dangling. The Ref turns
    // false instead, so it is what the last check reads.
    engine::Ref<Food> ref(food);
    engine::LogCapture log;
    food->StartFlyingTo({3, 0, 0}, -10, 0);
    // Three frames leave the piece in the air above its target height of 0; six more, nine in all,
    // take it past the end of the arc.
    Frames(3);
    EXPECT_GT(food->transform().position().y, 0) << "the arc rises";
    Frames(6);
    EXPECT_TRUE(log.Contains("GULP!"));
    EXPECT_FALSE(ref);
}

TEST_F(FoodTest, AMissedPieceFallsOnSplatsBelowItsFloorAndGoesWhenTheSplatIsOver) {
    Food* food = Piece();
    engine::Ref<Food> ref(food);
    // No waitingFor is set, so the piece flies past the mouth. The floor is at -0.5 here, close
    // below the target, so the fall is short. The last argument is 4, and the splat is expected
    // just in front of that depth, at 4 - 0.1 = 3.9.
    food->StartFlyingTo({3, 0, 0}, -0.5f, 4);
    Frames(12);
    // Asserts rather than expects, because the lines below go through the raw pointer and would
    // read a destroyed piece.
    ASSERT_TRUE(ref);
    EXPECT_TRUE(food->missedMouth);
    ASSERT_TRUE(food->splatted());
    ASSERT_TRUE(food->splatParticleSystem);
    EXPECT_NEAR(food->splatParticleSystem->transform().position().z, 3.9f, 1e-4);
    EXPECT_FALSE(food->transform().GetChild(0)->sceneObject().GetComponent<engine::SpriteRenderer>()->enabled())
        << "the piece's drawing is switched off";
    // Well beyond the splat's 0.2 s, so the piece has had time to remove itself.
    Seconds(1.5f);
    EXPECT_FALSE(ref) << "gone once the splat has played";
}

}  // namespace
}  // namespace Zintar::testing
