// The dynamic-difficulty intervention on stepped frames: a level controller
// stand-in with its clock, meals and per-frame list, the real watcher beam and
// power-up manager whose clocks the levers move, and the four general
// parameters in the real game database.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/difficulty/InterventionHost.h"
#include "gameplay/difficulty/InterventionManager.h"
#include "gameplay/powerups/PowerupHost.h"
#include "gameplay/powerups/PowerupManager.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

using Direction = InterventionManager::InterventionDirection;
using Effect = InterventionManager::EffectOnGame;

// Plays the level for InterventionManager: it supplies the clock, meals, level data, beam and
// power-up manager, and keeps the callbacks and texts it is given. The fixture makes one instance
// the current host of both interfaces, fills the parameter rows and calls Init, which registers a
// callback when the level allows interventions and has points. Frame then sets the time left and
// runs that callback. The effects are read back from the beam's timer, the spawn interval, the
// recorded texts and the manager's own fields.
class Controller final : public InterventionHost, public PowerupHost {
public:
    LevelConfigData level;
    float timeLeft = 60, total = 60;
    int meals = 0;
    WatcherBeam* beam = nullptr;
    PowerupManager* powerups = nullptr;
    // Keyed by name, so registering again under the same name replaces the callback. Repeated
    // Start calls on one controller therefore do not pile up.
    std::map<std::string, std::function<void()>> updater;
    std::string texts[3] = {"NONE", "NONE", "NONE"};

    float levelTimeLeft() const override { return timeLeft; }
    float levelTotalTime() const override { return total; }
    int mealsEaten() const override { return meals; }
    const LevelConfigData* levelConfig() const override { return &level; }
    WatcherBeam* watcherBeam() const override { return beam; }
    PowerupManager* powerupManager() const override { return powerups; }
    void AddUpdater(const std::string& name, std::function<void()> callback) override { updater[name] = callback; }
    void RemoveUpdater(const std::string& name) override { updater.erase(name); }
    // There are three slots, so index must be 0 to 2.
    void SetInterventionText(int index, const std::string& text) override { texts[index] = text; }
    // PowerupHost: only the level's interval bounds matter here.
    std::vector<Seat*> allSeats() const override { return {}; }
    const Seat* heroSeat() const override { return nullptr; }
    bool wearsOutfit() const override { return false; }
    void PowerLevelForAnalytic(const std::string&, const std::string&) override {}
    void CountNumberOfPowerUpsSpawn(const std::string&) override {}
    void CountNumberOfPowerUpsUsed(const std::string&) override {}
    void AddUsedBooster() override {}

    // One frame of the controller's list at this much time left.
    void Frame(float left) {
        timeLeft = left;
        // Iterating over a copy lets a callback call RemoveUpdater on its own name: the map can
        // lose the entry without breaking the loop or destroying the function that is still
        // running.
        auto snapshot = updater;
        for (auto& [name, callback] : snapshot) callback();
    }
};

class Intervention : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The lever is drawn at random, so a fixed seed makes every run see the same draws.
        engine::Random::InitState(11);
        InterventionHost::SetCurrent(&game);
        PowerupHost::SetCurrent(&game);
        game.level.id = "1";
        game.level.oneStarScore = 10;
        game.level.dynamicFuuuEnabled = true;
        // Equal bounds leave one possible interval, so the spawn lever's shift can be computed
        // exactly: 40 % of 10 is 4.
        game.level.powerupIntervalMin = game.level.powerupIntervalMax = 10;
        auto* beamObject = engine::SceneObject::Create("WatcherBeam");
        game.beam = beamObject->AddComponent<WatcherBeam>();
        // The beam lever's shift is a share of this appear time: 50 % of 8 is 4 for help and 25 %
        // of 8 is 2 for disrupt.
        game.beam->BeamAppearTime(8);
        game.beam->Timer(1);
        auto* controller = engine::SceneObject::Create("Game");
        game.powerups = controller->AddComponent<PowerupManager>();
        game.powerups->PowerupSpawnInterval(game.powerups->GetPowerupSpawnInterval());  // last drawn: 10
    }
    // Undoes SetUp in reverse: the engine goes first, while the hosts are still current, and the
    // base fixture goes last.
    void TearDown() override {
        engine::Engine::ResetForTests();
        InterventionHost::ClearCurrent(&game);
        PowerupHost::ClearCurrent(&game);
        ModelTest::TearDown();
    }
    void Parameter(const std::string& id, float value) {
        // Deleting first lets a test set the same id again without leaving two rows for it.
        Sql(Local(), "DELETE FROM general_parameter_config WHERE general_parameter_config_id = '" + id + "'");
        Sql(Local(), "INSERT INTO general_parameter_config VALUES ('" + id + "', '" +
                         nlohmann::json{{"id", id}, {"type", "float"}, {"value", std::to_string(value)},
                                        {"description", ""}}
                             .dump() +
                         "')");
    }
    // The values are percentages. The two beam rows apply to the appear time of 8 and the two
    // spawn rows to the interval of 10; help lowers the clock and disrupt raises it.
    void Levers() {
        Parameter("DelayForNextBeamScanHelp", 50);
        Parameter("DelayForNextBeamScanDisrupt", 25);
        Parameter("ChanceForChangePowerupSpawnTimeHelp", 40);
        Parameter("ChanceForChangePowerupSpawnTimeDisrupt", 30);
    }
    // Builds a new model each time, so rows changed or deleted since the last call are what the
    // manager sees. The manager itself is reused, and its Init has to set the intervention count
    // back to 0.
    void Start() {
        parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        manager.generalParameterConfigModel = parameters;
        manager.Init();
    }
    // Help factor, disrupt factor, time point.
    void Point(float help, float disrupt, float at) { game.level.interventionPoints.push_back({{help, disrupt}, at}); }

    Controller game;
    std::shared_ptr<GeneralParameterConfigModel> parameters;
    InterventionManager manager;
};

struct ProgressCase {
    int meals;  // of a one-star score of 10
    Direction direction;
};

TEST_F(Intervention, AtItsPointAPlayerBehindTheBandIsHelpedOneAheadDisruptedOneInsideLeftAlone) {
    // Against a one-star score of 10, 3 meals are 30 % progress, 6 are 60 % and 5 are 50 %, which
    // fall below, above and inside the band.
    const ProgressCase cases[] = {{3, Direction::HELP}, {6, Direction::DISRUPT}, {5, Direction::NONE}};
    Levers();
    Point(1.15f, 0.85f, 50);  // help below 42.5 %, disrupt above 57.5 %
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meals);
        // The beam and power-up manager are shared by all three cases, so both clocks are set back
        // before each one.
        game.beam->Timer(1);
        game.powerups->PowerupSpawnInterval(4);
        game.meals = c.meals;
        Start();
        ASSERT_EQ(game.updater.size(), 1u);
        game.Frame(31);  // 48 % elapsed: not yet
        EXPECT_EQ(manager.numOfIntervention, 0);
        game.Frame(30);  // 50 %
        EXPECT_EQ(manager.numOfIntervention, c.direction == Direction::NONE ? 0 : 1);
        EXPECT_EQ(manager.tmpPrecentageTime, 50);
        if (c.direction == Direction::NONE) {
            EXPECT_FLOAT_EQ(game.beam->Timer(), 1);
            EXPECT_FLOAT_EQ(game.powerups->PowerupSpawnInterval(), 4);
            EXPECT_EQ(game.texts[0], "NONE");
            // At 20 left, 40 of 60 has elapsed, about 67 %, while 2 meals are 20 % progress, so
            // the same point now helps.
            game.meals = 2;  // the point stays open and acts once the progress leaves the band
            game.Frame(20);
            EXPECT_EQ(manager.numOfIntervention, 1);
            EXPECT_EQ(manager.tmpLogDirection, Direction::HELP);
            continue;
        }
        const bool help = c.direction == Direction::HELP;
        EXPECT_EQ(manager.tmpLogDirection, c.direction);
        // Either lever may have been drawn: up to 50 is the beam, above 50 the spawn interval.
        // Each branch checks its own clock for the shift and the other for no change.
        if (manager.currentEffectOnGame_ == Effect::WATCHER_WARNING_TIMER) {
            EXPECT_LE(manager.randomSelectedEffectNum_, 50);
            // Help gives 1 - 4 = -3, so the timer may go below zero; disrupt gives 1 + 2 = 3.
            EXPECT_FLOAT_EQ(game.beam->Timer(), help ? 1 - 0.5f * 8 : 1 + 0.25f * 8);
            EXPECT_FLOAT_EQ(game.powerups->PowerupSpawnInterval(), 4);
            EXPECT_EQ(game.texts[0], (help ? "HELP" : "DISRUPT") + std::string("_WATCHER_WARNING_TIMER"));
        } else {
            EXPECT_GT(manager.randomSelectedEffectNum_, 50);
            // Help gives 4 - 4 = 0 and disrupt gives 4 + 3 = 7.
            EXPECT_FLOAT_EQ(game.powerups->PowerupSpawnInterval(), help ? 4 - 0.4f * 10 : 4 + 0.3f * 10);
            EXPECT_FLOAT_EQ(game.beam->Timer(), 1);
            EXPECT_EQ(game.texts[0], (help ? "HELP" : "DISRUPT") + std::string("_SPAWN_POWERUP_TIMER"));
        }
        game.Frame(10);  // the only point has acted
        EXPECT_EQ(manager.numOfIntervention, 1);
    }
}

// Repeats one certain help 40 times: no meals, and 10 of 60 elapsed is past the point at 10 %.
// Both clocks restart from values that the shift must change, 2 to -2 for the beam and 5 to 1 for
// the spawn interval, so a plain comparison shows which one moved.
TEST_F(Intervention, BothLeversAreDrawnAndEachMovesOnlyItsOwnClock) {
    Levers();
    std::map<Effect, int> seen;
    for (int i = 0; i < 40; ++i) {
        game.level.interventionPoints.clear();
        Point(1, 1, 10);
        game.meals = 0;
        game.beam->Timer(2);
        game.powerups->PowerupSpawnInterval(5);
        Start();
        game.Frame(50);
        ASSERT_EQ(manager.numOfIntervention, 1);
        ++seen[manager.currentEffectOnGame_];
        const bool beamMoved = game.beam->Timer() != 2;
        const bool spawnMoved = game.powerups->PowerupSpawnInterval() != 5;
        // Unequal flags mean that exactly one of the two clocks moved.
        EXPECT_NE(beamMoved, spawnMoved);
        EXPECT_EQ(beamMoved, manager.currentEffectOnGame_ == Effect::WATCHER_WARNING_TIMER);
    }
    // More than 5 of the 40 draws for each lever shows that both are reachable without demanding
    // an even split.
    EXPECT_GT(seen[Effect::WATCHER_WARNING_TIMER], 5);
    EXPECT_GT(seen[Effect::SPAWN_POWERUP_TIMER], 5);
}

TEST_F(Intervention, PointsActInOrderOnceEachAndOnlyTheFirstThreeAreRecorded) {
    Levers();
    // With a total of 60, the frames below stand at about 12, 22, 23, 32 and 42 % elapsed, each
    // just past a point or between two.
    for (float at : {10.f, 20.f, 20.f, 30.f, 40.f}) Point(1, 1, at);
    game.meals = 0;  // always behind
    Start();
    game.Frame(53);  // past 10 %
    game.Frame(53);  // nothing more at the same time
    EXPECT_EQ(manager.numOfIntervention, 1);
    game.Frame(47);  // past 20 %: the second point; the third has the same time and never acts
    game.Frame(46);
    EXPECT_EQ(manager.numOfIntervention, 2);
    game.Frame(41);  // past 30 %
    game.Frame(35);  // past 40 %
    EXPECT_EQ(manager.numOfIntervention, 2);  // the equal third point blocks the list
    EXPECT_NE(game.texts[0], "NONE");
    EXPECT_NE(game.texts[1], "NONE");
    EXPECT_EQ(game.texts[2], "NONE");

    game.level.interventionPoints.clear();
    // With four distinct times nothing blocks the list, so each frame can use up one point.
    for (float at : {10.f, 20.f, 30.f, 40.f}) Point(1, 1, at);
    Start();
    for (float left : {53.f, 47.f, 41.f}) game.Frame(left);
    const std::string third = game.texts[2];
    EXPECT_NE(third, "NONE");
    // Overwriting the slots makes a later write visible: the fourth intervention must raise the
    // count to 4 and still leave the last slot alone.
    game.texts[0] = game.texts[1] = game.texts[2] = "kept";
    game.Frame(35);
    EXPECT_EQ(manager.numOfIntervention, 4);
    EXPECT_EQ(game.texts[2], "kept");  // a fourth intervention is not recorded
}

// The updater map starts empty, so finding it empty after Start shows that Init registered
// nothing, first with the feature off and then with no points.
TEST_F(Intervention, ALevelWithoutInterventionOrLeversChangesNothing) {
    Levers();
    game.level.dynamicFuuuEnabled = false;
    Point(1, 1, 10);
    Start();
    EXPECT_TRUE(game.updater.empty());
    game.level.dynamicFuuuEnabled = true;
    game.level.interventionPoints.clear();
    Start();
    EXPECT_TRUE(game.updater.empty());

    // The four parameters missing: it counts and reports but moves no clock.
    Sql(Local(), "DELETE FROM general_parameter_config");
    Point(1, 1, 10);
    game.beam->Timer(2);
    game.powerups->PowerupSpawnInterval(5);
    Start();
    game.Frame(50);
    EXPECT_EQ(manager.numOfIntervention, 1);
    EXPECT_NE(game.texts[0], "NONE");
    EXPECT_FLOAT_EQ(game.beam->Timer(), 2);
    EXPECT_FLOAT_EQ(game.powerups->PowerupSpawnInterval(), 5);
}

TEST_F(Intervention, TheConsoleTextNamesTheLastIntervention) {
    Levers();
    Point(1, 1, 10);
    game.beam->Timer(2);
    game.powerups->PowerupSpawnInterval(5);
    Start();
    EXPECT_EQ(manager.GetLogString(), " Num Intervention: 0 elapsed time: 0% direction: NONE");
    game.Frame(50);
    const std::string text = manager.GetLogString();
    // 10 of 60 elapsed is 16.67 %, which the text shows as 16. The comparison stops after this
    // head because the rest depends on the lever drawn.
    const std::string head = " Num Intervention: 1 elapsed time: 16% direction: HELP \n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    if (manager.currentEffectOnGame_ == Effect::WATCHER_WARNING_TIMER)
        EXPECT_NE(text.find(" beam timer *** from: 0  *** to: 8 \n before: 2 after: -2"), std::string::npos) << text;
    else
        EXPECT_NE(text.find(" pow spawn timer *** from: 10 *** to: 0 \n before: 5 after: 1"), std::string::npos) << text;
    EXPECT_NE(text.find(" \n RandomSelectedEffectNum: " + std::to_string(manager.randomSelectedEffectNum_)),
              std::string::npos);
}

}  // namespace
}  // namespace Zintar::testing
