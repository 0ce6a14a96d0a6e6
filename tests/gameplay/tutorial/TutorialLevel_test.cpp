// The in-level tutorial on the real level: a started game over the shipped
// database, the level controller building each shipped tutorial level with its
// hero, patrons, watcher and power-ups, and the tutorial the controller adds,
// stepped frame by frame. Each tutorial type is played from its own events; a
// few events that need long play (alerts, the dance's end) are dispatched as
// their actors dispatch them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/vexa/IRewardedAds.h"
#include "economy/state/InventoryStateModel.h"
#include "foundation/scene/Pulsar.h"
#include "gameplay/distractions/PowerupComponentTypes.h"
#include "gameplay/hero/ActorComponentTypes.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/powerups/PowerupManager.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/room/Seat.h"
#include "gameplay/tutorial/TutorialLevel.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldComponentTypes.h"

namespace Zintar::testing {
namespace {

using Step = TutorialStep;

// Not ready by default; the time-out test switches it on before the level starts so that a revive
// can follow.
class FakeAds final : public IRewardedAds {
public:
    bool IsAdReady() override { return ready; }
    bool ready = false;
};

class RecordingAnalytics final : public IAnalyticsService {
public:
    std::vector<std::string> events;
    std::int64_t Targets() const override { return 0; }
    void Targets(std::int64_t) override {}
    // Keeps events that carry a tutorialStep parameter, as the name, a space and the step. Other
    // events are dropped, so a test can compare the whole list. std::get throws if the parameter
    // holds something other than a string.
    void LogEvent(std::int64_t, const std::string& name, const AnalyticsParameters& parameters, bool) override {
        const auto it = parameters.find("tutorialStep");
        if (it != parameters.end()) events.push_back(name + " " + std::get<std::string>(it->second));
    }
    void LogEvent(const std::string&, const AnalyticsParameters&, bool) override {}
    void EndLogEvent(const std::string&, const AnalyticsParameters&) override {}
    void ReportPurchase(const std::string&, const std::string&, const std::string&) override {}
    void ReviveReport(const std::string&, bool, bool, bool, bool, bool, std::int32_t, std::int32_t) override {}
    void LevelReport(const std::string&, bool, bool, bool, std::int32_t) override {}
    void CinemaReport(const std::string&, const std::string&, const std::string&, std::int32_t,
                      const std::string&) override {}
    void CustomReport(const std::string&, const std::string&) override {}
};

// A shop where every power-up group is bought and none upgraded.
class OpenShop final : public IPowerupEconomy {
public:
    bool GroupUnlocked(const std::string&) const override { return true; }
    float UpgradeBonus(const std::string&) const override { return 0; }
    int OutfitBonus(Type) const override { return 0; }
};

// Builds a started level around each test and steps it by hand. A test calls Played first, since
// game and tutorial are null until then, and afterwards drives the level with signals, touches and
// frames and reads the outcome from seen, analytics and the tutorial's fields.
class TutorialTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        RoomComponentTypes::Register();
        engine::WorldComponentTypes::Register();
        engine::MediaComponentTypes::Register();
        WatcherComponentTypes::Register();
        ActorComponentTypes::Register();
        PowerupComponentTypes::Register();
        TutorialLevel::RegisterComponentTypes();
        // A fixed seed makes the engine's random choices repeat from run to run.
        engine::Random::InitState(7);
        // The tags are defined here because Scene tags the camera later with one of them.
        engine::Tags::Define("TouchBlocker");
        engine::Tags::Define("MainCamera");
        engine::Screen::SetResolution(1600, 900);
        engine::SceneManager::AddScene("Map", [] {});
        engine::SceneManager::AddScene("Game", [] {});
    }
    void TearDown() override {
        // Touches and the time scale are static engine state. A test that ends with a finger held
        // down or the level paused would hand that on to the next one, so both are reset before
        // the base tears down.
        engine::Input::SetTouches({});
        engine::Time::SetTimeScale(1.0f);
        IocTest::TearDown();
    }

    // The level scene's own objects around the built room.
    void Scene() {
        auto* nav = engine::SceneObject::Create("polyNav");
        nav->AddComponent<engine::BoxCollider2D>(engine::Vector2{18, 16});
        nav->AddComponent<engine::NavMap2D>();
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        auto* cam = camera->AddComponent<engine::Camera>();
        // An orthographic size of 9 is half the view's height in world units; Touch relies on it
        // to turn a place in the room into pixels.
        cam->orthographic = true;
        cam->orthographicSize = 9;
        engine::SceneObject::Create("PatronEmoticonStateHolder");
    }

    // A match in the shipped level, its controller started through the briefing; `beforeStart`
    // sets up the controller's object as a level scene would; `play` ends the booster too.
    Game* Played(const std::string& levelId, bool play = true,
                 const std::function<void(engine::SceneObject&)>& beforeStart = {}) {
        RunStartUp();
        // A fatal assertion inside RunStartUp leaves only that function, so the failure is looked
        // up here to keep the rest from running on a half-started game.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        Scene();
        // The match has to name its level before the controller's first frame builds the room from
        // it.
        GameBinder().GetInstance<MatchStateModel>()->StartMatchInLevel(levelId);
        auto* object = engine::SceneObject::Create("Game");
        game = object->AddComponent<Game>();
        // Runs while the object has its Game but no frame has passed, so components added here are
        // in place when the controller starts.
        if (beforeStart) beforeStart(*object);
        GameBinder().GetInstance<InventoryStateModel>()->SetAllItemsUnUsed();
        game->rewardedAds = ads;
        // Listening starts before the first frames, so the start's own signals are recorded too
        // and are cleared below. The list a test sees begins empty.
        Record();
        for (int i = 0; i < 3; ++i) Frame();
        seen.clear();  // the controller's own resume at its start
        tutorial = engine::FindObjectOfType<TutorialLevel>();
        // EXPECT and an explicit return are used because ASSERT macros compile only in functions
        // returning void.
        EXPECT_NE(tutorial, nullptr) << "the controller adds the tutorial";
        if (!tutorial) return nullptr;
        // Set before Play, since the main tutorial shows its step during the call to Play and its
        // first event would otherwise miss the recorder.
        tutorial->analytics = analytics;
        if (play) Play();
        return game;
    }
    // Dispatches the two signals that take the level from briefing to playing. Tests that must
    // hear what happens at that moment pass false to Played, add their listeners and then call
    // this.
    void Play() {
        Signal<BriefingFinished>()->Dispatch();
        Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
        EXPECT_EQ(game->state, Game::State::PLAYING);
    }
    template <class S>
    std::shared_ptr<S> Signal() {
        return GameBinder().GetInstance<S>();
    }
    // Puts steps and pauses into one list in the order they are sent: "+" for a step started, "-"
    // for a step finished, and a plain "pause" or "resume". Comparing the list therefore checks
    // the order across signals as well.
    void Record() {
        Signal<TutorialStepStarted>()->AddListener([this](Step s) { seen.push_back("+" + ToString(s)); });
        Signal<TutorialStepFinished>()->AddListener([this](Step s) { seen.push_back("-" + ToString(s)); });
        Signal<LevelTogglePause>()->AddListener([this](bool p) { seen.push_back(p ? "pause" : "resume"); });
    }
    // Frames of 1/60 s for `seconds` of real time.
    void Seconds(float seconds) {
        // The added half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 0.9 s gives 54 frames and 1.2 s gives 72.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }
    // Tests the condition before each frame and once more after the last, so one that already
    // holds costs no frame. A 5 s limit means at most 300 frames. The result has to be asserted by
    // the caller, as running out of time is no failure by itself.
    bool PlayUntil(const std::function<bool()>& condition, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    bool Saw(const std::string& event) const { return std::find(seen.begin(), seen.end(), event) != seen.end(); }
    // Searches the history, not the step now on screen. A step shown earlier satisfies it at once
    // even if it has finished, so a test waiting for a second showing must clear seen first.
    bool Shown(Step step) { return PlayUntil([&] { return Saw("+" + ToString(step)); }, 30.0f); }
    // Calls the button's click handler directly, without a touch or a hit test. Whether the click
    // counts is left to the button, which lets tests send a tap too early and check that nothing
    // happens.
    void TapOverlay() {
        ASSERT_TRUE(tutorial->overlayMask);
        auto* button = tutorial->overlayMask->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        button->OnPointerClick(engine::PointerEventData());
    }
    // Looks at the whole chain of parents, since an overlay under an inactive parent cannot be
    // tapped either. It reads the mask without a check, so the tutorial must already have one.
    bool OverlayTappable() {
        auto* button = tutorial->overlayMask->GetComponent<engine::Button>();
        return tutorial->overlayMask->sceneObject().activeInHierarchy() && button->IsInteractable();
    }
    float OverlayAlpha() const { return tutorial->overlayMask->color.a; }
    // Asks for both conditions: an inactive mask that kept its darkness, or a clear one still
    // active, is not yet hidden.
    bool OverlayHidden() const { return !tutorial->overlayMask->sceneObject().activeSelf() && OverlayAlpha() == 0.0f; }
    // Waits until the overlay is fully dark, taps it and waits until it has faded out.
    void TapWhenDarkAndFadeOut() {
        // An alpha of 0.4 counts as fully dark. Darkness alone is not enough, because the button
        // becomes tappable some time after it, so the wait covers both.
        ASSERT_TRUE(PlayUntil([&] { return OverlayAlpha() >= 0.4f && OverlayTappable(); }, 5.0f)) << "never tappable";
        TapOverlay();
        ASSERT_TRUE(PlayUntil([&] { return OverlayHidden(); }, 3.0f)) << "the overlay stayed";
    }
    // Converts a world position to pixels by taking its share of the camera's view. With the
    // camera at the origin, a half height of 9 and a 1600 by 900 view, the half width is 16, so
    // (8, 4.5) becomes (24/32 * 1600, 13.5/18 * 900), which is (1200, 675).
    static void Touch(float x, float y) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * camera->aspect();
        const auto at = camera->transform().position();
        engine::Touch touch;
        touch.position = {(x - at.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth(),
                          (y - at.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight()};
        // A stationary touch is a finger held in place. It is set once and stays through the
        // following frames until SetTouches is called again.
        touch.phase = engine::TouchPhase::Stationary;
        engine::Input::SetTouches({touch});
    }
    // Makes the shared pointer the patron signals carry from a plain one. The aliasing constructor
    // shares the existing ownership and points at the Patron, so no second owner would delete it.
    // If the lock gives null, the pointer still refers to the patron but owns nothing.
    static std::shared_ptr<Patron> Handle(Patron* patron) {
        return std::shared_ptr<Patron>(patron->weak_from_this().lock(), patron);
    }
    // Compares each axis on its own, so a failure shows which one is off.
    static void ExpectAt(const engine::SceneObject& pointer, engine::Vector3 expected, const char* what) {
        const auto at = pointer.transform().position();
        EXPECT_NEAR(at.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(at.y, expected.y, 1e-3) << what;
        EXPECT_NEAR(at.z, expected.z, 1e-3) << what;
    }

    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // Plain pointers to components that belong to the scene; the fixture does not delete them.
    Game* game = nullptr;
    TutorialLevel* tutorial = nullptr;
    std::vector<std::string> seen;
};

// The level scene's power-up templates on the controller's object, before the level starts.
void PowerupsOfTheScene(engine::SceneObject& object, std::vector<std::string> kinds);

// Follows the main step from its showing at the start of play, through the first bite, to the
// first whole meal. Feeding and scoring are watched separately because only the second may end the
// step.
TEST_F(TutorialTest, TheMainStepPointsAtAPatronAndEndsAtTheFirstWholeMealNotAtItsStart) {
    ASSERT_NE(Played("41", false), nullptr);
    // Counted from before Play, as the signal is sent while play begins; a listener added
    // afterwards would miss it.
    int suppressed = 0;
    Signal<SuppressedWatcherAlert>()->AddListener([&] { ++suppressed; });
    Play();
    EXPECT_EQ(tutorial->currentLevelType, TutorialLevelType::MAIN);
    EXPECT_EQ(tutorial->currentStep, Step::MAIN_STEP_1) << "shown at the start of play";
    EXPECT_EQ(suppressed, 1);
    ASSERT_TRUE(Shown(Step::MAIN_STEP_1));
    EXPECT_EQ(tutorial->baloonText->text, "Hold to cheat!");
    ASSERT_TRUE(tutorial->patronPos);
    // Any patron of the room is accepted, so the test does not depend on which one the tutorial
    // picks.
    const bool aPatron = std::any_of(game->allPatrons.begin(), game->allPatrons.end(),
                                     [&](Patron* p) { return &p->sceneObject() == tutorial->patronPos.Get(); });
    EXPECT_TRUE(aPatron) << "the hand points at a patron of the room";
    const auto patron = tutorial->patronPos->transform().position();
    ExpectAt(*tutorial->tutorialHand, {patron.x + 0.1f, patron.y + 1, 0}, "the hand above the patron");
    EXPECT_FALSE(tutorial->overlayMask->sceneObject().activeSelf()) << "no overlay in the main step";
    // The pulse and the second balloon wait about a second, so 72 frames leave a small margin past
    // it.
    Seconds(1.2f);
    EXPECT_NEAR(tutorial->secondBaloon->transform().localScale().x, 1.0f, 1e-4) << "the second balloon grew";
    EXPECT_TRUE(tutorial->tutorialHand->activeSelf()) << "the hand pulses a second after the step showed";

    // Starting to eat only shrinks the second balloon; the first whole meal ends the step.
    bool feeding = false, meal = false;
    Signal<FeedingStarted>()->AddListener([&](const std::shared_ptr<Patron>&) { feeding = true; });
    Signal<IncreaseScore>()->AddListener([&](int) { meal = true; });
    // The finger stays down through both waits, so the hero goes from starting to eat to the end
    // of a meal without a second touch.
    Touch(patron.x, patron.y);
    ASSERT_TRUE(PlayUntil([&] { return feeding; }, 5.0f)) << "the hero never started eating";
    EXPECT_EQ(tutorial->currentStep, Step::MAIN_STEP_1);
    ASSERT_TRUE(PlayUntil([&] { return meal; }, 5.0f));
    EXPECT_EQ(tutorial->currentStep, Step::NONE);
    EXPECT_EQ(tutorial->secondBaloon->transform().localScale().x, 0.0f) << "shrunk when eating began";
    EXPECT_TRUE(tutorial->allStepsInLevelFinished);
    // The full list is compared, which also shows that the main step sent no pause and no resume.
    EXPECT_EQ(seen, (std::vector<std::string>{"+MAIN_STEP_1", "-MAIN_STEP_1"}));
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"tutorialStepStarted MAIN_STEP_1", "tutorialStepCompleted MAIN_STEP_1"}));
    Seconds(1.2f);
    EXPECT_FALSE(tutorial->tutorialHand->activeSelf()) << "the hand faded out";
}

TEST_F(TutorialTest, InAMainLevelWithOnePatronTheHandPointsAtThatPatron) {
    // Level 41 with its first patron only.
    nlohmann::json row =
        nlohmann::json::parse(Scalar(Local(), "SELECT level_config_data FROM level_config WHERE level_config_id = '41'"));
    // The new array holds a copy of the first patron and replaces the whole list, leaving the
    // level's other settings unchanged.
    row["patrons"] = nlohmann::json::array({row["patrons"][0]});
    // The row is written before Played, so the level is built from the shortened list.
    Sql(Local(), "UPDATE level_config SET level_config_data = '" + row.dump() + "' WHERE level_config_id = '41'");
    ASSERT_NE(Played("41"), nullptr);
    ASSERT_EQ(game->allPatrons.size(), 1u);
    EXPECT_EQ(tutorial->patronPos.Get(), &game->allPatrons[0]->sceneObject());
}

TEST_F(TutorialTest, TheTimerStepWaitsASecondHoldsTheClockAndIsTappedOnlyOnceDarkAndASecondLater) {
    ASSERT_NE(Played("42"), nullptr);
    // 54 frames stop just short of the one-second delay. Played has only just begun play, so the
    // count starts from there.
    Seconds(0.9f);
    EXPECT_FALSE(Saw("+TIMER_STEP_1")) << "shown after one second of game time";
    ASSERT_TRUE(Shown(Step::TIMER_STEP_1));
    EXPECT_EQ(tutorial->baloonText->text, "Cheat quickly before time's up!");
    // The arrow at the timer's corner, rotated; the timer drawn last among its siblings.
    const auto timer = tutorial->timerRectTransform;
    // The arrow goes 50 units in from the right edge and 50 up from the bottom. A timer of 200 by
    // 100 at (0, 0) would put it at (0 + 200 - 50, 0 + 50 - 100), which is (150, -50).
    const auto size = timer->rect().size();
    const auto local = tutorial->tutorialArrow->transform().localPosition();
    EXPECT_NEAR(local.x, timer->transform().localPosition().x + size.x - 50, 1e-3);
    EXPECT_NEAR(local.y, timer->transform().localPosition().y + 50 - size.y, 1e-3);
    // Euler angles are read back between 0 and 360, so a turn of -45 degrees appears as 315.
    EXPECT_NEAR(tutorial->tutorialArrow->transform().localEulerAngles().z, 315.0f, 1e-2);
    const auto* parent = timer->transform().parent();
    // Later siblings are drawn over earlier ones, so being the last child is what keeps the timer
    // on top.
    EXPECT_EQ(parent->GetChild(parent->childCount() - 1), &timer->transform());

    // Read once the step is showing. The later comparison can be exact because a clock that stands
    // still has nothing subtracted from it.
    const float left = game->levelTimeLeft;
    Seconds(0.5f);
    EXPECT_FALSE(OverlayTappable()) << "still fading in";
    // This tap goes to a button that is not yet interactable, and the step must survive it.
    TapOverlay();
    EXPECT_EQ(tutorial->currentStep, Step::TIMER_STEP_1) << "a tap before the overlay is dark does nothing";
    ASSERT_TRUE(PlayUntil([&] { return OverlayAlpha() >= 0.4f; }, 1.0f));
    EXPECT_FALSE(OverlayTappable()) << "dark, but the tap waits one more second";
    Seconds(1.1f);
    EXPECT_TRUE(OverlayTappable());
    EXPECT_EQ(game->levelTimeLeft, left) << "the clock stands while the timer step shows";
    EXPECT_FALSE(game->isPaused) << "the timer step does not pause";
    TapOverlay();
    EXPECT_EQ(tutorial->currentStep, Step::NONE);
    ASSERT_TRUE(PlayUntil([&] { return OverlayHidden(); }, 2.0f));
    Seconds(1.0f);
    // A whole second has been played but only half is demanded, so the check does not hang on the
    // exact frame at which the clock starts again.
    EXPECT_LT(game->levelTimeLeft, left - 0.5f) << "the clock runs again";
    EXPECT_FALSE(Saw("pause"));
}

TEST_F(TutorialTest, TheSummonStepsPauseUntilTheFriendRunsThenTheSecondFollowsASecondLater) {
    // An empty list still gives the manager its friend power-up, which is all this level's
    // tutorial calls for.
    ASSERT_NE(Played("43", true, [](engine::SceneObject& o) { PowerupsOfTheScene(o, {}); }), nullptr);
    ASSERT_TRUE(Shown(Step::SUMMON_DUSKO_STEP_1));
    EXPECT_EQ(tutorial->baloonText->text, "Tap here to distract the teacher!");
    ASSERT_TRUE(PlayUntil([&] { return game->isPaused; }, 2.0f)) << "the summon step pauses the level";
    // Two seconds are longer than the tap delay of the timer step, so the refused tap below is not
    // merely an early one.
    Seconds(2.0f);
    TapOverlay();
    EXPECT_EQ(tutorial->currentStep, Step::SUMMON_DUSKO_STEP_1) << "the overlay cannot be tapped";

    // The HUD's summon button: the power-up manager runs the friend in.
    Signal<DuskoPowerupPicked>()->Dispatch();
    // Checked with no frame in between: the step finishes inside the dispatch, while the overlay
    // and the pause go later.
    EXPECT_TRUE(Saw("-SUMMON_DUSKO_STEP_1"));
    ASSERT_TRUE(PlayUntil([&] { return !game->isPaused; }, 1.0f)) << "resumed when the overlay goes";
    // The gap is counted from the resume, so 0.9 s must still show nothing and the second step
    // comes shortly after.
    Seconds(0.9f);
    EXPECT_FALSE(Saw("+SUMMON_DUSKO_STEP_2"));
    ASSERT_TRUE(Shown(Step::SUMMON_DUSKO_STEP_2));
    EXPECT_FALSE(tutorial->duskoHead->activeSelf());
    EXPECT_FALSE(tutorial->tailCurved->activeSelf());
    EXPECT_TRUE(tutorial->tailStreight->activeSelf());

    // The dance's end finishes it; the panel's out animation restores the narrator.
    ASSERT_TRUE(PlayUntil([&] { return Saw("-SUMMON_DUSKO_STEP_2"); }, 12.0f)) << "the dance never ended";
    EXPECT_TRUE(tutorial->allStepsInLevelFinished);
    Signal<TutorialLevelAnimOutFinised>()->Dispatch();
    EXPECT_TRUE(tutorial->duskoHead->activeSelf());
    EXPECT_TRUE(tutorial->tailCurved->activeSelf());
    EXPECT_FALSE(tutorial->tailStreight->activeSelf());
}

// Finishing a step moves the index whether or not one is on screen. The friend's run takes it from
// 0 to 1 and the feeding takes it from 1 to 2, the end of a two-step list, so the second step is
// never shown.
TEST_F(TutorialTest, EatingBetweenTheTwoSummonStepsSkipsTheNextEntry) {
    ASSERT_NE(Played("43", true, [](engine::SceneObject& o) { PowerupsOfTheScene(o, {}); }), nullptr);
    ASSERT_TRUE(Shown(Step::SUMMON_DUSKO_STEP_1));
    Signal<DuskoRunStarted>()->Dispatch();
    // Within the second before the next step, the hero starts eating: the finish rule
    // advances the list with nothing shown.
    Signal<FeedingStarted>()->Dispatch(Handle(game->allPatrons[0]));
    EXPECT_EQ(tutorial->currentStepIndex, 2);
    EXPECT_TRUE(tutorial->allStepsInLevelFinished);
    // Longer than the one-second gap, so a start still waiting from the first step would have
    // appeared by now.
    Seconds(1.5f);
    EXPECT_FALSE(Saw("+SUMMON_DUSKO_STEP_2")) << "the second summon step is skipped";
}

TEST_F(TutorialTest, TheBeamStepsLiftTheMarkAndTheBeamAndTheThirdFollowsTheSecondWithThePlayResumed) {
    ASSERT_NE(Played("50"), nullptr);
    ASSERT_TRUE(tutorial->warningMarkTransform) << "the watcher's warning mark, by name";
    ASSERT_TRUE(tutorial->beamTransform) << "the watcher's beam, by name";
    // Remembered before any step is shown, because the lift is relative to it and the mark must
    // return to exactly this depth.
    const float markZ = tutorial->warningMarkTransform->transform().position().z;

    // The watcher's first spread shows the first step, with the mark lifted.
    ASSERT_TRUE(Shown(Step::BEAM_1)) << "the beam never spread";
    EXPECT_NEAR(tutorial->warningMarkTransform->transform().position().z, markZ - 150, 1e-3);
    ASSERT_TRUE(PlayUntil([&] { return game->isPaused; }, 2.0f));
    TapWhenDarkAndFadeOut();
    EXPECT_NEAR(tutorial->warningMarkTransform->transform().position().z, markZ, 1e-3) << "put back";
    EXPECT_FALSE(game->isPaused);

    // The next spread shows the second; its tap brings the third 0.1 s of real time later.
    Signal<WatcherSpreadingNormalBeam>()->Dispatch();
    ASSERT_TRUE(Shown(Step::BEAM_2));
    EXPECT_EQ(tutorial->baloonText->text, "Don\u2019t let him catch you!");
    // Taken while the second step has the beam lifted, so putting it back adds 100 to this value.
    const float beamZ = tutorial->beamTransform->transform().position().z;
    ASSERT_TRUE(PlayUntil([&] { return OverlayAlpha() >= 0.4f; }, 2.0f));
    // Checks both sides of the half-second wait: 18 frames after the dark the tap is refused, and
    // after 36 it is accepted.
    Seconds(0.3f);
    EXPECT_FALSE(OverlayTappable()) << "the tap waits half a second after the dark";
    Seconds(0.3f);
    ASSERT_TRUE(OverlayTappable());
    // Cleared so that the comparison below covers just the handover from the second step to the
    // third.
    seen.clear();
    TapOverlay();
    EXPECT_EQ(OverlayAlpha(), 0.0f) << "the second step's overlay goes at once";
    EXPECT_NEAR(tutorial->beamTransform->transform().position().z, beamZ + 100, 1e-3);
    ASSERT_TRUE(Shown(Step::BEAM_3));
    // The resume has to come between the two steps; the third is shown with play already running.
    EXPECT_EQ(seen, (std::vector<std::string>{"-BEAM_2", "resume", "+BEAM_3"}));
    EXPECT_EQ(tutorial->baloonText->text, "You\u2019re safe at your seat.");
    TapWhenDarkAndFadeOut();
    EXPECT_TRUE(tutorial->allStepsInLevelFinished);
    // The list is used up, so another spread finds no step to start.
    Signal<WatcherSpreadingNormalBeam>()->Dispatch();
    Seconds(0.5f);
    EXPECT_EQ(tutorial->currentStep, Step::NONE) << "nothing after the list";
}

TEST_F(TutorialTest, TheAngerStepsFollowTheAlertsAndTheRedBeamOnlyAfterTheSecond) {
    ASSERT_NE(Played("51"), nullptr);
    Patron* patron = game->allPatrons[1];
    // Sent before any alert to show that the red beam's rule depends on how far the list has come
    // and not on the signal alone.
    Signal<WatcherSpreadingAlertBeam>()->Dispatch();
    Seconds(0.2f);
    EXPECT_EQ(tutorial->currentStep, Step::NONE) << "a red beam before the second step starts nothing";

    Signal<AlertWatcher>()->Dispatch(Handle(patron));
    ASSERT_TRUE(Shown(Step::ANGER_STEP_1));
    EXPECT_EQ(tutorial->patronPos.Get(), &patron->sceneObject()) << "the alerting patron";
    const auto at = patron->transform().position();
    ExpectAt(*tutorial->tutorialArrow, {at.x + 0.08f, at.y + 1, 0}, "the arrow above the angry patron");
    TapWhenDarkAndFadeOut();

    // The same patron and the same signal now bring the second step, because the list moved on
    // when the first one finished.
    Signal<AlertWatcher>()->Dispatch(Handle(patron));
    ASSERT_TRUE(Shown(Step::ANGER_STEP_2));
    EXPECT_EQ(tutorial->baloonText->text, "I told you! Harlo is now very angry!");
    TapWhenDarkAndFadeOut();
    Signal<AlertWatcher>()->Dispatch(Handle(patron));
    Seconds(0.2f);
    EXPECT_EQ(tutorial->currentStep, Step::NONE) << "alerts start nothing after the second step";

    // Read before the third step lifts the beam, so it serves for both the lifted depth and the
    // return.
    const float beamZ = tutorial->beamTransform->transform().position().z;
    Signal<WatcherSpreadingAlertBeam>()->Dispatch();
    ASSERT_TRUE(Shown(Step::ANGER_STEP_3));
    EXPECT_NEAR(tutorial->beamTransform->transform().position().z, beamZ - 1.4f, 1e-3);
    TapWhenDarkAndFadeOut();
    EXPECT_NEAR(tutorial->beamTransform->transform().position().z, beamZ, 1e-3);
    EXPECT_TRUE(tutorial->allStepsInLevelFinished);
}

// Returns void so that it can use ASSERT. A template that fails to load ends this function alone:
// the test is marked as failed, but Played goes on with a manager that has no economy set.
void PowerupsOfTheScene(engine::SceneObject& object, std::vector<std::string> kinds) {
    auto* manager = object.AddComponent<PowerupManager>();
    auto* friendPower = engine::ResourceFiles::Load<Powerup>("Prefabs/PowerupDusko");
    ASSERT_NE(friendPower, nullptr);
    manager->powerDuskoPrefab = engine::Ref<Powerup>(friendPower);
    for (const auto& kind : kinds) {
        // The kind completes the resource path, so "Invisibility" loads
        // "Prefabs/PowerupInvisibility" and a misspelt kind fails at the assertion below.
        auto* power = engine::ResourceFiles::Load<Powerup>("Prefabs/Powerup" + kind);
        ASSERT_NE(power, nullptr) << kind;
        manager->powerPrefabs.emplace_back(power);
    }
    manager->economy = std::make_shared<OpenShop>();
}

TEST_F(TutorialTest, TheInvisibilityStepPointsAtTheTutorialPowerUpUntilTheHeroTakesIt) {
    ASSERT_NE(Played("44", true, [](engine::SceneObject& o) { PowerupsOfTheScene(o, {"Invisibility"}); }), nullptr);
    // Shows that the step waits for a power-up to be laid and does not appear merely because play
    // has begun.
    Seconds(2.5f);
    EXPECT_EQ(tutorial->currentStep, Step::NONE);
    ASSERT_TRUE(Shown(Step::POWERUP_INVISIBILITY_STEP_1)) << "no power-up laid";
    ASSERT_TRUE(tutorial->spawnedTutorialPowerup);
    auto* power = tutorial->spawnedTutorialPowerup->GetComponent<Powerup>();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->powerType, Powerup::Type::INVISIBILITY);
    const auto at = power->transform().position();
    ExpectAt(*tutorial->tutorialHand, {at.x + 0.15f, at.y + 1, 0}, "the hand above the power-up");

    Seat* seat = power->seat.Get();
    ASSERT_NE(seat, nullptr);
    const auto seatAt = seat->transform().position();
    // The touch goes to the seat holding the power-up, not to the power-up itself; the hero has to
    // travel there and take it, hence the longer wait.
    Touch(seatAt.x, seatAt.y);
    ASSERT_TRUE(PlayUntil([&] { return Saw("-POWERUP_INVISIBILITY_STEP_1"); }, 8.0f)) << "never taken";
    EXPECT_TRUE(tutorial->allStepsInLevelFinished);
}

TEST_F(TutorialTest, TheDogStepLiftsTheTutorialDogAndPausesUntilTapped) {
    // Two kinds are on offer, so the type check below shows that the tutorial singled out the dog.
    ASSERT_NE(Played("48", true, [](engine::SceneObject& o) { PowerupsOfTheScene(o, {"Invisibility", "Pibbo"}); }),
              nullptr);
    ASSERT_TRUE(Shown(Step::POWERUP_PIBBO_STEP_1)) << "no dog laid";
    auto* power = tutorial->spawnedTutorialPowerup->GetComponent<Powerup>();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->powerType, Powerup::Type::PIBBO);
    EXPECT_EQ(tutorial->featuredElement.Get(), &power->sceneObject());
    // The lifted depth is checked twice: it lies 100 below the remembered one while the step
    // shows, and 100 is added back after the tap.
    const float lifted = power->transform().position().z;
    EXPECT_NEAR(lifted, tutorial->memorizedZ - 100, 1e-3);
    ASSERT_TRUE(PlayUntil([&] { return game->isPaused; }, 2.0f));
    TapWhenDarkAndFadeOut();
    EXPECT_NEAR(power->transform().position().z, lifted + 100, 1e-3);
    EXPECT_FALSE(game->isPaused);
}

TEST_F(TutorialTest, StopLeavingShowsTheLeaverThenItsDepartureThenOneHintForTheNextAndNothingForTheThird) {
    // Play is held back so that the listener is in place for the first patron who starts blinking.
    ASSERT_NE(Played("45", false), nullptr);
    std::vector<Patron*> blinking;
    Signal<PatronStartedBlinking>()->AddListener([&](const std::shared_ptr<Patron>& p) { blinking.push_back(p.get()); });
    Play();
    ASSERT_TRUE(Shown(Step::STOP_LEAVING_STEP_1)) << "nobody started leaving";
    auto* leaver = dynamic_cast<Patron*>(tutorial->leavingPatron.Get());
    ASSERT_NE(leaver, nullptr);
    EXPECT_EQ(blinking, std::vector<Patron*>{leaver});
    EXPECT_EQ(leaver->visual->transform().localScale().y, 1.0f) << "shown with the patron visible";
    const auto at = leaver->transform().position();
    ExpectAt(*tutorial->tutorialHand, {at.x + 0.15f, at.y + 1, 0}, "the hand at the leaving patron");
    // Two seconds with the step up and no tap: the leaver must still be there, since leaving waits
    // for the player to read the step.
    Seconds(2.0f);
    EXPECT_TRUE(leaver->sceneObject().activeSelf()) << "nobody leaves while the step shows";
    TapWhenDarkAndFadeOut();

    // The second step needs no signal from the test; once the first is gone, the patron's own
    // departure brings it.
    ASSERT_TRUE(Shown(Step::STOP_LEAVING_STEP_2)) << "the patron never left";
    EXPECT_FALSE(leaver->sceneObject().activeSelf());
    TapWhenDarkAndFadeOut();

    ASSERT_TRUE(Shown(Step::UNSEQUENCED_STEP_LEAVING)) << "no hint for the next leaver";
    ASSERT_EQ(blinking.size(), 2u);
    EXPECT_EQ(tutorial->baloonText->text, "Watch out, another student's leaving!");
    // Checks both sides of the 4 s limit: 228 frames keep the hint up, and 18 more pass the 240th.
    Seconds(3.8f);
    EXPECT_EQ(tutorial->currentStep, Step::UNSEQUENCED_STEP_LEAVING);
    Seconds(0.3f);
    EXPECT_EQ(tutorial->currentStep, Step::NONE) << "dismissed after 4 s";
    // Both listed steps were finished before the hint, so the index was already 2 and has to stay
    // there.
    EXPECT_EQ(tutorial->currentStepIndex, 2) << "a hint does not move the list";

    ASSERT_TRUE(PlayUntil([&] { return blinking.size() == 3; }, 12.0f)) << "no third leaver";
    // Gives a wrongly repeated hint a second to appear before the showings are counted.
    Seconds(1.0f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "+UNSEQUENCED_STEP_LEAVING"), 1) << "the hint shows once";
}

TEST_F(TutorialTest, TheFirstBlockingPatronShowsTheNoFoodStepAndTheSecondTheHintOnce) {
    ASSERT_NE(Played("49"), nullptr);
    std::vector<Patron*> blocked;
    Signal<PatronBlockingStarted>()->AddListener([&](const std::shared_ptr<Patron>& p) { blocked.push_back(p.get()); });
    Patron* first = game->allPatrons[0];
    const auto at = first->transform().position();
    // The finger stays on the patron until blocking starts, so the first block comes from real
    // feeding and not from a dispatched signal.
    Touch(at.x, at.y);
    ASSERT_TRUE(PlayUntil([&] { return !blocked.empty(); }, 10.0f)) << "the patron never blocked";
    // Lifts the finger, so that feeding does not go on behind the step.
    engine::Input::SetTouches({});
    ASSERT_TRUE(Shown(Step::NO_FOOD_STEP_1));
    // Compared with the patron the signal reported, not with the one touched.
    EXPECT_EQ(tutorial->patronPos.Get(), &blocked[0]->sceneObject());
    const auto patron = blocked[0]->transform().position();
    ExpectAt(*tutorial->tutorialArrow, {patron.x + 0.08f, patron.y + 3.2f, 0}, "the arrow above the blocker");
    TapWhenDarkAndFadeOut();

    // The hint for the next blocker, once, for 2 s.
    Signal<PatronBlockingStarted>()->Dispatch(Handle(game->allPatrons[1]));
    ASSERT_TRUE(Shown(Step::UNSEQUENCED_STEP_NO_FOOD));
    Seconds(1.9f);
    EXPECT_EQ(tutorial->currentStep, Step::UNSEQUENCED_STEP_NO_FOOD);
    Seconds(0.2f);
    EXPECT_EQ(tutorial->currentStep, Step::NONE);
    Signal<PatronBlockingStarted>()->Dispatch(Handle(game->allPatrons[1]));
    Seconds(0.2f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "+UNSEQUENCED_STEP_NO_FOOD"), 1);
}

TEST_F(TutorialTest, TheHungerStepPointsAtTheBarHoldsTheClockAndIsTappedWithoutAPause) {
    ASSERT_NE(Played("46"), nullptr);
    ASSERT_TRUE(Shown(Step::HUNGER_STEP_1));
    const auto bar = tutorial->hungerBarRectTransform;
    const auto size = bar->rect().size();
    const auto local = tutorial->tutorialArrow->transform().localPosition();
    // The arrow sits at the bar's far lower corner: a bar of 200 by 40 at (0, 0) would put it at
    // (200, -40).
    EXPECT_NEAR(local.x, bar->transform().localPosition().x + size.x, 1e-3);
    EXPECT_NEAR(local.y, bar->transform().localPosition().y - size.y, 1e-3);
    const float left = game->levelTimeLeft;
    Seconds(1.0f);
    EXPECT_EQ(game->levelTimeLeft, left) << "the clock stands while the hunger step shows";
    TapWhenDarkAndFadeOut();
    // Here the clock is held by the step itself, as in the timer step, so no pause signal may
    // appear even after the tap.
    EXPECT_FALSE(Saw("pause"));
    Seconds(1.0f);
    EXPECT_LT(game->levelTimeLeft, left);
}

TEST_F(TutorialTest, AHeartsLevelHasItsStepButNoRuleStartsIt) {
    ASSERT_NE(Played("47"), nullptr);
    EXPECT_EQ(tutorial->steps, std::vector<Step>{Step::HEARTS_1});
    Seconds(3.0f);
    // An empty list rules out pauses and resumes as well as steps.
    EXPECT_TRUE(seen.empty()) << "no rule starts a hearts step";
}

TEST_F(TutorialTest, ATimeOutShowsTheReminderEveryTimeEvenWithoutATutorial) {
    // Level 3 with no tutorial and a 5 s clock; an ad revive brings a second time-out.
    ads->ready = true;
    nlohmann::json row =
        nlohmann::json::parse(Scalar(Local(), "SELECT level_config_data FROM level_config WHERE level_config_id = '3'"));
    // A short clock brings the time-out within the 30 s that Shown waits; the rest of the level's
    // settings are left alone.
    row["timer"] = 5;
    Sql(Local(), "UPDATE level_config SET level_config_data = '" + row.dump() + "' WHERE level_config_id = '3'");
    ASSERT_NE(Played("3"), nullptr);
    ASSERT_TRUE(Shown(Step::REMINDER_LEVEL_FAILED_DUE_TIME_OUT)) << "no reminder at the time-out";
    EXPECT_EQ(tutorial->baloonText->text, "Woah, be careful! You should think about the time!");
    // The ready ad makes the level wait for a revive instead of ending, which is what allows a
    // second time-out.
    ASSERT_TRUE(PlayUntil([&] { return game->state == Game::State::WAITING_FOR_REVIVE; }, 4.0f));
    ASSERT_TRUE(PlayUntil([&] { return Saw("-REMINDER_LEVEL_FAILED_DUE_TIME_OUT"); }, 2.0f)) << "dismissed after 3 s";
    Signal<ReviveSuccess>()->Dispatch(10);
    // Without this the wait below would succeed at once on the first reminder's entry.
    seen.clear();
    ASSERT_TRUE(Shown(Step::REMINDER_LEVEL_FAILED_DUE_TIME_OUT)) << "the reminder shows again";
    // Hints shown once are kept in this list; a reminder stays out of it, and that is why it can
    // come back.
    EXPECT_TRUE(tutorial->finishedUnsequencedSteps.empty()) << "a reminder is never recorded as finished";
    EXPECT_EQ(tutorial->currentStepIndex, 0);
}

// --- the engine's rules, on a started level ---

TEST_F(TutorialTest, ASecondStartInOneFrameIsDroppedWithTheErrorAndTheEndScreenAdvancesEvenWithNothingShown) {
    ASSERT_NE(Played("50"), nullptr);
    // Has to exist before the dispatches, as it catches only what is logged during its life.
    engine::LogCapture log;
    Signal<WatcherSpreadingNormalBeam>()->Dispatch();
    // No frame runs between the two signals, so the second finds BEAM_1 already current and is
    // dropped; the list does not move.
    Signal<WatcherSpreadingNormalBeam>()->Dispatch();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Trying to StartNextStep in TutorialLevel with currentState who is NOT NONE ! currentState: "
                             "BEAM_1"));
    EXPECT_EQ(tutorial->currentStep, Step::BEAM_1);

    // The end screen finishes the shown step, then with none shown still advances.
    Signal<ShowEndScreen>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    EXPECT_EQ(tutorial->currentStep, Step::NONE);
    Signal<ShowEndScreen>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    // Each end screen moves the index by one, from 0 to 1 with BEAM_1 shown and from 1 to 2 with
    // nothing shown. The second also sends a finish for NONE.
    EXPECT_EQ(tutorial->currentStepIndex, 2);
    EXPECT_TRUE(Saw("-NONE"));
    // The step finished before its overlay was dark: the overlay ends hidden and the game running.
    ASSERT_TRUE(PlayUntil([&] { return OverlayHidden(); }, 2.0f));
    // One more second of frames lets a fade or a pause left over from the cut-off step show itself
    // if it were still running.
    Seconds(1.0f);
    EXPECT_TRUE(OverlayHidden());
    EXPECT_FALSE(game->isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// An automatic dismissal is tied to time and not to the step that asked for it. The hint's 3 s
// wait outlives the hint and later ends BEAM_2, so a step started soon after a hint can be cut
// short.
TEST_F(TutorialTest, AnAutoDismissOfAnEarlierStepFinishesWhateverIsShownLater) {
    ASSERT_NE(Played("50"), nullptr);
    tutorial->StartUnsequencedStep(Step::UNSEQUENCED_STEP_RED_BEAM);  // dismissed after 3 s of game time
    Seconds(0.5f);
    // Ends the hint half a second in, leaving about 2.5 s of its wait still to run.
    Signal<ShowEndScreen>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    EXPECT_EQ(tutorial->currentStepIndex, 0) << "a hint finished does not move the list";
    Signal<WatcherSpreadingNormalBeam>()->Dispatch();
    ASSERT_TRUE(Shown(Step::BEAM_1));
    ASSERT_TRUE(PlayUntil([&] { return game->isPaused; }, 2.0f));
    // Five seconds would be more than enough for the old wait to end, but it counts game time,
    // which stands still during the pause.
    Seconds(5.0f);
    EXPECT_EQ(tutorial->currentStep, Step::BEAM_1) << "the stale wait stands still while paused";
    TapWhenDarkAndFadeOut();
    Signal<WatcherSpreadingNormalBeam>()->Dispatch();
    ASSERT_TRUE(Shown(Step::BEAM_2));
    // No tap is sent for this step, so its finish can come only from the old wait, which ran on
    // while the level was not paused.
    ASSERT_TRUE(PlayUntil([&] { return Saw("-BEAM_2"); }, 3.0f)) << "the old auto-dismiss finished the shown step";
}

TEST(TutorialBaloonTest, TheBalloonGrowsOneStepPerNineteenCharactersAboveItsLeast) {
    const std::pair<std::string, float> cases[] = {
        {std::string(37, 'a'), 210},
        {std::string(60, 'a'), 360},
        {std::string(19 * 4, 'a'), 480},
        {"", 210},
        // 38 characters, one of them three bytes long.
        {"Don\u2019t let him catch you! Don\u2019t at all.", 240},
    };
    // The height is the number of whole groups of 19 characters times 120, but at least 210. 37
    // characters make one group, and 120 is raised to 210; 38 make two, for 240; 60 make three,
    // for 360; 76 make four, for 480. Empty text gets the least.
    for (const auto& [text, height] : cases) EXPECT_EQ(TutorialBaloon::HeightFor(text, 120, 210), height) << text;

    auto* object = engine::SceneObject::Create("baloon");
    object->AddComponent<engine::RectTransform>();
    auto* textObject = engine::SceneObject::Create("text", &object->transform());
    auto* textRect = textObject->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners stretch the text over its parent, so growing the balloon should
    // grow the text without setting its size.
    textRect->SetAnchorMin({0, 0});
    textRect->SetAnchorMax({1, 1});
    auto* text = textObject->AddComponent<engine::Text>();
    text->text = std::string(60, 'a');
    auto* baloon = object->AddComponent<TutorialBaloon>();
    baloon->baloonText = engine::Ref<engine::Text>(text);
    // 60 characters again give 360, this time through the component's own step and least height.
    // The checks below show that the result was applied to the rectangle and not just returned.
    EXPECT_EQ(baloon->CalculateAndSetHeight(), 360);
    EXPECT_EQ(object->GetComponent<engine::RectTransform>()->rect().height, 360);
    EXPECT_EQ(textRect->rect().height, 360) << "the stretched text keeps its anchors";
}

}  // namespace
}  // namespace Zintar::testing
