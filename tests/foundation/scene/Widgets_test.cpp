// The pulse and spinner widgets, the per-frame callback list and the small records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneTestSupport.h"
#include "foundation/scene/CircularProgressBar.h"
#include "foundation/scene/DestroySelf.h"
#include "foundation/scene/GameIdentity.h"
#include "foundation/scene/GameProperties.h"
#include "foundation/scene/Pulsar.h"
#include "foundation/scene/SimpleColor.h"
#include "foundation/scene/StringListAsset.h"
#include "foundation/scene/Updater.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/Time.h"

using namespace Zintar;
using engine::Ref;
using engine::SceneObject;
using engine::Time;

namespace {

// Logs a letter per call, so a test can read back both the order and the number of calls.
struct Steps {
    std::vector<std::string> log;
    void A() { log.push_back("a"); }
    void B() { log.push_back("b"); }
};

}  // namespace

TEST(UpdaterTest, RunsASnapshotInOrderAndRemovesOneMatchingEntry) {
    Steps steps;
    Updater updater;
    // An entry is the pair of object and method. Two entries built from the same pair compare
    // equal, so Count and Remove below can be given a freshly built one.
    updater.Add(Updater::Of(&steps, &Steps::A));
    updater.Add(Updater::Of(&steps, &Steps::B));
    updater.Add(Updater::Of(&steps, &Steps::A));
    updater.Invoke();
    EXPECT_EQ(steps.log, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(updater.Count(Updater::Of(&steps, &Steps::A)), 2u);
    // With two equal entries for A in the list, the last one goes: the next run logs a, b.
    // Removing the first would have given b, a.
    EXPECT_TRUE(updater.Remove(Updater::Of(&steps, &Steps::A)));
    steps.log.clear();
    updater.Invoke();
    EXPECT_EQ(steps.log, (std::vector<std::string>{"a", "b"}));
    Steps other;
    EXPECT_FALSE(updater.Remove(Updater::Of(&other, &Steps::A)));  // same method, other object
    EXPECT_EQ(updater.size(), 2u);
}

namespace {
// Removes itself and adds B while the list runs: neither change shows until the next run.
struct SelfEditing {
    Updater updater;
    std::vector<std::string> log;
    void A() {
        log.push_back("a");
        // Invoke works on a snapshot, so editing the list from inside a step does not disturb the
        // run in progress. After this first run the list holds B alone.
        updater.Remove(Updater::Of(this, &SelfEditing::A));
        updater.Add(Updater::Of(this, &SelfEditing::B));
    }
    void B() { log.push_back("b"); }
};
}  // namespace

TEST(UpdaterTest, ChangesMadeDuringARunTakeEffectNextRun) {
    SelfEditing s;
    s.updater.Add(Updater::Of(&s, &SelfEditing::A));
    s.updater.Invoke();
    EXPECT_EQ(s.log, (std::vector<std::string>{"a"}));
    s.updater.Invoke();
    EXPECT_EQ(s.log, (std::vector<std::string>{"a", "b"}));
}

namespace {

// A pointer hidden at scale 0, with a pulsar; frames of 1/64 s (a fade step of exactly 0.15625).
struct PulsarTest : scenetest::SceneTest {
    // A power of two is exact in binary, so repeated steps add up without rounding error. A fade
    // moves 10 units of scale per second: 10 / 64 = 0.15625 per frame.
    static constexpr float Dt = 1.0f / 64;
    void SetUp() override {
        SceneTest::SetUp();
        pointer = SceneObject::Create("Hand");
        pointer->transform().SetLocalScale({0, 0, 0});
        pulsar = pointer->AddComponent<Pulsar>();
        // The frame has to run while the pointer is still active. It starts the component, which
        // puts the Empty step in the list; before that the list has no steps.
        Frames(1, Dt);  // started: idle
        pointer->SetActive(false);
    }
    float Scale() const { return pointer->transform().localScale().x; }
    // Looks for the entry bound to this pulsar, so tests can see which steps are queued without
    // running them.
    bool Has(void (Pulsar::*step)()) const { return pulsar->updater.Contains(Updater::Of(pulsar, step)); }
    // Fades in and runs until the pulse is under way.
    void ToPulsing(bool unscaled = false) {
        pulsar->StartPulse(unscaled);
        // The fade reaches 1 on the seventh frame (7 * 0.15625 = 1.09375, held at 1), so the
        // eighth is the first pulsing frame. The helper returns void because ASSERT_TRUE leaves
        // the function with a plain return.
        Frames(8, Dt);
        ASSERT_TRUE(Has(&Pulsar::Pulse));
    }
    SceneObject* pointer = nullptr;
    Pulsar* pulsar = nullptr;
};

}  // namespace

TEST_F(PulsarTest, StartsIdleWithOnlyTheEmptyStep) {
    EXPECT_EQ(pulsar->updater.size(), 1u);
    EXPECT_TRUE(Has(&Pulsar::Empty));
    EXPECT_FALSE(pulsar->active);
}

TEST_F(PulsarTest, StartShowsThePointerFadesItInThenPulsesBetweenTheLimits) {
    pulsar->StartPulse(false);
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_TRUE(pulsar->active);
    Frames(6, Dt);  // 0.09375 s
    EXPECT_FLOAT_EQ(Scale(), 0.9375f);
    EXPECT_TRUE(Has(&Pulsar::FadeIn));
    // The seventh step would give 1.09375, so the scale is held at 1 and FadeIn hands over to
    // Pulse. Pulse joins the list during a run and so first moves the scale on the next frame,
    // which is why exactly 1 is seen here.
    Frames(1, Dt);  // 0.109 s: reaches 1
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(Has(&Pulsar::FadeIn));
    EXPECT_TRUE(Has(&Pulsar::Pulse));

    // Both start outside the range of the pulse, so the first frame replaces them.
    float lowest = 2, highest = 0;
    // At a third of a unit per second, a sweep of about 0.3 between the limits takes about 0.9 s.
    // Three seconds therefore reach both ends.
    for (int i = 0; i < 64 * 3; ++i) {  // three seconds of pulsing
        Frames(1, Dt);
        lowest = std::min(lowest, Scale());
        highest = std::max(highest, Scale());
        // These bounds hold for the transform. currentScale itself may pass a limit for a frame,
        // but such a value is not written to the transform.
        EXPECT_GE(Scale(), pulsar->scaleDownLimit);
        EXPECT_LE(Scale(), pulsar->scaleUpLimit);
    }
    EXPECT_LT(lowest, 0.91f);
    EXPECT_GT(highest, 1.19f);
    EXPECT_TRUE(pulsar->active);
}

TEST_F(PulsarTest, PulseSwingsAThirdOfAUnitPerSecond) {
    ToPulsing();
    // Setting scale and direction by hand makes the result independent of where ToPulsing left the
    // swing. Up: 1 + 0.15 / 3 = 1.05. Down: 1.05 - 0.3 / 3 = 0.95.
    pulsar->currentScale = 1;
    pulsar->directionUp = true;
    Frames(1, 0.15f);
    EXPECT_FLOAT_EQ(pulsar->currentScale, 1.05f);
    EXPECT_FLOAT_EQ(Scale(), 1.05f);
    pulsar->directionUp = false;
    Frames(1, 0.3f);
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
}

TEST_F(PulsarTest, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    ToPulsing();
    Time::SetTimeScale(0);
    const float before = pulsar->currentScale;
    Frames(10, Dt);
    EXPECT_EQ(pulsar->currentScale, before);

    // Killing puts the scale back to 0, so the restarted fade has a known origin: 3 * 0.15625 =
    // 0.46875, reached on real time while game time stands still.
    pulsar->KillPulse();
    pulsar->StartPulse(true);
    Frames(3, Dt);
    EXPECT_FLOAT_EQ(Scale(), 0.46875f);
    // The time scale is static state, not part of the fixture, so it is put back by hand.
    Time::SetTimeScale(1);
}

TEST_F(PulsarTest, AnOvershootingFrameKeepsTheLastScaleAndRestartsLow) {
    ToPulsing();
    pulsar->currentScale = 1.15f;
    pulsar->directionUp = true;
    // The transform is set to match currentScale, so that an untouched transform can be recognised
    // after the long frame.
    pointer->transform().SetLocalScale({1.15f, 1.15f, 1.15f});
    // A step of 1 / 3 leads to about 1.48, more than 0.1 past the upper limit. The transform is
    // left alone, while currentScale drops to the lower end and the direction turns down.
    Frames(1, 1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.15f);
    EXPECT_FALSE(pulsar->directionUp);
    EXPECT_FLOAT_EQ(pulsar->currentScale, 0.9f);
}

TEST_F(PulsarTest, AnOvershootWithinTheMarginTurnsBackWithoutRestarting) {
    ToPulsing();
    pulsar->currentScale = 1.15f;
    pulsar->directionUp = true;
    Frames(1, 0.3f);  // 1.25: above the limit, not beyond it plus 0.1
    EXPECT_FALSE(pulsar->directionUp);
    EXPECT_FLOAT_EQ(pulsar->currentScale, 1.25f);
    Frames(1, 0.3f);  // back down to 1.15
    EXPECT_FLOAT_EQ(Scale(), 1.15f);
}

TEST_F(PulsarTest, StopFadesOutAndHidesThePointer) {
    ToPulsing();
    // A known start makes the frames countable: 1 - 6 * 0.15625 = 0.0625 is still visible, and the
    // seventh step would go below 0.
    pulsar->currentScale = 1;
    pulsar->StopPulse();
    EXPECT_FALSE(Has(&Pulsar::Pulse));
    EXPECT_TRUE(Has(&Pulsar::FadeOut));
    Frames(6, Dt);
    EXPECT_FLOAT_EQ(Scale(), 0.0625f);
    EXPECT_TRUE(pointer->activeSelf());
    // The last fade step holds the scale at exactly 0, hides the pointer, clears active and takes
    // FadeOut off the list, which leaves the Empty step.
    Frames(1, Dt);
    EXPECT_EQ(Scale(), 0);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_FALSE(pulsar->active);
    EXPECT_FALSE(Has(&Pulsar::FadeOut));
    EXPECT_TRUE(Has(&Pulsar::Empty));
}

TEST_F(PulsarTest, StopOnAnIdlePointerHidesItAtOnce) {
    pointer->SetActive(true);
    pulsar->StopPulse();
    // The scale is already 0, so the first FadeOut step is also the last one.
    Frames(1, Dt);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_EQ(pulsar->currentScale, 0);
}

TEST_F(PulsarTest, KillDuringFadeInLeavesThePointerActiveInvisibleAndIdle) {
    pulsar->StartPulse(false);
    Frames(3, Dt);
    // Unlike StopPulse, this runs no fade and does not hide the pointer. It zeroes the scale and
    // drops the running step straight away, before another frame.
    pulsar->KillPulse();
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(pulsar->currentScale, 0);
    EXPECT_FALSE(pulsar->active);
    EXPECT_EQ(pulsar->updater.size(), 1u);
    Frames(5, Dt);
    EXPECT_EQ(Scale(), 0);

    pulsar->StartPulse(false);
    Frames(1, Dt);
    EXPECT_FLOAT_EQ(Scale(), 0.15625f);  // from 0 again
}

TEST_F(PulsarTest, StartDuringAFadeOutRunsBothFades) {
    ToPulsing();
    pulsar->StopPulse();
    Frames(1, Dt);
    pulsar->StartPulse(false);
    EXPECT_TRUE(Has(&Pulsar::FadeOut));
    EXPECT_TRUE(Has(&Pulsar::FadeIn));
    const float before = pulsar->currentScale;
    // FadeOut was queued first, so from about 0.85 the scale goes down to about 0.69 and back up.
    // It stays below 1 in between, so FadeIn does not finish.
    Frames(1, Dt);
    EXPECT_FLOAT_EQ(pulsar->currentScale, before);  // out, then in, by the same step
}

TEST_F(PulsarTest, StartingBeforeTheFirstFrameKeepsThePulseActive) {
    auto* hidden = SceneObject::Create("Arrow");
    hidden->SetActive(false);
    auto* arrow = hidden->AddComponent<Pulsar>();
    // The steps are queued before the component has started. Its start, in the next frame, must
    // not reset active or drop FadeIn, which already takes its first step in that frame.
    arrow->StartPulse(false);
    Frames(1, Dt);
    EXPECT_TRUE(arrow->active);
    EXPECT_FLOAT_EQ(hidden->transform().localScale().x, 0.15625f);
}

TEST_F(PulsarTest, ACopyKeepsTheSettingsButNotTheSteps) {
    pulsar->scaleUpLimit = 1.5f;
    pulsar->fadeFactor = 4;
    // The copy takes over the active state, and it must be active for the frame below to start it.
    pointer->SetActive(true);
    auto* copy = engine::Instantiate(*pulsar);
    EXPECT_EQ(copy->scaleUpLimit, 1.5f);
    EXPECT_EQ(copy->fadeFactor, 4);
    // Entries are bound to one object, so entries carried over would drive the source pulsar
    // instead of the copy. The copy begins with an empty list and gets its Empty step when it
    // starts.
    EXPECT_EQ(copy->updater.size(), 0u);
    Frames(1, Dt);
    EXPECT_EQ(copy->updater.size(), 1u);  // its own Empty step
    EXPECT_TRUE(copy->updater.Contains(Updater::Of(copy, &Pulsar::Empty)));
}

namespace {

struct SpinnerTest : scenetest::SceneTest {
    void SetUp() override {
        SceneTest::SetUp();
        spinner = SceneObject::Create("Spinner");
        // The image sits on a child of the spinner, so copying the spinner copies the image with
        // it.
        image = SceneObject::Create("Front", &spinner->transform())->AddComponent<engine::Image>();
        image->type = engine::Image::Type::Filled;
    }
    // Runs no frame, so a test can still change resolution and speed before the first step. The
    // image has to be set by then, or the bar logs an error and stops.
    CircularProgressBar* Start() {
        auto* bar = spinner->AddComponent<CircularProgressBar>();
        bar->progressBarFront = image;
        return bar;
    }
    SceneObject* spinner = nullptr;
    engine::Image* image = nullptr;
};

}  // namespace

TEST_F(SpinnerTest, AFullImageDrainsFirstThenFlipsAndRefills) {
    CircularProgressBar* bar = Start();
    Frames(1);  // starts: the first step runs at once
    EXPECT_NEAR(image->fillAmount(), 0.988f, 1e-5);
    Frames(1);
    EXPECT_NEAR(image->fillAmount(), 0.976f, 1e-5);

    float previous = image->fillAmount();
    int frames = 0;
    // A step is 0.012, so draining takes 84 steps and the last one is cut off at exactly 0. The
    // frame cap ends the loop if the fill stops moving.
    while (image->fillAmount() > 0 && frames < 200) {
        Frames(1);
        EXPECT_LT(image->fillAmount(), previous);
        previous = image->fillAmount();
        ++frames;
    }
    ASSERT_EQ(image->fillAmount(), 0);
    EXPECT_TRUE(image->fillClockwise);
    EXPECT_EQ(bar->fillDirection, 1);
    Frames(1);  // at empty: the winding flips, the fill stays
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_EQ(bar->fillDirection, -1);
    EXPECT_EQ(image->fillAmount(), 0);
    Frames(1);
    EXPECT_NEAR(image->fillAmount(), 0.012f, 1e-5);

    // The counter runs on from the drain, so 400 caps both loops together.
    while (image->fillAmount() < 1 && frames < 400) {
        Frames(1);
        ++frames;
    }
    Frames(1);  // at full: flips back
    EXPECT_TRUE(image->fillClockwise);
    EXPECT_EQ(bar->fillDirection, 1);
}

TEST_F(SpinnerTest, StepsFollowTheResolutionOnGameTime) {
    CircularProgressBar* bar = Start();
    bar->resolution = 0.1f;
    bar->speed = 2;
    // The first step comes without a wait and takes 2 * 0.1 = 0.2 off the fill. The next one is
    // due after 0.1 s of game time.
    Frames(1);
    EXPECT_NEAR(image->fillAmount(), 0.8f, 1e-5);
    Frames(3, 0.02f);  // 0.06 s: still waiting
    EXPECT_NEAR(image->fillAmount(), 0.8f, 1e-5);
    Frames(3, 0.02f);  // past 0.1 s
    EXPECT_NEAR(image->fillAmount(), 0.6f, 1e-5);
    Time::SetTimeScale(0);
    // 0.4 s of real time would be enough for several steps, so an unchanged fill shows that the
    // wait counts game time.
    Frames(20, 0.02f);
    EXPECT_NEAR(image->fillAmount(), 0.6f, 1e-5);
    Time::SetTimeScale(1);
}

TEST_F(SpinnerTest, WithoutAnImageItStopsWithAnError) {
    engine::LogCapture log;
    spinner->AddComponent<CircularProgressBar>();
    // Two frames and a single message show that the bar gives up after the first error instead of
    // reporting it again.
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "has no image to fill"));
    EXPECT_EQ(log.Count("has no image to fill"), 1u);
}

TEST_F(SpinnerTest, ACopyFillsItsOwnImage) {
    CircularProgressBar* bar = Start();
    // With the source inactive, only the copy can step, so a change in the first image would mean
    // the copy is filling the wrong one.
    spinner->SetActive(false);
    auto* copy = engine::Instantiate(*bar);
    ASSERT_TRUE(copy->progressBarFront);
    // A reference to an object inside the copied hierarchy is redirected to its counterpart there,
    // so the copy points at the image on its own child.
    EXPECT_NE(copy->progressBarFront.Get(), image);
    EXPECT_EQ(&copy->progressBarFront->sceneObject().transform().parent()->sceneObject(),
              &copy->sceneObject());
    copy->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_LT(copy->progressBarFront->fillAmount(), 1);
}

TEST(SmallRecordsTest, SimpleColorConvertsBothWays) {
    const SimpleColor c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(c.ToEngineColor(), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(SimpleColor::GetEngineColor(c), c.ToEngineColor());
    const SimpleColor back = SimpleColor::GetSimpleColor(engine::Color::blue());
    EXPECT_EQ(back.b, 1);
    EXPECT_EQ(back.a, 1);
    // A default record is transparent: alpha starts at 0 like the other channels.
    EXPECT_EQ(SimpleColor().ToEngineColor(), engine::Color::clear());
}

TEST(SmallRecordsTest, RecordsReadFromDataKeepDefaultsForMissingKeys) {
    const auto color = nlohmann::json::parse(R"({"r": 1, "a": 0.5})").get<SimpleColor>();
    EXPECT_EQ(color.r, 1);
    EXPECT_EQ(color.g, 0);
    EXPECT_EQ(color.a, 0.5f);
    const auto list =
        nlohmann::json::parse(R"({"strings": ["Scenes/Map", "Scenes/Level"]})").get<StringListAsset>();
    EXPECT_EQ(list.strings, (std::vector<std::string>{"Scenes/Map", "Scenes/Level"}));
    EXPECT_TRUE(nlohmann::json::parse("{}").get<StringListAsset>().strings.empty());
    EXPECT_EQ(nlohmann::json::parse(R"({"title": "Zintar"})").get<GameIdentity>().title, "Zintar");
    EXPECT_EQ(nlohmann::json::parse(R"({"leaderboardId": "lb1"})").get<GameProperties>().leaderboardId,
              "lb1");
}

TEST_F(SpinnerTest, DestroySelfIsCallableByName) {
    auto* popup = SceneObject::Create("Popup");
    popup->AddComponent<DestroySelf>();
    // A Ref turns false once its object is destroyed; the raw pointer would give no sign of that.
    Ref<SceneObject> ref = popup;
    popup->SendMessage("KillPopup");
    // Destruction is deferred: the object outlives the call and is gone after the next frame.
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}
