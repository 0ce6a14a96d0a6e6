// The level controller in a started game (the full binding tables over a real
// game database), driven by stepped frames and the level's signals: the
// start-up frames, briefing and booster, the clock and the pause, meals and
// stars, the wins, the failures with the revive offers, lives and coins, and
// the match record the end of a level writes to SQLite.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "analytics/service/AnalyticsService.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/gameplay/LevelAnalytics.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "economy/catalogue/ItemConfigData.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/vexa/IRewardedAds.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/config/LevelData.h"
#include "gameplay/costumes/HeroCostumes.h"
#include "gameplay/distractions/Distractions.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/distractions/PowerupComponentTypes.h"
#include "gameplay/pickups/PickupManager.h"
#include "gameplay/powerups/PowerupManager.h"
#include "gameplay/room/Seat.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/WorldComponentTypes.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {
namespace {

using State = Game::State;
using Cause = LevelEndCause;

// Tests flip `ready` through the fixture's `ads` pointer, also after the level has started. It
// begins false, so a failure offers no ad revive unless a test asks for one.
class FakeAds final : public IRewardedAds {
public:
    bool IsAdReady() override { return ready; }
    bool ready = false;
};

// The level's component types as the templates name them.
void RegisterLevelTypes() {
    // Registration comes before any level is built, because the templates name their components by
    // text and are turned into objects through this registry.
    RoomComponentTypes::Register();
    engine::WorldComponentTypes::Register();
    engine::MediaComponentTypes::Register();
    WatcherComponentTypes::Register();
    PowerupComponentTypes::Register();
    // Hero and Patron are registered here by hand with factories that ignore the settings passed
    // to them.
    engine::ComponentTypes::Register("Hero", [](const engine::ComponentSettings&) { return std::make_shared<Hero>(); });
    engine::ComponentTypes::Register("Patron", [](const engine::ComponentSettings&) { return std::make_shared<Patron>(); });
}

// The fixture's life runs in three steps: SetUp rewrites configuration rows in the database,
// Level() starts the game on those rows and fills the model pointers, and the test then drives the
// controller with signals and frames. A row changed after Level() comes too late for the start-up,
// so tests that need another parameter write it first.
class GameTest : public IocTest {
protected:
    // The base fixture goes first because the rows below are read from and written to the database
    // it provides.
    void SetUp() override {
        IocTest::SetUp();
        RegisterLevelTypes();
        // A fixed seed makes the random draws of a run repeatable.
        engine::Random::InitState(7);
        // The rows are copied before the Config calls below overwrite them. PlayedLevelTest puts
        // these copies back, so a level id rewritten here but absent from this list would stay
        // rewritten in the played tests.
        for (const char* id : {"1", "3", "5", "6", "7"})
            shipped[id] = Scalar(Local(), std::string("SELECT level_config_data FROM level_config WHERE level_config_id = '") + id + "'");
        // Level "1" is replaced first and the later rows are then built from the replaced one.
        // That changes nothing for them, since LevelRow sets the id and the beam times again on
        // each call.
        Config("level_config", "1", LevelRow("1"));
        // A clock of 5 s keeps the time-out tests short: the time-out comes after about 4.5 s and
        // the end screen 2.5 s later.
        Config("level_config", "3", LevelRow("3", {{"timer", 5}}));
        Config("level_config", "5", LevelRow("5", {{"gameMode", 1}}));
        // Wide thresholds let a single signal of 25 meals pass two of them at once, which the
        // one-star-per-signal test needs.
        Config("level_config", "6", LevelRow("6", {{"oneStarScore", 10}, {"twoStarsScore", 20}, {"threeStarsScore", 30}}));
        Config("level_config", "7", LevelRow("7", {{"gameMode", 4}, {"timer", 5}}));
        // Ten points a meal give the scores expected below: 9 meals make 90, and 36 meals make
        // 360.
        Parameter("scoreByMeal", "int", "10");
        // This is the time carried by the revive offer, recorded as the last number in "revive
        // offered 0 5".
        Parameter("reviveTime", "float", "5");
        // The value must be above 0 for a time-out to be revivable; one test sets it to 0 and gets
        // a final failure instead.
        Parameter("additionalTimeRevive", "int", "10");
        // With no points for seconds left on the clock, a score depends on the meals alone and not
        // on how many frames a test ran.
        Parameter("scoreByRemainingSecond", "int", "0");
        // Both drop chances are 0, so fed patrons add no coins and the star bonuses can be checked
        // to the exact coin. The coin test raises the second chance to 100.
        Parameter("cahnceForSoftDropInLevelFirst", "int", "0");
        Parameter("cahnceForSoftDropInLevelSecond", "int", "0");
        Parameter("softDropInLevelFirst", "int", "10");
        Parameter("softDropInLevelSecond", "int", "50");
        // The three bonuses add up: a first win with three stars pays 10 + 20 + 30 = 60 coins.
        Parameter("bounusCoinsForWinOneStar", "int", "10");
        Parameter("bounusCoinsForWinTwoStars", "int", "20");
        Parameter("bounusCoinsForWinThreeStars", "int", "30");
        Parameter("interstitialsAfterLevel", "int", "99");
        // The item rows are in place before the start-up, so that the tests can later raise the
        // quantities of these items and wear the two outfits.
        Item("CostumeKing");
        Item("CoinDoubler");
        Item("PirateOutfit");
        // Leaving or restarting a level loads one of these scenes by name. Their build functions
        // are empty, so after a load no controller exists until the test creates one.
        engine::SceneManager::AddScene("Map", [] {});
        engine::SceneManager::AddScene("Game", [] {});
    }
    // A test may end with the clock paused. The time scale is shared engine state, so without this
    // reset the next test's frames would pass no game time.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        IocTest::TearDown();
    }

    // The shipped level "1" (BASIC, 60 s, stars at 3, 6 and 9 meals, two calm patrons, its room),
    // with another id, a beam that never opens and the overrides given.
    std::string LevelRow(const std::string& id, const nlohmann::json& overrides = nlohmann::json::object()) {
        // The base row is read from the database at the time of the call. In GameTest that is the
        // already rewritten level "1"; in the played tests, after their SetUp, it is the shipped
        // one.
        nlohmann::json row =
            nlohmann::json::parse(Scalar(Local(), "SELECT level_config_data FROM level_config WHERE level_config_id = '1'"));
        row["id"] = id;
        // The first opening lies at 1000 s, far beyond a 60 s level, so no capture can disturb a
        // test that sends its own signals.
        row["beamAppearTimes"] = nlohmann::json::parse(R"([{"First":{"min":1000,"max":1000},"Second":1}])");
        // The overrides go in last and win over the lines above. They replace whole top-level
        // keys; a nested object given here is not merged with the old one.
        row.update(overrides);
        return row.dump();
    }
    // The column names are derived from the table: "level_config" gives level_config_id and
    // level_config_data. Deleting before inserting makes a repeated call replace the row. The text
    // is pasted into the statement as it is, so the json must hold no single quote.
    void Config(const std::string& table, const std::string& id, const std::string& json) {
        Sql(Local(), "DELETE FROM " + table + " WHERE " + table + "_id = '" + id + "'");
        Sql(Local(), "INSERT INTO " + table + " (" + table + "_id, " + table + "_data) VALUES ('" + id + "', '" + json + "')");
    }
    // The value stays text in the row even for numbers, with its type named beside it, so pass "5"
    // with "float" and not a number.
    void Parameter(const std::string& id, const std::string& type, const std::string& value) {
        Config("general_parameter_config", id,
               nlohmann::json{{"id", id}, {"type", type}, {"value", value}, {"description", ""}}.dump());
    }
    // The id doubles as the item's name, and the type is the same for every item made here.
    void Item(const std::string& id) {
        Config("item_config", id, nlohmann::json{{"id", id}, {"name", id}, {"quantity", 1}, {"itemType", 0}}.dump());
    }

    // A started game, a match in `levelId` and its level scene with the controller, stepped to
    // the state given: BRIEFING (the three start-up frames) or PLAYING (briefing and booster done).
    Game* Level(const std::string& levelId, State until = State::PLAYING) {
        // The played tests have already run the start-up to build their scene before they come
        // here, so this may be the second call within one test.
        RunStartUp();
        // A fatal assertion inside a helper only leaves that helper. The check stops here as well,
        // and the null result makes the caller's ASSERT_NE end the test.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        // The pointers can be filled only now, because the binder hands out the models of the
        // started game. A test that does not go through Level() finds them null and has to ask the
        // binder itself.
        match = GameBinder().GetInstance<MatchStateModel>();
        currency = GameBinder().GetInstance<CurrencyStateModel>();
        inventory = GameBinder().GetInstance<InventoryStateModel>();
        levels = GameBinder().GetInstance<LevelStateModel>();
        mapState = GameBinder().GetInstance<MapStateModel>();
        // Listening starts before the controller exists, so that `timer` begins with the level's
        // full time, which is sent on the first frame.
        Record();
        // The match has to be started before the controller is added: this call is the only place
        // where the level id is handed over.
        match->StartMatchInLevel(levelId);
        game = engine::SceneObject::Create("Game")->AddComponent<Game>();
        // The item services dress the hero in its first costume when they are made; no outfit
        // lengthens the clock here.
        inventory->SetAllItemsUnUsed();
        // The outfit goes on after everything was taken off and before the first frame, so the
        // start-up frames already find it in use. With the wizard costume the clock then starts at
        // 65 s instead of 60 s.
        if (!outfitInUse.empty()) {
            EXPECT_TRUE(inventory->IncreaseQuantity(outfitInUse, 1));
            EXPECT_TRUE(inventory->SetItemInUse(outfitInUse));
        }
        // The controller shares the fixture's object, so a later `ads->ready = true` reaches it
        // without another assignment.
        game->rewardedAds = ads;
        // The start-up takes three frames: the clock is announced on the first, the references on
        // the second, and the level data with the briefing on the third.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(game->state, State::BRIEFING);
        if (until == State::PLAYING) {
            // The order of the two signals matters. The first moves the state to
            // SHOWING_PRE_BOOSTER, and only from there does the second lead to PLAYING; sent
            // during the briefing, the second leaves the state alone.
            Signal<BriefingFinished>()->Dispatch();
            Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
            EXPECT_EQ(game->state, State::PLAYING);
        }
        return game;
    }
    // The binder returns the instance the started game uses, so listeners added here hear the
    // controller, and dispatches made here reach it. It needs a game that has been started.
    template <class S>
    std::shared_ptr<S> Signal() {
        return GameBinder().GetInstance<S>();
    }
    // Several signals become short texts in one list, so a test can compare their order across
    // signals with a single expectation. Level() calls this once; a second call would record each
    // event twice.
    void Record() {
        Signal<LevelWon>()->AddListener([this](bool massive) { events.push_back(massive ? "won massive" : "won feeble"); });
        Signal<LevelFailed>()->AddListener([this](Cause cause) { events.push_back("failed " + ToString(cause)); });
        Signal<ShowEndScreen>()->AddListener([this](Cause cause) { events.push_back("end screen " + ToString(cause)); });
        // The reason is written as its number: 0 after a capture, 1 after a time-out, 2 after a
        // failed objective. The time is cut to whole seconds, so 5.0 gives "revive offered 1 5"
        // for a time-out.
        Signal<ReviveStart>()->AddListener([this](ReasonForRevive reason, float time, bool cache) {
            events.push_back("revive offered " + std::to_string(static_cast<int>(reason)) + " " +
                             std::to_string(static_cast<int>(time)) + (cache ? " cache" : ""));
        });
        Signal<StarEarned>()->AddListener([this] { events.push_back("star"); });
        // Clock updates go to a list of their own, so the seconds do not fill the gaps between the
        // events under test.
        Signal<LevelTimerUpdated>()->AddListener([this](int seconds) { timer.push_back(seconds); });
    }
    // Frames of 1/60 s until `seconds` of game time passed.
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame count and absorbs float error: 2.4 s becomes 144
        // frames. While the game is paused the same frames still run, but the game's clock stands.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }
    // Each round is a signal of its own, and one signal earns at most one star. On level "1",
    // Meals(3, 3) therefore earns three stars, while Meals(9) would pass the same thresholds and
    // earn one.
    void Meals(int meals, int times = 1) {
        for (int i = 0; i < times; ++i) Signal<IncreaseScore>()->Dispatch(meals);
    }
    // Reading the row instead of the model checks what was really written. The match must have
    // been stored before the call, since parsing a text that is not JSON throws.
    nlohmann::json StoredMatch() {
        return nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'matchState'"));
    }
    int Lives() { return currency->GetCurrencyAmount(CurrenciesType::energy); }

    // A shipped costume the player wears in the level (none: the hero's own look).
    std::string outfitInUse;
    // The shipped rows of the levels these tests rewrite.
    std::map<std::string, std::string> shipped;
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<MatchStateModel> match;
    std::shared_ptr<CurrencyStateModel> currency;
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<MapStateModel> mapState;
    // Not owned: the component belongs to its scene object and goes when the scene is loaded
    // again, so tests that restart a level assign this anew.
    Game* game = nullptr;
    std::vector<std::string> events;
    std::vector<int> timer;
};

// The steps of Level() are written out here because the test needs its own listeners in place
// before the controller's first frame and a count after each frame.
TEST_F(GameTest, TheStartUpFramesLeadThroughTheBriefingAndTheBoosterToPlay) {
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    GameBinder().GetInstance<MatchStateModel>()->StartMatchInLevel("1");
    std::vector<std::string> seen;
    Signal<SceneObjectReferencesValid>()->AddListener([&] { seen.push_back("references"); });
    Signal<LevelInitialized>()->AddListener([&](const std::shared_ptr<LevelData>& data) {
        seen.push_back("initialized " + data->config.id);
    });
    Signal<BriefingStarted>()->AddListener([&] { seen.push_back("briefing"); });
    // The state is read inside the listener, so the entry shows which state already holds while
    // the signal is being sent.
    Signal<ModalPrelevelBoosterStarted>()->AddListener(
        [&] { seen.push_back("booster in state " + std::to_string(static_cast<int>(Game::game()->state))); });
    Signal<GameplayStarted>()->AddListener([&] { seen.push_back("play"); });
    Signal<LevelTimerUpdated>()->AddListener([&](int seconds) { seen.push_back("timer " + std::to_string(seconds)); });

    game = engine::SceneObject::Create("Game")->AddComponent<Game>();
    GameBinder().GetInstance<InventoryStateModel>()->SetAllItemsUnUsed();
    EXPECT_EQ(Game::game(), game);
    EXPECT_EQ(GameBase::game(), game) << "the lower layers see the same controller";
    std::vector<std::size_t> perFrame;
    for (int i = 0; i < 3; ++i) {
        Frame();
        perFrame.push_back(seen.size());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"timer 60", "references", "initialized 1", "briefing"}));
    // The counts are running totals: one entry after the first frame, one more after the second
    // and two more after the third.
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{1, 2, 4})) << "the references on the second frame, the rest on the third";
    EXPECT_EQ(game->state, State::BRIEFING);
    EXPECT_EQ(game->matchStatus, MatchStatus::Playing);
    EXPECT_EQ(LevelLoaderBase::levelName(), "1");

    // The gameplay callback already runs in the briefing: the play timer counts, the clock stands.
    Seconds(1.0f);
    // The bound is a little under the full second to leave room for rounding over sixty frames.
    EXPECT_GT(game->gameplayTimer, 0.9f);
    EXPECT_FLOAT_EQ(game->levelTimeLeft, 60.0f);

    // Play cannot start from the briefing; the booster's end starts it.
    Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
    // The booster's end came too early here and must leave the state as it was.
    EXPECT_EQ(game->state, State::BRIEFING);
    Signal<BriefingFinished>()->Dispatch();
    EXPECT_EQ(game->state, State::SHOWING_PRE_BOOSTER);
    Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
    EXPECT_EQ(game->state, State::PLAYING);
    // The play timer had already counted about a second in the briefing; entering play sets it
    // back to zero.
    EXPECT_EQ(game->gameplayTimer, 0.0f);
    EXPECT_EQ(seen.back(), "play");
    EXPECT_EQ(seen[seen.size() - 2], "booster in state 7");
    // A third entry would mean that entering play had added the gameplay callback again beside the
    // one running since the briefing, and the clock would then count twice a frame.
    EXPECT_EQ(game->updater.Count(), 2u) << "the empty callback and the gameplay callback, once";
}

// The shipped wizard costume in use: the level's clock gains its 5 s and the hero the build made
// wears its outfit in place of its own look.
TEST_F(GameTest, TheOutfitInUseLengthensTheClockAndIsPutOnTheHero) {
    outfitInUse = "DuskoCostume_Wizard";
    // Stopping in the briefing keeps the clock still, so the full 60 + 5 = 65 s can be compared
    // directly.
    ASSERT_NE(Level("1", State::BRIEFING), nullptr);
    EXPECT_EQ(game->gameTimeBonusFromOutfit, 5);
    EXPECT_FLOAT_EQ(game->levelTimeLeft, 65.0f);
    EXPECT_EQ(game->chosenOutfit, "DuskoCostume_Wizard");
    // The build result holds the hero under a more general type; the cast gives access to the
    // hero's own animator and look.
    auto* hero = dynamic_cast<Hero*>(game->built.hero.Get());
    ASSERT_NE(hero, nullptr);
    auto* place = hero->transform().Find("visual/Outfit");
    ASSERT_NE(place, nullptr);
    // Exactly one child shows that the outfit was put on once and nothing else was left in its
    // place.
    ASSERT_EQ(place->childCount(), 1);
    auto* outfit = &place->GetChild(0)->sceneObject();
    EXPECT_NE(outfit->transform().Find("Figure"), nullptr) << "the outfit's template: " << outfit->name();
    EXPECT_EQ(hero->heroAnimator.Get(), outfit->GetComponent<engine::Animator>()) << "its animator takes the triggers";
    ASSERT_NE(hero->defaultHero.Get(), nullptr);
    EXPECT_FALSE(hero->defaultHero->activeSelf()) << "the hero's own look is hidden";
}

TEST_F(GameTest, TheClockShowsItsNearestWholeSecondAndTimesOutAtZero) {
    // Halves go to the even neighbour: 10.5 shows 10 but 11.5 shows 12, and 0.5 shows 0 while 0.51
    // still shows 1. The list holds both directions so that a plain round-half-up would be
    // noticed.
    const std::pair<float, int> rounding[] = {{10.5f, 10}, {11.5f, 12}, {0.5f, 0}, {0.51f, 1}, {-0.4f, 0}, {59.9f, 60}};
    for (const auto& [seconds, shown] : rounding) EXPECT_EQ(Game::RoundClock(seconds), shown) << seconds;

    ASSERT_NE(Level("3"), nullptr);
    // After 4 s one second is left, so the display has gone from 5 to 1 and nothing has ended yet.
    Seconds(4.0f);
    EXPECT_EQ(timer, (std::vector<int>{5, 4, 3, 2, 1})) << "each whole second once, from the level's total";
    EXPECT_TRUE(events.empty());
    // Now 5 - 4.55 = 0.45 s are left, which shows as 0. The level times out as soon as the shown
    // second is 0, not when the last fraction has run off, and the remaining time is then set to
    // exactly 0.
    Seconds(0.55f);
    EXPECT_EQ(timer.back(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"failed FAIL_TIME_OUT"});
    EXPECT_EQ(game->state, State::PLAYING_END_ANIMATIONS);
    EXPECT_EQ(game->levelTimeLeft, 0.0f);
    // The end takes the gameplay callback out, so neither the clock nor the play timer goes on
    // during the end animations.
    EXPECT_FALSE(game->updater.Has("GameplayUpdater"));

    // 2.5 s of end animations; no ad, no costume: the failure is final. Level 3 takes no life.
    currency->IncreaseCurrency(CurrenciesType::energy, 3);
    // The two waits lie on either side of the 2.5 s of a failure's animations: nothing new at 2.4
    // s, the end screen by 2.6 s.
    Seconds(2.4f);
    EXPECT_EQ(events.size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed FAIL_TIME_OUT", "end screen FAIL_TIME_OUT"}));
    EXPECT_EQ(game->matchStatus, MatchStatus::Lost);
    EXPECT_EQ(Lives(), 3);

    // Leaving ends the match: the row and the level's row on the file.
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::EXIT_FROM_FAIL);
    // The status is compared as a number because that is how the enum is written to the row; the
    // one player of the match is entry 0.
    EXPECT_EQ(StoredMatch()["playersMatchData"][0]["matchStatus"], static_cast<int>(MatchStatus::Lost));
    EXPECT_EQ(levels->GetLevel("3").status, MatchStatus::Lost);
}

TEST_F(GameTest, APauseStopsTheClockAndAResumeAddsTheGameplayCallbackOnce) {
    ASSERT_NE(Level("1"), nullptr);
    Seconds(1.0f);
    const float left = game->levelTimeLeft;
    Signal<LevelTogglePause>()->Dispatch(true);
    EXPECT_EQ(game->matchStatus, MatchStatus::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(game->isPaused);
    EXPECT_EQ(game->state, State::PLAYING) << "a pause keeps the state";
    // These are 120 frames at a time scale of 0, so the clock must read exactly what it did
    // before.
    Seconds(2.0f);
    EXPECT_EQ(game->levelTimeLeft, left);
    // The second resume has no pause before it. If it added the callback again, the count would be
    // 3 and the next second would take two off the clock.
    Signal<LevelTogglePause>()->Dispatch(false);
    Signal<LevelTogglePause>()->Dispatch(false);
    EXPECT_EQ(game->updater.Count(), 2u);
    Seconds(1.0f);
    // The tolerance is slightly more than one frame of 1/60 s.
    EXPECT_NEAR(game->levelTimeLeft, left - 1.0f, 0.02f);

    // The timer and hunger tutorial steps hold the clock too.
    Signal<TutorialStepStarted>()->Dispatch(TutorialStep::TIMER_STEP_1);
    // No time scale is involved in this hold: the frames pass as usual and the controller itself
    // leaves the clock alone until the step finishes.
    Seconds(1.0f);
    EXPECT_NEAR(game->levelTimeLeft, left - 1.0f, 0.02f);
    Signal<TutorialStepFinished>()->Dispatch(TutorialStep::TIMER_STEP_1);
    Seconds(1.0f);
    EXPECT_NEAR(game->levelTimeLeft, left - 2.0f, 0.02f);
}

TEST_F(GameTest, MealsEarnAtMostOneStarEachAndThreeStarsWithTheObjectiveWinMassively) {
    ASSERT_NE(Level("6"), nullptr);
    std::vector<std::pair<int, int>> scores;
    Signal<ScoreChanged>()->AddListener([&](int score, int max) { scores.emplace_back(score, max); });
    // One signal of 25 meals passes the thresholds at 10 and 20 together. The second star has to
    // wait for the next signal, even if that brings a single meal.
    Meals(25);
    EXPECT_EQ(events, std::vector<std::string>{"star"}) << "25 meals pass two thresholds but earn one star";
    Meals(1);
    EXPECT_EQ(game->levelData->currentStarIndex, 2);
    // The sum would be 25 + 1 + 10 = 36. Meals are held at 30, but the score takes all of them: 36
    // x 10 = 360.
    Meals(10);
    EXPECT_EQ(game->mealsEaten, 30) << "meals stop at the three-star threshold";
    EXPECT_EQ(game->score, 360) << "the score counts every meal";
    EXPECT_EQ(scores.back(), std::make_pair(360, 30));
    // The third star is announced before the win it brings about.
    EXPECT_EQ(events, (std::vector<std::string>{"star", "star", "star", "won massive"}));
    EXPECT_EQ(game->matchStatus, MatchStatus::Won);

    // The first end wins: nothing after it ends the level again.
    Signal<Caught>()->Dispatch();
    // The level has ended, so neither the capture nor these meals may add an event; the next line
    // counts on exactly four.
    Meals(3);
    EXPECT_EQ(events.size(), 4u);
    Seconds(4.9f);
    EXPECT_EQ(events.size(), 4u) << "a win's end animations run 5 s";
    Seconds(0.2f);
    EXPECT_EQ(events.back(), "end screen WIN");
}

TEST_F(GameTest, LeavingAWonLevelStoresTheResultPaysTheNewStarsAndEndsTheMatch) {
    ASSERT_NE(Level("1"), nullptr);
    // The balance is noted before play, so the checks measure only what this level pays.
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);
    Meals(3, 3);
    Seconds(5.1f);
    ASSERT_EQ(events.back(), "end screen WIN");
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::NEXT_LEVEL);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft + 60);
    // Nine meals at ten points each; the seconds left add nothing, as their parameter is 0.
    EXPECT_EQ(levels->GetLevel("1").score, 90);
    EXPECT_EQ(levels->GetLevelProgress("1", GameBase::LevelProgress::LEVEL_STARS)->value, 3);
    const auto row = StoredMatch();
    EXPECT_EQ(row["playersMatchData"][0]["matchStatus"], static_cast<int>(MatchStatus::Won));
    EXPECT_EQ(row["playersMatchData"][0]["score"], 90);

    // A replay with one star pays no star bonus again.
    match->StartMatchInLevel("1");
    // A second controller in the same started game, built by hand because Level() would register
    // the recording listeners a second time.
    auto* again = engine::SceneObject::Create("Game")->AddComponent<Game>();
    for (int i = 0; i < 3; ++i) Frame();
    Signal<BriefingFinished>()->Dispatch();
    Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
    ASSERT_EQ(Game::game(), again);
    // The stars already earned are read at the start. The bonus is paid only for stars beyond
    // them, which is why a replay with one star leaves the coins as they were.
    EXPECT_EQ(again->initialLevelNumberOfStarsOnStart, 3);
    // Three meals reach the first star only, enough for a feeble win when the time is up.
    Meals(3);
    again->levelTimeLeft = 0.3f;  // the clock runs out on the next frame with one star: a feeble win
    // One frame is enough, since less than half a second already shows as 0 and ends the level.
    Frame();
    EXPECT_EQ(events.back(), "won feeble");
    Seconds(5.1f);
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::NEXT_LEVEL);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft + 60);
    EXPECT_EQ(levels->GetLevel("1").score, 90) << "the weaker replay leaves the level's row";
}

// One test takes three matches of the same level through three ways out: a restart after a win, a
// retry after a loss, and a quit. After each restart the controller is created again by hand,
// because the loaded scene is empty.
TEST_F(GameTest, ARestartStoresTheWinAndStartsANewMatchARetryEndsTheLossAndAQuitLeavesAsLost) {
    ASSERT_NE(Level("1"), nullptr);
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);
    Meals(3, 3);
    Seconds(5.1f);
    Signal<LevelTogglePause>()->Dispatch(true);  // the end screen pauses before it restarts
    // The restart first settles the won match, with its level row and star bonus, and then starts
    // the next one. The checks below therefore see the old result and a match that is playing at
    // the same time.
    Signal<LevelRestart>()->Dispatch();
    EXPECT_EQ(levels->GetLevel("1").status, MatchStatus::Won);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft + 60);
    EXPECT_EQ(match->MatchStatus(), MatchStatus::Playing) << "a new match in the same level";
    EXPECT_EQ(match->GetLevel(), "1");
    EXPECT_EQ(game->whoCaught, Game::CaughtBy::NONE);
    Frame();  // the level scene is loaded again
    // The load destroyed the old controller, so `game` must not be used again before it is
    // assigned below.
    EXPECT_EQ(Game::game(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "without an interstitial the next level's start resumes";

    // The pause sent before the restart still holds. With the scale left at 0 the new level's end
    // animations would not come to their end.
    engine::Time::SetTimeScale(1.0f);
    game = engine::SceneObject::Create("Game")->AddComponent<Game>();
    for (int i = 0; i < 3; ++i) Frame();
    Signal<BriefingFinished>()->Dispatch();
    Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
    Signal<Caught>()->Dispatch();
    // Just past the 2.5 s of a failure. No ad is ready, so the loss is final before the retry is
    // sent.
    Seconds(2.6f);
    Signal<LevelRetry>()->Dispatch();
    EXPECT_EQ(StoredMatch()["playersMatchData"][0]["matchStatus"], static_cast<int>(MatchStatus::Lost));
    EXPECT_EQ(match->MatchStatus(), MatchStatus::Playing);
    Frame();

    game = engine::SceneObject::Create("Game")->AddComponent<Game>();
    for (int i = 0; i < 3; ++i) Frame();
    // The level is still in its briefing and its match still counts as playing; quitting turns it
    // into a stored loss.
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::QUIT);
    EXPECT_EQ(StoredMatch()["playersMatchData"][0]["matchStatus"], static_cast<int>(MatchStatus::Lost));
}

TEST_F(GameTest, ACaptureOffersTheAdReviveOnceAndTheSecondIsFinal) {
    ASSERT_NE(Level("1"), nullptr);
    ads->ready = true;
    // Ten seconds of play bring the clock down to about 50 s, so the time given by the revive can
    // be seen on it.
    Seconds(10.0f);
    Signal<Caught>()->Dispatch();
    EXPECT_EQ(events, std::vector<std::string>{"failed FAIL_CAUGHT"});
    // The match is marked lost only when the failure becomes final, because a revive may still
    // continue it.
    EXPECT_EQ(game->matchStatus, MatchStatus::Playing) << "a failure keeps the match playing";
    Seconds(2.6f);
    EXPECT_EQ(events.back(), "revive offered 0 5");
    EXPECT_EQ(game->state, State::WAITING_FOR_REVIVE);

    // Taken while the offer stands, when the clock is not running, so the value cannot move before
    // the revive.
    const float left = game->levelTimeLeft;
    Signal<ReviveSuccess>()->Dispatch(10);
    EXPECT_EQ(game->state, State::PLAYING);
    // The added time is held to the level's total: with about 50 s left, 10 more come to about 60,
    // and anything above is cut off.
    EXPECT_FLOAT_EQ(game->levelTimeLeft, std::min(60.0f, left + 10.0f));
    EXPECT_EQ(game->numberOfRevivesUsed, 1);
    EXPECT_TRUE(game->updater.Has("GameplayUpdater"));

    // The ad is still ready. What makes this failure final is the revive already used in this
    // level.
    Signal<Caught>()->Dispatch();
    Seconds(2.6f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed FAIL_CAUGHT", "revive offered 0 5", "failed FAIL_CAUGHT",
                                                "end screen FAIL_CAUGHT"}));
    EXPECT_EQ(game->matchStatus, MatchStatus::Lost);
}

TEST_F(GameTest, ATimeOutIsRevivedWithTheAddedTimeAndCanTimeOutAgain) {
    // The ad can be made ready before the level exists, since the fixture owns the object from the
    // beginning.
    ads->ready = true;
    ASSERT_NE(Level("3"), nullptr);
    // The time-out falls at about 4.5 s and the offer 2.5 s later, at about 7 s, so 7.5 s includes
    // both.
    Seconds(7.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed FAIL_TIME_OUT", "revive offered 1 5"}));
    Signal<ReviveSuccess>()->Dispatch(10);
    // From 0 the revive would give 10 s, but the level only has 5 in total.
    EXPECT_EQ(game->levelData->currentTime, 5) << "held to the level's total";
    // The refilled 5 s clock shows 0 after about 4.5 s. The second failure is thus in, while its
    // end screen is still about two seconds away.
    Seconds(5.0f);
    EXPECT_EQ(events.back(), "failed FAIL_TIME_OUT");
}

TEST_F(GameTest, WithoutAddedTimeATimeOutIsFinal) {
    // Written before Level(), so the game starts with this value. The ad is ready, which leaves
    // the missing extra time as the only reason for a final failure.
    Parameter("additionalTimeRevive", "int", "0");
    ads->ready = true;
    ASSERT_NE(Level("3"), nullptr);
    Seconds(7.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed FAIL_TIME_OUT", "end screen FAIL_TIME_OUT"}));
}

TEST_F(GameTest, TheCostumeRevivesOncePerLevelIdAndAFinalFailureTakesALifeFromLevelFive) {
    ASSERT_NE(Level("5"), nullptr);
    // The costume comes after Level(), which takes off whatever is in use. No ad is ready in this
    // test, so the first revive can only come from the costume.
    ASSERT_TRUE(inventory->IncreaseQuantity("CostumeKing", 1));
    ASSERT_TRUE(inventory->SetItemInUse("CostumeKing"));
    currency->IncreaseCurrency(CurrenciesType::energy, 3);
    Signal<Caught>()->Dispatch();
    Seconds(2.6f);
    EXPECT_EQ(game->state, State::PLAYING) << "revived by the costume without a popup";
    // The use is remembered in the map's state under the level id and not in the controller.
    EXPECT_TRUE(mapState->IsFreeReviveUsedInLevel("5"));
    EXPECT_EQ(Lives(), 3);

    // The costume is spent for this level and no ad is ready, so this failure is final and the
    // lives go from 3 to 2.
    Signal<Caught>()->Dispatch();
    Seconds(2.6f);
    EXPECT_EQ(events.back(), "end screen FAIL_CAUGHT");
    EXPECT_EQ(Lives(), 2) << "level 5 is where lives start to count";
}

TEST_F(GameTest, TheHungerModeAlwaysFailsATimeOut) {
    ASSERT_NE(Level("7"), nullptr);
    std::vector<float> hunger;
    Signal<HungerChanged>()->AddListener([&](float left) { hunger.push_back(left); });
    // Three meals reach the first star. In a basic level that star would make the time-out a
    // feeble win; here it must not.
    Meals(3);
    Seconds(5.0f);
    EXPECT_FALSE(hunger.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"star", "failed FAIL_TIME_OUT"})) << "a star, yet no feeble win";
}

// An event level ("8", EVENT_MODE) with the event "E1" open for decades and the player's
// registration in it holding `score`, when `registered`.
class EventLevelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Config("level_config", "8", LevelRow("8", {{"gameMode", 6}, {"timer", 5}, {"hungerDecreasePerMeal", 0}}));
        // The dates span a century so that the event is running on whatever day the tests run. The
        // prizes are out of order on purpose: the top one, 300, is neither first nor last, so it
        // must be found by its value.
        Config("event_config", "E1",
               nlohmann::json{{"id", "E1"},
                              {"startTime", "2000-01-01T00:00:00"},
                              {"endTime", "2100-01-01T00:00:00"},
                              {"progressionPrizes", {{{"value", 100}}, {{"value", 300}}, {{"value", 200}}}}}
                   .dump());
        // A test starts without a registration unless it calls Register(), and the test without a
        // running event depends on that.
        Sql(Local(), "DELETE FROM event_state");
    }
    // Call this before Level(): the controller takes over the score earned so far when the level
    // starts.
    void Register(int score) {
        Sql(Local(), "INSERT INTO event_state VALUES ('E1', '" +
                         nlohmann::json{{"id", "E1"}, {"score", score}, {"bucket", 1}, {"isConcluded", false}}.dump() +
                         "', 3)");
    }
    nlohmann::json StoredEvent() {
        const std::string row = Scalar(Local(), "SELECT event_state_data FROM event_state WHERE event_state_id = 'E1'");
        return row == "<none>" ? nlohmann::json() : nlohmann::json::parse(row);
    }
};

TEST_F(EventLevelTest, MealsCountTowardsTheEventsTopPrizeAndTheEndScreenStoresTheEventScore) {
    Register(250);
    ASSERT_NE(Level("8"), nullptr);
    EXPECT_EQ(game->eventMaxPrize, 300);
    EXPECT_EQ(game->eventScoreEarnedTillNow, 250);
    std::vector<std::pair<int, int>> scores;
    Signal<ScoreChanged>()->AddListener([&](int meals, int max) { scores.emplace_back(meals, max); });
    // 250 + 20 = 270 is below the top prize of 300. The next 30 meals reach it exactly, showing
    // that equality is enough to win.
    Meals(20);
    EXPECT_TRUE(events.empty()) << "250 + 20 is short of the top prize";
    Meals(30);
    EXPECT_EQ(scores, (std::vector<std::pair<int, int>>{{20, 300}, {50, 300}})) << "this play's meals and the top prize";
    EXPECT_EQ(events, std::vector<std::string>{"won massive"}) << "no stars in an event level";
    EXPECT_EQ(StoredEvent()["score"], 250) << "stored only when the end screen comes";
    Seconds(5.1f);
    EXPECT_EQ(events.back(), "end screen WIN");
    // The stored sum is the score before this play plus its meals: 250 + 50 = 300.
    EXPECT_EQ(StoredEvent()["score"], 300);
}

TEST_F(EventLevelTest, AShortPlayStoresItsSumAndNeverLowersTheEventScore) {
    Register(40);
    ASSERT_NE(Level("8"), nullptr);
    Meals(7);
    Seconds(11.0f);  // hungry: a time-out, revived by nothing (no video is ready), then its end screen
    // Guards the next line, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "end screen FAIL_TIME_OUT");
    // 40 from the registration and the 7 meals of this play; a lost level still adds its meals.
    EXPECT_EQ(StoredEvent()["score"], 47);
}

TEST_F(EventLevelTest, WithoutARunningEventMealsNeverWinAndNoScoreIsStored) {
    // The capture has to exist before the level starts, because the error is logged on the way to
    // play.
    engine::LogCapture log;
    ASSERT_NE(Level("8"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "without a running event"));
    // With a top prize of 0, a bare comparison of meals with the prize would already be met, so
    // the controller has to leave the win out when there is no prize.
    Meals(50);
    EXPECT_TRUE(events.empty()) << "a top prize of 0 is no win at the first meal";
    Seconds(11.0f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "end screen FAIL_TIME_OUT");
    EXPECT_TRUE(StoredEvent().is_null());
}

TEST_F(GameTest, CoinsDropPerCompletedMealAndAreDoubledByThePirateAndTheDoubler) {
    // A certain drop of 50 coins, the amount set in SetUp for the second chance; the first chance
    // stays 0. It is written before the level starts.
    Parameter("cahnceForSoftDropInLevelSecond", "int", "100");
    ASSERT_NE(Level("1"), nullptr);
    std::vector<int> drops;
    Signal<LevelDropSoftCurrency>()->AddListener([&](const std::shared_ptr<Patron>&, int coins) { drops.push_back(coins); });
    // The flag tells whether the meal was finished. This one was broken off and must not appear in
    // `drops`.
    Signal<FeedingEnded>()->Dispatch(nullptr, false);
    Signal<FeedingEnded>()->Dispatch(nullptr, true);
    ASSERT_TRUE(inventory->IncreaseQuantity("PirateOutfit", 1));
    ASSERT_TRUE(inventory->SetItemInUse("PirateOutfit"));
    // The doubler works by being owned, whereas the outfit above has to be worn.
    ASSERT_TRUE(inventory->IncreaseQuantity("CoinDoubler", 1));
    // Both doublings apply, one on top of the other: 50 x 2 x 2 = 200. With the 50 from before,
    // the level holds 250.
    Signal<FeedingEnded>()->Dispatch(nullptr, true);
    EXPECT_EQ(drops, (std::vector<int>{50, 200})) << "a broken-off meal drops nothing";
    EXPECT_EQ(game->softCurrencyCollectedInLevel, 250);

    // Coins of a failed play are never credited.
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);
    // The 250 coins exist only in the controller until the level is left, and a lost level pays
    // none of them out.
    Signal<Caught>()->Dispatch();
    Seconds(2.6f);
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::EXIT_FROM_FAIL);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft);
}

TEST_F(GameTest, TheMysteryBoxesOpenOrdinaryFirstThenPremiumThenTheEndScreen) {
    ASSERT_NE(Level("1"), nullptr);
    std::vector<std::string> opened;
    Signal<OpenMysteryBoxSignal>()->AddListener([&](const std::shared_ptr<ItemConfigData>& box) {
        opened.push_back(box->id);
        inventory->IncreaseQuantity(box->id, -1);  // the open-box command takes the box
    });
    ASSERT_TRUE(inventory->IncreaseQuantity("MysteryBox", 1));
    ASSERT_TRUE(inventory->IncreaseQuantity("MysteryBoxPremium", 1));
    Meals(3, 3);
    Seconds(5.1f);
    EXPECT_EQ(opened, std::vector<std::string>{"MysteryBox"});
    // The state already is the end screen's while the boxes are still being opened; the signal for
    // the screen itself comes after the last box.
    EXPECT_EQ(game->state, State::SHOWING_ENDSCREEN);
    // Each of these signals closes one box's reward. The first leads on to the premium box and the
    // second, with no box left, to the end screen.
    Signal<ModalMysteryBoxRewardOutFinished>()->Dispatch();
    Signal<ModalMysteryBoxRewardOutFinished>()->Dispatch();
    EXPECT_EQ(opened, (std::vector<std::string>{"MysteryBox", "MysteryBoxPremium"}));
    EXPECT_EQ(events.back(), "end screen WIN");
}

TEST_F(GameTest, TheLeavingGateOpensAfterTheStartTimeAndLimitsAnnouncingPatrons) {
    ASSERT_NE(Level("1"), nullptr);
    // Shortened so that the gate opens within a second of play.
    game->leavingGateStartTime = 1.0f;
    EXPECT_FALSE(game->canNextPatronStartBlinking()) << "the first wait of 0.1 s";
    Seconds(1.2f);
    EXPECT_TRUE(game->canNextPatronStartBlinking());
    // The patron may be null here, as only the count of announcing patrons matters.
    Signal<PatronStartedBlinking>()->Dispatch(nullptr);
    EXPECT_FALSE(game->canNextPatronStartBlinking()) << "one patron may announce at a time";
    game->decreaseBlinkingPatrons();
    // Once a patron is done announcing, the next has to wait 5 s before it may begin.
    EXPECT_FLOAT_EQ(game->timeUntilNextPatronAllowedToBlink, 5.0f);
    {
        // The inner block limits the capture to the second call. It has no announcing patron to
        // take off, so it logs the error and the count stays at 0 instead of going to -1.
        engine::LogCapture log;
        game->decreaseBlinkingPatrons();
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "ERROR: number of blinking patrons less than 0!"));
    }
    EXPECT_EQ(game->numPatronsBlinking, 0);

    // One shared draw per fixed step.
    const int first = game->randomForThisFrame(1000);
    // No frame runs between the two calls, so the second returns the first draw again. Its own
    // limit of 3 is not applied to that value.
    EXPECT_EQ(game->randomForThisFrame(3), first);
}

// --- The authored levels played through, frame by frame, with the real hero and patrons ---

class PlayedLevelTest : public GameTest {
protected:
    // The base SetUp rewrites the levels, and this one puts the shipped rows back over them. A
    // test that wants a changed level calls Config after this and before Played().
    void SetUp() override {
        GameTest::SetUp();
        // The authored levels as they ship.
        for (const auto& [id, row] : shipped) Config("level_config", id, row);
        // The tags are defined before any object is given one; Scene() sets "MainCamera".
        engine::Tags::Define("TouchBlocker");
        engine::Tags::Define("MainCamera");
        // With the camera's half height of 9, a 16:9 screen shows 32 by 18 world units, 50 pixels
        // to the unit. Touch() relies on this fixed view.
        engine::Screen::SetResolution(1600, 900);
    }
    // The level scene's own objects around the built room: the navigation map over the
    // play area, the camera the touches go through, the holder of the patrons' badges.
    void Scene() {
        auto* nav = engine::SceneObject::Create("polyNav");
        // The collider is added before the map and gives the walkable area its size.
        nav->AddComponent<engine::BoxCollider2D>(engine::Vector2{18, 16});
        nav->AddComponent<engine::NavMap2D>();
        auto* camera = engine::SceneObject::Create("Main Camera");
        // Touch() looks for the main camera, and this tag is what makes the object the main one.
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 9;
        engine::SceneObject::Create("PatronEmoticonStateHolder");
    }
    Game* Played(const std::string& levelId) {
        RunStartUp();
        if (::testing::Test::HasFatalFailure()) return nullptr;
        // The scene's own objects must stand before the controller builds the room, and they need
        // the game started, so this goes between the start-up and Level().
        Scene();
        return Level(levelId);
    }
    // Turns a point of the level into screen pixels, the reverse of what the camera does. With the
    // view set up here, (-5, -1) becomes x = (-5 + 16) / 32 x 1600 = 550 and y = (-1 + 9) / 18 x
    // 900 = 400.
    static void Touch(float x, float y) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * camera->aspect();
        const auto at = camera->transform().position();
        engine::Touch touch;
        touch.position = {(x - at.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth(),
                          (y - at.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight()};
        // Stationary means a finger held down. It stays down over the following frames until a
        // test sets other touches or an empty list.
        touch.phase = engine::TouchPhase::Stationary;
        engine::Input::SetTouches({touch});
    }
    // Frames until the condition holds; false after `seconds` of play.
    bool PlayUntil(const std::function<bool()>& condition, float seconds) {
        // The condition is looked at before each frame, so one that already holds costs no frame,
        // and once more after the last. A limit of 40 s allows 2400 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // Compares the whole text, so the spelling must be exactly what Record() writes.
    bool Heard(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

TEST_F(PlayedLevelTest, HoldingAPatronEarnsThreeStarsAMassiveWinAndTheStoredResult) {
    ASSERT_NE(Played("1"), nullptr);
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);
    Touch(-5, -1);
    // The finger stays on the same spot throughout. The meals come from the patron's own feeding,
    // not from signals sent by the test.
    ASSERT_TRUE(PlayUntil([&] { return Heard("won massive"); }, 40.0f)) << game->mealsEaten << " meals";
    EXPECT_EQ(std::count(events.begin(), events.end(), "star"), 3);
    EXPECT_EQ(game->mealsEaten, 9);
    engine::Input::SetTouches({});
    // A win's animations take 5 s, so 6 s leave a margin.
    ASSERT_TRUE(PlayUntil([&] { return Heard("end screen WIN"); }, 6.0f));
    // Coins dropped by the fed patron count towards the balance too. They are read before leaving
    // and added to the 60 of the three stars.
    const int dropped = game->softCurrencyCollectedInLevel;
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::NEXT_LEVEL);
    EXPECT_EQ(levels->GetLevel("1").score, 90);
    EXPECT_EQ(levels->GetLevel("1").status, MatchStatus::Won);
    EXPECT_EQ(levels->GetLevelProgress("1", GameBase::LevelProgress::LEVEL_STARS)->value, 3);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft + dropped + 60);
    EXPECT_EQ(StoredMatch()["playersMatchData"][0]["score"], 90);
}

TEST_F(PlayedLevelTest, MealsAboveOneStarWhenTheClockRunsOutAreAFeebleWin) {
    // Nine seconds are enough for the first star but not for nine meals. LevelRow also keeps the
    // beam away, so the clock is what ends the level.
    Config("level_config", "1", LevelRow("1", {{"timer", 9}}));
    ASSERT_NE(Played("1"), nullptr);
    Touch(-5, -1);
    ASSERT_TRUE(PlayUntil([&] { return Heard("won feeble"); }, 12.0f)) << game->mealsEaten << " meals";
    // Between 3 and 8 meals means one or two stars, the range in which running out of time is a
    // feeble win.
    EXPECT_GE(game->mealsEaten, 3);
    EXPECT_LT(game->mealsEaten, 9);
    EXPECT_EQ(game->matchStatus, MatchStatus::Won);
}

TEST_F(PlayedLevelTest, AnUntouchedLevelTimesOutIntoAFinalFailureWithoutTakingALifeBeforeLevelFive) {
    Config("level_config", "3", LevelRow("3", {{"timer", 5}}));
    ASSERT_NE(Played("3"), nullptr);
    currency->IncreaseCurrency(CurrenciesType::energy, 2);
    const int lives = Lives();
    // About 4.5 s to the time-out and 2.5 s of animations make 7 s, inside the limit of 9.
    ASSERT_TRUE(PlayUntil([&] { return Heard("end screen FAIL_TIME_OUT"); }, 9.0f));
    EXPECT_EQ(events.front(), "failed FAIL_TIME_OUT");
    EXPECT_EQ(Lives(), lives);
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::EXIT_FROM_FAIL);
    EXPECT_EQ(StoredMatch()["playersMatchData"][0]["matchStatus"], static_cast<int>(MatchStatus::Lost));
    EXPECT_EQ(levels->GetLevel("3").status, MatchStatus::Lost);
}

// The SDK's analytics as the game's analytics service reaches it: the events in order, with their keys.
class RecordedSdkAnalytics final : public IVexaAnalytics {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    std::vector<Event> events;
    // Keeps the name and the parameters and drops the other two arguments. Events are stored in
    // the order they are sent, which the tests compare.
    void LogEvent(std::int64_t, const std::string& name, const AnalyticsParameters& parameters, bool) override {
        events.push_back({name, parameters});
    }
    // Does nothing, so the closing of a timed event leaves no entry in the list.
    void EndLogEvent(const std::string&, const AnalyticsParameters&) override {}
    void ReportPurchase(const std::string&, const std::string&, const std::string&) override {}
};

// A new player's first level, timed out untouched: each loading step, the start, the
// failure and its power-up counts reach the catalogue and go out with the catalogue's keys.
TEST_F(PlayedLevelTest, ANewPlayersFirstLevelReportsItsMissionMomentsInOrder) {
    // A clock of 3 s runs out after about 2.5 s and the end screen follows at about 5 s, inside
    // the 6 s allowed below.
    Config("level_config", "1", LevelRow("1", {{"timer", 3}}));
    // Started first: the start-up points the game's analytics at the SDK; a recording service takes its place.
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    auto sdk = std::make_shared<RecordedSdkAnalytics>();
    // The lambda holds a shared pointer, so the recorder lives as long as the service may ask for
    // it. Level() runs the start-up again after this, and the recorder has to remain in place
    // through that for the events to arrive here.
    AnalyticsService::SetVexaAnalyticsSource([sdk]() -> std::shared_ptr<IVexaAnalytics> { return sdk; });
    Scene();
    ASSERT_NE(Level("1"), nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Heard("end screen FAIL_TIME_OUT"); }, 6.0f));
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::EXIT_FROM_FAIL);
    // The source belongs to the service and not to this fixture, so it is taken away again before
    // the results are compared.
    AnalyticsService::ResetForTests();

    std::vector<std::string> names;
    for (const auto& event : sdk->events) names.push_back(event.name);
    // Eleven loading steps fill places 0 to 10. After them come the start at 11, the failure at
    // 12, the power-up counts at 13 and the tutorial step at 14; the checks below use these
    // places.
    std::vector<std::string> expected(11, "levelLoaded");
    // Last, the tutorial's time-out reminder (every level has one), finished by the end screen.
    expected.insert(expected.end(), {"missionStarted", "missionFailed", "powerup", "tutorialStepCompleted"});
    // Fatal on a mismatch, because the following lines index into the list.
    ASSERT_EQ(names, expected);
    EXPECT_EQ(sdk->events.front().parameters.at("partLoaded"), AnalyticsValue(std::string("create background")));
    EXPECT_EQ(sdk->events[10].parameters.at("partLoaded"), AnalyticsValue(std::string("load level data")));
    const AnalyticsParameters& failed = sdk->events[12].parameters;
    EXPECT_EQ(failed.at("terminationReason"), AnalyticsValue(std::string("FAIL_TIME_OUT")));
    EXPECT_EQ(failed.at("missionID"), AnalyticsValue(std::string("1")));
    // Flags reach the SDK as text, hence "False" and not a boolean.
    EXPECT_EQ(failed.at("rvRevive"), AnalyticsValue(std::string("False")));
    for (const char* key : {"interventionOne", "interventionTwo", "interventionThree"})
        EXPECT_EQ(failed.at(key), AnalyticsValue(std::string("NONE"))) << key;
    EXPECT_EQ(failed.count("coinBalance"), 1u) << "the player's snapshot rides along";
    EXPECT_EQ(sdk->events[13].parameters.at("levelStatus"), AnalyticsValue(std::string("FAIL")));
}

TEST_F(PlayedLevelTest, ReplayingTheFirstLevelOnceItHasStarsSendsNoLoadingSteps) {
    // A loader whose map's first level already has stars.
    struct StarredLoader final : LevelLoaderBase {
        // This answer is what makes the first level count as a replay instead of a new player's
        // first visit.
        bool LoadMapAfterFirstLevel() override { return true; }
    } loader;
    // Made current before the start-up, so that the controller asks this loader. The loader lives
    // on the stack, so it is released below before the test function returns.
    ASSERT_TRUE(loader.MakeCurrent());
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    auto sdk = std::make_shared<RecordedSdkAnalytics>();
    AnalyticsService::SetVexaAnalyticsSource([sdk]() -> std::shared_ptr<IVexaAnalytics> { return sdk; });
    Scene();
    ASSERT_NE(Level("1"), nullptr);
    AnalyticsService::ResetForTests();
    loader.Release();
    ASSERT_FALSE(sdk->events.empty());
    // With the loading steps left out, the start of the mission is the very first event.
    EXPECT_EQ(sdk->events.front().name, "missionStarted");
}

TEST_F(PlayedLevelTest, ALevelOtherThanTheFirstSendsNoLoadingSteps) {
    // Started first: the start-up points the game's analytics at the SDK; a recording service takes its place.
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    auto sdk = std::make_shared<RecordedSdkAnalytics>();
    AnalyticsService::SetVexaAnalyticsSource([sdk]() -> std::shared_ptr<IVexaAnalytics> { return sdk; });
    Scene();
    ASSERT_NE(Level("3"), nullptr);
    AnalyticsService::ResetForTests();
    ASSERT_FALSE(sdk->events.empty());
    // Only the first level reports its loading steps, so level "3" begins directly with the
    // mission.
    EXPECT_EQ(sdk->events.front().name, "missionStarted");
}

TEST_F(PlayedLevelTest, WhenEveryPatronLeavesTheLevelFailsWithoutARevive) {
    ASSERT_NE(Played("4"), nullptr);
    // The ad is ready, so the missing offer further down comes from the reason for the failure and
    // not from the lack of a video.
    ads->ready = true;
    // Shared pointers keep the patrons alive after they have left the room, so the list can be
    // counted safely.
    std::vector<std::shared_ptr<Patron>> left;
    Signal<PatronLeft>()->AddListener([&](const std::shared_ptr<Patron>& patron) { left.push_back(patron); });
    ASSERT_TRUE(PlayUntil([&] { return Heard("failed FAIL_ALL_PATRONS_LEFT"); }, 5.0f));
    EXPECT_EQ(left.size(), 2u);
    EXPECT_TRUE(game->allPatrons.empty());
    ASSERT_TRUE(PlayUntil([&] { return Heard("end screen FAIL_ALL_PATRONS_LEFT"); }, 3.0f));
    EXPECT_FALSE(Heard("revive offered 3 5")) << "no revive after all patrons left";
    EXPECT_EQ(game->matchStatus, MatchStatus::Lost);
}

TEST_F(PlayedLevelTest, InFirstToFinishTheLastPatronLeavingFailsTheObjectiveNotTheRoom) {
    // Level 4 with its first leaver only, under FIRST_TO_FINISH: its departure is also the last.
    nlohmann::json row =
        nlohmann::json::parse(Scalar(Local(), "SELECT level_config_data FROM level_config WHERE level_config_id = '4'"));
    // The row is built from level "4" itself, since LevelRow would start from level "1" and lose
    // the leaving patrons.
    row["gameMode"] = 2;
    row["patrons"] = nlohmann::json::array({row["patrons"][0]});
    Config("level_config", "4", row.dump());
    ASSERT_NE(Played("4"), nullptr);
    ASSERT_TRUE(PlayUntil([&] { return !events.empty(); }, 5.0f));
    // One event only: the same departure empties the room, but it must not be reported as all
    // patrons having left as well.
    EXPECT_EQ(events, std::vector<std::string>{"failed FAIL_OBJECTIVE_UNFULFILLED"});
    EXPECT_FALSE(game->firstToFinishModeObjectiveMet);
    EXPECT_TRUE(game->allPatrons.empty());
}

TEST_F(PlayedLevelTest, AngeringAPatronFailsTheObjectiveAndADeclinedReviveCostsALife) {
    ASSERT_NE(Played("5"), nullptr);
    ads->ready = true;
    currency->IncreaseCurrency(CurrenciesType::energy, 2);
    const int lives = Lives();
    std::vector<int> meals;
    // Counts the signals and not the meals in them, which gives the number of finished meals
    // before the patron got angry.
    Signal<IncreaseScore>()->AddListener([&](int m) { meals.push_back(m); });
    Touch(-5, -1);
    ASSERT_TRUE(PlayUntil([&] { return Heard("failed FAIL_OBJECTIVE_UNFULFILLED"); }, 15.0f)) << game->mealsEaten;
    EXPECT_EQ(meals.size(), 2u) << "angry after two meals, the alert 0.2 s into the third";
    EXPECT_FALSE(game->angerManagementModeObjectiveMet);
    EXPECT_TRUE(game->allPatrons[0]->xMark && game->allPatrons[0]->xMark->activeSelf()) << "the angry patron's x-mark";
    engine::Input::SetTouches({});
    ASSERT_TRUE(PlayUntil([&] { return Heard("revive offered 2 5"); }, 3.0f));
    // Declining leads straight to the end screen within this call; no frame is needed in between.
    Signal<ReviveFailed>()->Dispatch(ReasonForRevive::OBJECTIVE_FAILED);
    EXPECT_EQ(events.back(), "end screen FAIL_OBJECTIVE_UNFULFILLED");
    EXPECT_EQ(Lives(), lives - 1) << "level 5 takes a life at the final failure";
}

TEST_F(PlayedLevelTest, TheBeamCatchesTheHeroAwayFromSafetyAndAnAdReviveSeatsItSafeAndPlayGoesOn) {
    ASSERT_NE(Played("2"), nullptr);
    ads->ready = true;
    int caughtCount = 0;
    Signal<Caught>()->AddListener([&] { ++caughtCount; });
    Touch(5, -1);  // the hero stands at the patron's hot spot, in the sweep's way
    ASSERT_TRUE(PlayUntil([&] { return Heard("failed FAIL_CAUGHT"); }, 10.0f)) << "no capture";
    EXPECT_EQ(caughtCount, 1);
    EXPECT_EQ(game->whoCaught, Game::CaughtBy::WATCHER);
    // Lifting the finger keeps the hero from walking back to the patron once play goes on.
    engine::Input::SetTouches({});
    ASSERT_TRUE(PlayUntil([&] { return Heard("revive offered 0 5"); }, 3.0f));
    Signal<ReviveSuccess>()->Dispatch(10);
    EXPECT_EQ(game->state, State::PLAYING);
    auto* hero = dynamic_cast<Hero*>(game->built.hero.Get());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->data.state, HeroData::State::SITTING) << "back on the start seat";

    // Play goes on: the clock runs again and the hero, sitting safe, is not caught.
    const float left = game->levelTimeLeft;
    // The condition is never met, so this simply plays 4 s. Its result is not needed.
    PlayUntil([] { return false; }, 4.0f);
    EXPECT_LT(game->levelTimeLeft, left - 3.9f);
    EXPECT_EQ(caughtCount, 1);
    EXPECT_EQ(game->state, State::PLAYING);
}

TEST_F(PlayedLevelTest, AfterARevivedCaptureTheBeamSweepsAgainAndItsSecondCatchIsFinal) {
    ASSERT_NE(Played("2"), nullptr);
    ads->ready = true;
    auto* beam = engine::FindObjectOfType<WatcherBeam>();
    ASSERT_NE(beam, nullptr);
    // The beam may move on to another state after a capture, so the listener copies its state and
    // width at the moment of the signal.
    struct Catch {
        WatcherBeam::State state;
        float width;
    };
    std::vector<Catch> catches;
    Signal<Caught>()->AddListener([&] { catches.push_back({beam->state, beam->currentWidth}); });
    Touch(5, -1);
    ASSERT_TRUE(PlayUntil([&] { return Heard("failed FAIL_CAUGHT"); }, 10.0f)) << "no first capture";
    engine::Input::SetTouches({});
    ASSERT_TRUE(PlayUntil([&] { return Heard("revive offered 0 5"); }, 3.0f));
    Signal<ReviveSuccess>()->Dispatch(10);
    ASSERT_EQ(game->state, State::PLAYING);

    // Straight back into the sweep's way: only a beam opened again may catch the hero.
    Touch(5, -1);
    std::vector<WatcherBeam::State> seen;
    // The condition also keeps a diary: on each check it notes the beam's state if it differs from
    // the last one noted. The states passed between the two captures can then be searched below.
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (seen.empty() || seen.back() != beam->state) seen.push_back(beam->state);
            return catches.size() == 2;
        },
        20.0f))
        << "no second capture; the beam's last state " << static_cast<int>(beam->state);
    EXPECT_NE(std::find(seen.begin(), seen.end(), WatcherBeam::State::WARNING), seen.end()) << "warned again";
    EXPECT_GT(catches[1].width, 0.0f) << "caught by a closed cone in state " << static_cast<int>(catches[1].state);
    using S = WatcherBeam::State;
    // The states in which the cone may be open. A capture in any other state would mean the beam
    // caught the hero without having opened again.
    const std::vector<S> open = {S::SPREADING,          S::SPREAD_TO_SWEEP_DELAY, S::SWEEPING,
                                 S::DELAY_BETWEEN_SWEEPS, S::DELAY_BEFORE_CLOSE,  S::CLOSING};
    EXPECT_NE(std::find(open.begin(), open.end(), catches[1].state), open.end())
        << "caught in state " << static_cast<int>(catches[1].state);

    engine::Input::SetTouches({});
    ASSERT_TRUE(PlayUntil([&] { return Heard("end screen FAIL_CAUGHT"); }, 4.0f));
    // The ad stayed ready during the second capture, yet the count of offers remains at one.
    EXPECT_EQ(std::count(events.begin(), events.end(), "revive offered 0 5"), 1) << "one ad revive a level";
    EXPECT_EQ(std::count(events.begin(), events.end(), "failed FAIL_CAUGHT"), 2);
    EXPECT_EQ(game->matchStatus, MatchStatus::Lost);
}

TEST_F(PlayedLevelTest, ThePatronTheBeamIsAimedAtIsTheActorsLastTargetedPatron) {
    ASSERT_NE(Played("2"), nullptr);
    ASSERT_FALSE(game->allPatrons.empty());
    // The query goes through the interface the level's actors see and not through the controller's
    // own type.
    const LevelActorHost& host = *game;
    EXPECT_EQ(host.lastTargetedPatron(), nullptr);
    Patron* patron = game->allPatrons[0];
    // The pointer shares the ownership the component already has while pointing at it as a Patron.
    // Making a plain shared pointer from the raw one would create a second owner and delete the
    // patron twice.
    Signal<AlertWatcher>()->Dispatch(std::shared_ptr<Patron>(patron->weak_from_this().lock(), patron));
    EXPECT_EQ(host.lastTargetedPatron(), patron) << "an alert aims the beam at the angry patron";
}

// --- Power-ups and mystery boxes in a played level ---

// A shop where every power-up group is bought and none upgraded.
class OpenShop final : public IPowerupEconomy {
public:
    bool GroupUnlocked(const std::string&) const override { return true; }
    // With no bonus, a power-up lasts exactly as long as its configuration says, 3 s in the tests
    // below.
    float UpgradeBonus(const std::string&) const override { return 0; }
    int OutfitBonus(Type) const override { return 0; }
};

class PlayedPowerupTest : public PlayedLevelTest {
protected:
    void SetUp() override {
        PlayedLevelTest::SetUp();
        // All forty entries are alike, so it does not matter which one the game picks: the time is
        // 3 s and the weight 1.
        const nlohmann::json durations = std::vector<float>(40, 3.0f), weights = std::vector<float>(40, 1.0f);
        Config("powerup_config", "PLUSHK",
               nlohmann::json{{"id", "PLUSHK"}, {"type", 3}, {"itemGroupId", "Plushk"}, {"durations", durations},
                              {"weights", weights}}
                   .dump());
        // Level "1" as shipped, with a power-up every second and a beam that never opens.
        Config("level_config", "1", LevelRow("1", {{"powerupIntervalMin", 1}, {"powerupIntervalMax", 1}}));
        // The pickup has to outlast the hero's walk, for which the tests allow up to 8 s.
        Parameter("pickupStayTime", "float", "30");
        Parameter("pickupBlinkTime", "float", "1");
    }
    // The hero is sent by a held touch on the seat's position, so the test has to lift the finger
    // after arrival.
    void WalkTo(const Seat& seat) {
        const auto at = seat.transform().position();
        Touch(at.x, at.y);
    }
};

TEST_F(PlayedPowerupTest, APowerUpLaidOnASeatIsTakenByTheHeroWornAndEndsAfterItsTime) {
    ASSERT_NE(Played("1"), nullptr);
    auto* manager = game->sceneObject().GetComponent<PowerupManager>();
    ASSERT_NE(manager, nullptr) << "the controller adds its power-up manager";
    // The manager is compared through its interface, the type under which the controller holds it;
    // the addresses of the two types need not be equal.
    ASSERT_EQ(static_cast<IPowerupManager*>(manager), game->powerupManager);
    auto* costumes = game->heroObject()->GetComponent<HeroCostumes>();
    ASSERT_NE(costumes, nullptr) << "the level build dresses the hero for power-ups";

    // The scene's teddy-bear template, offered once the shop is open.
    auto* object = engine::SceneObject::Create("powerPlushk");
    auto* prefab = object->AddComponent<Powerup>();
    prefab->powerType = Powerup::Type::PLUSHK;
    prefab->weight = 1;
    // Each of the three parts gets a renderer on a child object of its own, so the template has
    // the parts a laid power-up works with.
    for (auto* part : {&prefab->bodyR, &prefab->shadowR, &prefab->glitter})
        *part = engine::Ref<engine::Renderer>(
            engine::SceneObject::Create("part", &object->transform())->AddComponent<engine::SpriteRenderer>());
    // The template itself stays hidden; what is laid on a seat is made from it.
    object->SetActive(false);
    // Replacing the whole list leaves one kind to draw from, so the power-up that appears must be
    // the teddy bear.
    manager->powerPrefabs = {engine::Ref<Powerup>(prefab)};
    manager->economy = std::make_shared<OpenShop>();
    // Called after the templates and the shop are in place, since it chooses the offered power-ups
    // from the two of them.
    manager->SetupPowers();
    ASSERT_EQ(manager->powers.size(), 1u);
    manager->powerupSpawnInterval = 0.5f;

    std::vector<std::string> powerEvents;
    Signal<PowerUpStarted>()->AddListener([&](const std::shared_ptr<Powerup>& p) {
        powerEvents.push_back("started " + std::to_string(static_cast<int>(p->powerType)));
    });
    Signal<PowerUpFinished>()->AddListener([&](const std::shared_ptr<Powerup>& p) {
        powerEvents.push_back("finished " + std::to_string(static_cast<int>(p->powerType)));
    });

    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(manager->powerOnScreen); }, 3.0f)) << "nothing laid";
    Seat* seat = manager->powerOnScreen->seat.Get();
    ASSERT_NE(seat, nullptr);
    // On the hero's own seat it would be taken without a walk, and the walk is part of what is
    // tested.
    EXPECT_NE(seat, game->heroSeat());
    EXPECT_EQ(game->plushkSpawn, 1) << "the controller counts the spawn";
    EXPECT_EQ(game->powerupOnSeat(seat).get(), manager->powerOnScreen.Get());
    EXPECT_EQ(game->powerTypeOf(manager->powerOnScreen.Get()), static_cast<int>(Powerup::Type::PLUSHK));

    WalkTo(*seat);
    ASSERT_TRUE(PlayUntil([&] { return !powerEvents.empty(); }, 8.0f)) << "the hero never took it";
    engine::Input::SetTouches({});
    EXPECT_EQ(powerEvents, std::vector<std::string>{"started 3"});
    EXPECT_EQ(game->activePowerType(), static_cast<int>(Powerup::Type::PLUSHK));
    EXPECT_TRUE(manager->isPlushkActive());
    EXPECT_FALSE(seat->hasPickup) << "taken off its seat";
    EXPECT_TRUE(costumes->activeCostume) << "the cute costume is worn";

    // The costume lasts 3 s, so the end must come within 4.
    ASSERT_TRUE(PlayUntil([&] { return powerEvents.size() == 2; }, 4.0f)) << "never ended";
    EXPECT_EQ(powerEvents.back(), "finished 3");
    // 0 stands for no active power-up.
    EXPECT_EQ(game->activePowerType(), 0);
    EXPECT_EQ(game->plushkUsed, 1);
    EXPECT_FALSE(costumes->activeCostume);
    EXPECT_EQ(game->state, State::PLAYING);
}

TEST_F(PlayedPowerupTest, WithoutSceneWiringTheControllerPlaysTheShippedPowerUpAndBoxTemplates) {
    ASSERT_NE(Played("1"), nullptr);
    auto* manager = game->sceneObject().GetComponent<PowerupManager>();
    ASSERT_NE(manager, nullptr);
    std::vector<int> kinds;
    for (const auto& prefab : manager->powerPrefabs) kinds.push_back(static_cast<int>(prefab->powerType));
    EXPECT_EQ(kinds.size(), 5u) << "the five floor power-ups";
    ASSERT_TRUE(manager->powerDuskoPrefab);
    EXPECT_EQ(manager->powerDuskoPrefab->powerType, Powerup::Type::DUSKO);
    // The real shop would hold back kinds the player has not bought. With the open one, all five
    // templates have to come through SetupPowers().
    manager->economy = std::make_shared<OpenShop>();
    manager->SetupPowers();
    ASSERT_EQ(manager->powers.size(), 5u) << "every floor kind is offered once the shop is open";
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(manager->powerOnScreen); }, 3.0f)) << "nothing laid";
    Powerup& laid = *manager->powerOnScreen;
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), static_cast<int>(laid.powerType)), kinds.end());
    ASSERT_TRUE(laid.bodyR && laid.shadowR && laid.glitter) << "the template's parts are found by their paths";
    EXPECT_TRUE(laid.bodyR->enabled());
    EXPECT_TRUE(laid.sceneObject().activeInHierarchy());

    auto* pickups = game->sceneObject().GetComponent<PickupManager>();
    ASSERT_NE(pickups, nullptr);
    ASSERT_TRUE(pickups->mysteryBoxPool && pickups->mysteryBoxPremiumPool);
    auto laidPickups = [&] {
        int n = 0;
        for (Seat* s : game->allSeats()) n += s->pickup != nullptr;
        return n;
    };
    const int before = laidPickups();  // the power-up lies on a seat too
    // Called directly and with no frame in between, so the increase by exactly one can only come
    // from this box.
    pickups->SponMysteryBox(true);
    EXPECT_EQ(laidPickups(), before + 1) << "a premium box from the shipped template";
}

TEST_F(PlayedPowerupTest, AMysteryBoxLaidOnASeatIsCollectedByTheHeroAndCounted) {
    ASSERT_NE(Played("1"), nullptr);
    auto* manager = game->sceneObject().GetComponent<PickupManager>();
    ASSERT_NE(manager, nullptr) << "the controller adds its mystery-box manager";
    auto* box = engine::SceneObject::Create("mysteryBox");
    auto* pickup = box->AddComponent<PickupPoolObject>();
    // Long enough for the box to still lie there when the hero arrives.
    pickup->stayDuration = 30;
    pickup->pickupType = "mystery";
    box->SetActive(false);
    auto* pool = game->sceneObject().AddComponent<ObjectPooler>();
    // The pool's settings must be complete before the next frame, when it makes its copies; the
    // box and the pool carry the same type name.
    pool->pooledObject = engine::Ref<engine::SceneObject>(box);
    pool->pooledAmount = 2;
    pool->poolType = "mystery";
    Frame();  // the pool fills at its start
    manager->mysteryBoxPool = engine::Ref<ObjectPooler>(pool);
    const int boxes = inventory->GetQuantity("MysteryBox");

    manager->SponMysteryBox(false);
    Seat* seat = nullptr;
    // Looks through the room for the seat the manager chose, since the choice is its own.
    for (Seat* s : game->allSeats())
        if (s->pickup) seat = s;
    ASSERT_NE(seat, nullptr) << "no box laid";
    EXPECT_NE(seat, game->heroSeat());

    WalkTo(*seat);
    ASSERT_TRUE(PlayUntil([&] { return game->mysteryBoxesCollectedInLevel == 1; }, 8.0f)) << "never collected";
    engine::Input::SetTouches({});
    EXPECT_EQ(game->mysteryBoxesPremiumCollectedInLevel, 0);
    // The box is added to the inventory as soon as it is collected, without waiting for the level
    // to end.
    EXPECT_EQ(inventory->GetQuantity("MysteryBox"), boxes + 1);
    EXPECT_FALSE(seat->pickup);
    // Collected copies are switched off and kept for the next use, so none of them may still be
    // active.
    for (const auto& copy : pool->pooledObjects) EXPECT_FALSE(copy->activeSelf()) << "back in its pool";
}

TEST_F(PlayedPowerupTest, ThePowerUpSideTemplatesLoadWithTheirComponentsAndSettings) {
    ASSERT_NE(Played("1"), nullptr);
    ASSERT_TRUE(game->pibbo);
    EXPECT_NE(game->pibbo->GetComponent<Pibbo>(), nullptr) << "the level's dog is a real Pibbo";
    const std::vector<std::pair<std::string, Powerup::Type>> powers{
        {"PowerupInvisibility", Powerup::Type::INVISIBILITY}, {"PowerupPibbo", Powerup::Type::PIBBO},
        {"PowerupPlushk", Powerup::Type::PLUSHK},             {"PowerupTimefreeze", Powerup::Type::TIMEFREEZE},
        {"PowerupPizza", Powerup::Type::PIZZA},               {"PowerupDusko", Powerup::Type::DUSKO}};
    // The kind is compared as well as the component, so a template that loads with a default power
    // type would be noticed.
    for (const auto& [name, kind] : powers) {
        auto* object = engine::ResourceFiles::LoadTemplate("Prefabs/" + name);
        ASSERT_NE(object, nullptr) << name;
        auto* power = object->GetComponent<Powerup>();
        ASSERT_NE(power, nullptr) << name;
        EXPECT_EQ(power->powerType, kind) << name;
    }
    for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>>{
             {"MysteryBox", "mystery"}, {"MysteryBoxPremium", "mysteryPremium"}}) {
        auto* object = engine::ResourceFiles::LoadTemplate("Prefabs/" + name);
        ASSERT_NE(object, nullptr) << name;
        auto* box = object->GetComponent<PickupPoolObject>();
        ASSERT_NE(box, nullptr) << name;
        // The type name is what separates the ordinary box from the premium one, as both use the
        // same component.
        EXPECT_EQ(box->pickupTypeName(), type);
    }
    auto* friendObject = engine::ResourceFiles::LoadTemplate("Prefabs/DistractingFriend");
    ASSERT_NE(friendObject, nullptr);
    EXPECT_NE(friendObject->GetComponent<DistractingFriend>(), nullptr);
}

}  // namespace
}  // namespace Zintar::testing
