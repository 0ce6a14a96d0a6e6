// The level's config rows as the shipped database and the server store them:
// defaults of rows that omit keys, every key read and written under its own
// name, copies that share nothing with the cache, and the running level record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../economy/catalogue/CatalogueFixture.h"
#include "foundation/debug/Debugger.h"
#include "gameplay/config/LayoutConfigModel.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/config/LevelData.h"
#include "gameplay/config/PatronConfigModel.h"
#include "gameplay/config/VisualStyleConfigModel.h"
#include "gameplay/config/WatcherBeamConfigModel.h"
#include "gameplay/config/WatcherConfigModel.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// Checks the stored config rows by writing JSON into emptied tables, loading them through the
// config models and comparing what the models return. A test first writes its rows, then builds a
// model, because the model takes in its rows when it is initialised. From there the tests look at
// defaults, at the JSON a record writes back, at how far copies are independent of the cached row,
// and at lookups that find nothing. The last two tests need no database: they check the level
// record built from a row and the depth offset computed from a position.
class LevelConfigRows : public ::zintar::testing::CatalogueTest {
protected:
    // The base setup runs first because the deletes need the local database it provides. Emptying
    // the six tables leaves a test with only the rows it writes itself.
    void SetUp() override {
        CatalogueTest::SetUp();
        for (const char* table : {"level_config", "layout_config", "patron_config", "visual_style_config",
                                  "watcher_config", "watcher_beam_config"})
            Sql(Local(), std::string("DELETE FROM ") + table);
    }

public:
    // Each call builds and initialises a new model, so rows have to be written before the call. It
    // is public because the lambdas in the round-trip table call it through a LevelConfigRows
    // reference, and a test's derived class may not reach a protected member of its base that way.
    template <class Model>
    std::shared_ptr<Model> Loaded() {
        auto model = std::make_shared<Model>(db, configsSignal);
        model->Init();
        return model;
    }
};

// A row naming only its id plays with the documented defaults.
TEST_F(LevelConfigRows, RowsThatOmitKeysKeepTheirDefaults) {
    Rows("level_config", json::array({{{"id", "7"}}}));
    Rows("patron_config", json::array({{{"id", "plain"}, {"visual", "student"}, {"type", 0}}}));
    Rows("watcher_beam_config", json::array({{{"id", "b"}}}));
    // The list holds one empty object rather than nothing, so that a placed item exists whose own
    // defaults can be read below.
    Rows("layout_config", json::array({{{"id", "l"}, {"touchAreaDescriptions", json::array({json::object()})}}}));

    const auto level = Loaded<LevelConfigModel>()->GetConfig("7");
    EXPECT_EQ(level.maxPatronsBlinking, 1);
    EXPECT_FLOAT_EQ(level.hungerDecreasePerMeal, 12.0f);
    EXPECT_EQ(level.gameMode, GameDefinitions::GameModes::BASIC);
    EXPECT_EQ(level.tutorialType, TutorialLevelType::NONE);
    EXPECT_EQ(level.safeZoneDescription.id, -1);
    EXPECT_TRUE(level.beamAppearTimes.empty());

    const auto patron = Loaded<PatronConfigModel>()->GetConfig("plain");
    EXPECT_EQ(patron.scorePerMeal, 1);
    EXPECT_FLOAT_EQ(patron.mealDuration, 1.0f);
    EXPECT_EQ(patron.initialMood, Mood::CALM);
    EXPECT_EQ(patron.numMealsCalmToAnnoyed, 2);
    EXPECT_EQ(patron.numMealsAnnoyedToAngry, 2);
    EXPECT_FLOAT_EQ(patron.angerCooldown, 5.0f);
    // Leaving the key out and storing 0 are different things: omitted gives 3, while the
    // round-trip row below stores 0 and must get 0 back.
    EXPECT_EQ(patron.numMealsTilBlock, 3) << "a row that omits it blocks";
    EXPECT_FLOAT_EQ(patron.blockingDuration, 5.0f);
    EXPECT_TRUE(patron.canLeave) << "patrons that must stay have to say so";
    // Both ends at 0 mean that a row which may leave, as it does by default, but names no
    // leaveTime has an earliest leaving time of 0.
    EXPECT_EQ(patron.leaveTime.min, 0.0f);
    EXPECT_EQ(patron.leaveTime.max, 0.0f);

    const auto beam = Loaded<WatcherBeamConfigModel>()->GetConfig("b");
    EXPECT_FLOAT_EQ(beam.sweepAngle, 120.0f);
    EXPECT_FLOAT_EQ(beam.sweepTime, 5.0f);
    EXPECT_EQ(beam.numberOfSweeps, 1);
    EXPECT_EQ(beam.numberOfBlinks, 3);
    EXPECT_FLOAT_EQ(beam.warningTime, 3.0f);
    EXPECT_FLOAT_EQ(beam.spreadTime, 2.0f);
    EXPECT_FLOAT_EQ(beam.widthParam, 0.3f);
    EXPECT_FLOAT_EQ(beam.lengthParam, 0.8f);
    EXPECT_FLOAT_EQ(beam.closeTime, 1.0f);
    EXPECT_FLOAT_EQ(beam.startAngle, 0.0f);

    // A placed item without keys: no kind, at the origin, unrotated, no touch-area id.
    const auto layout = Loaded<LayoutConfigModel>()->GetConfig("l");
    // Stops the test if the list is empty, since the next line takes element 0 without a bounds
    // check.
    ASSERT_EQ(layout.touchAreaDescriptions.size(), 1u);
    const auto& item = layout.touchAreaDescriptions[0];
    EXPECT_EQ(item.id, -1);
    EXPECT_EQ(item.localPosition, engine::Vector3(0, 0, 0));
    EXPECT_EQ(item.localRotation, engine::Quaternion::identity());
}

// Each record, with every key set to a value other than its default, reads back
// and writes out the same text: no key is misspelt or forgotten on either side.
TEST_F(LevelConfigRows, EveryKeyIsReadAndWrittenUnderItsName) {
    // The fractions here and in the rows below, such as 0.5, 0.25 and 59.5, are exact in binary.
    // They therefore survive the trip through a float field and back to JSON unchanged, which the
    // exact comparison at the end needs; 0.3 would come back as roughly 0.30000001 and fail.
    const json locator = {{"itemName", "seat"},
                          {"localPosition", {{"x", -5.0}, {"y", -1.0}, {"z", 0.5}}},
                          {"localRotation", {{"x", 0.0}, {"y", 0.0}, {"z", 0.5}, {"w", 0.5}}},
                          {"id", 3}};
    // The two ends differ, so a reader or writer that swapped min and max on one side would be
    // noticed.
    const json range = {{"min", 1.5}, {"max", 2.5}};
    const json asset = {{"id", "portrait"}, {"assetType", 1}, {"value", "Prefabs/x"}};
    const json property = {{"id", "age"}, {"type", 3}, {"value", "9"}};
    const json weighted = {{"itemId", "beam_normal"}, {"weight", 2.5}};
    const json choices = {{"seat", {"seat_a", "seat_b"}}};

    // Pairs are stored as objects with the keys First and Second. In interventionPoints they nest:
    // the inner pair 0.25 and 0.75 sits under First and 30.0 under Second. A braced single value,
    // as in foodList, makes a list of one, not a bare value.
    const json level = {{"id", "9"},
                        {"visualStyle", "vs"},
                        {"layout", "lay"},
                        {"gameMode", 4},
                        {"timer", 59.5},
                        {"oneStarScore", 3},
                        {"twoStarsScore", 6},
                        {"threeStarsScore", 9},
                        {"principalFirstAppearance", range},
                        {"principalAppearInterval", range},
                        {"principalMaxAppearances", 2},
                        {"patronDisappearanceStartTime", range},
                        {"patronTimeBetweenDisappearances", range},
                        {"maxPatronsBlinking", 4},
                        {"patrons", {{{"patronName", "p_calm"}, {"location", locator}}}},
                        {"safeZoneDescription", locator},
                        {"watcher", "teacher"},
                        {"powerupInterval", 1.5},
                        {"powerupChance", 7},
                        {"powerupIntervalMin", 2.5},
                        {"powerupIntervalMax", 4.5},
                        {"beamAppearTimes", {{{"First", range}, {"Second", 3}}}},
                        {"interventionPoints", {{{"First", {{"First", 0.25}, {"Second", 0.75}}}, {"Second", 30.0}}}},
                        {"tutorialType", 11},
                        {"tutorialSteps", {3, 4, 27}},
                        {"hungerDecreasePerMeal", 6.5},
                        {"respawningPatrons", {weighted}},
                        {"timeUntilFirstPatronRespawn", range},
                        {"timeUntilNextPatronRespawn", range},
                        {"foodList", {"pizza"}},
                        {"dynamicFuuuEnabled", true}};
    // Values opposite to the defaults matter most here: canLeave false and numMealsTilBlock 0
    // would come back as true and 3 if the reader missed their keys.
    const json patron = {{"id", "p"},
                         {"visual", "student"},
                         {"type", 2},
                         {"scorePerMeal", 2},
                         {"mealDuration", 1.5},
                         {"initialMood", 1},
                         {"numMealsCalmToAnnoyed", 4},
                         {"numMealsAnnoyedToAngry", 5},
                         {"angerCooldown", 2.5},
                         {"numMealsTilBlock", 0},
                         {"blockingDuration", 3.5},
                         {"doublePoints", true},
                         {"canLeave", false},
                         {"leaveTime", range},
                         {"chanceToChangeFullPoints", 50},
                         {"percentChangePoints", -50},
                         {"assets", {asset}},
                         {"properties", {property}},
                         {"timeToSignal", range},
                         {"signalDuration", 1.5},
                         {"timeSpentInvisible", range},
                         {"timeSpentInClass", range},
                         {"timeSpentAwake", range},
                         {"timeSpentAsleep", range}};
    const json beam = {{"id", "b"},           {"idleTime", 2.5},          {"warningTime", 1.5},
                       {"numberOfBlinks", 1}, {"spreadTime", 0.5},        {"widthParam", 0.25},
                       {"lengthParam", 0.5},  {"spreadToSweepDelay", 0.25}, {"beamCloseDelay", 0.5},
                       {"numberOfSweeps", 2}, {"sweepTime", 2.5},         {"sweepAngle", 90.0},
                       {"picksRandomTable", true}, {"startAngle", -30.0}, {"delayBetweenSweeps", 0.5},
                       {"closeTime", 0.5}};
    const json watcher = {{"id", "w"},          {"visualName", "teacher_look"}, {"normalBeams", {weighted}},
                          {"alertBeams", {weighted}}, {"assets", {asset}},        {"properties", {property}}};
    // The keys are compared letter for letter, so principaChoices has to stay spelt this way in
    // the row, the reader and the writer alike.
    const json style = {{"id", "vs"},
                        {"obstaclesToChoices", choices},
                        {"touchPositionsToChoices", choices},
                        {"background", "room"},
                        {"principaChoices", {"principal"}},
                        {"patronToChoices", choices},
                        {"watcherToChoices", choices},
                        {"safeZoneChoices", {"safe"}},
                        {"decorationToChoices", choices},
                        {"foodToChoices", choices}};
    // Two equal entries in touchAreaDescriptions show that the list keeps duplicates, while
    // background is a single object and not a list.
    const json layout = {{"id", "lay"},
                         {"visualStyle", "vs"},
                         {"obstacleDescriptions", {locator}},
                         {"touchAreaDescriptions", {locator, locator}},
                         {"background", locator},
                         {"decorationDescriptions", {locator}}};

    // The read is held as a function so that it runs after the row has been stored; loading while
    // the table of cases is being built would find empty tables.
    struct Case {
        const char* table;
        json row;
        std::function<json(LevelConfigRows&)> readBack;
    };
    // The id in each lambda has to match the id inside its row, because GetConfig fails an
    // assertion for an id it does not find.
    const std::vector<Case> cases = {
        {"level_config", level, [](LevelConfigRows& t) { return t.Loaded<LevelConfigModel>()->GetConfig("9").ToJson(); }},
        {"patron_config", patron, [](LevelConfigRows& t) { return t.Loaded<PatronConfigModel>()->GetConfig("p").ToJson(); }},
        {"watcher_beam_config", beam,
         [](LevelConfigRows& t) { return t.Loaded<WatcherBeamConfigModel>()->GetConfig("b").ToJson(); }},
        {"watcher_config", watcher,
         [](LevelConfigRows& t) { return t.Loaded<WatcherConfigModel>()->GetConfig("w").ToJson(); }},
        {"visual_style_config", style,
         [](LevelConfigRows& t) { return t.Loaded<VisualStyleConfigModel>()->GetConfig("vs").ToJson(); }},
        {"layout_config", layout,
         [](LevelConfigRows& t) { return t.Loaded<LayoutConfigModel>()->GetConfig("lay").ToJson(); }},
    };
    for (const auto& c : cases) {
        Rows(c.table, json::array({c.row}));
        // JSON objects compare without regard to key order, and 3 equals 3.0, but a key present on
        // only one side makes them unequal. A new field that is written out therefore has to be
        // added to the row above as well.
        EXPECT_EQ(c.readBack(*this), c.row) << c.table;
    }
}

// Copies handed out are the caller's: emptying a copy's lists, or drawing its
// ranges, changes neither the cache nor another copy.
TEST_F(LevelConfigRows, CopiesShareNothingWithTheCache) {
    // Two intervention points are stored so that removing one from a copy leaves 1 there against 2
    // in the cache.
    Rows("level_config",
         json::array({{{"id", "1"},
                       {"patronDisappearanceStartTime", {{"min", 1}, {"max", 3}}},
                       {"interventionPoints",
                        {{{"First", {{"First", 0.1}, {"Second", 0.9}}}, {"Second", 10}},
                         {{"First", {{"First", 0.2}, {"Second", 0.8}}}, {"Second", 20}}}}}}));
    const auto model = Loaded<LevelConfigModel>();
    const LevelConfigData* cached = model->GetLevelConfigById("1");
    ASSERT_NE(cached, nullptr);

    auto first = cached->CloneRow();
    // Clone returns a pointer to a more general type, hence the cast further down, while CloneRow
    // gives the level row itself by value.
    auto second = cached->Clone();
    first.interventionPoints.erase(first.interventionPoints.begin());
    // Called with an argument, current stores a value, here 2.5 within the range 1 to 3; called
    // without one, it reads the value. The cached range must still read 1, its lower bound.
    first.patronDisappearanceStartTime.current(2.5f);
    EXPECT_EQ(cached->interventionPoints.size(), 2u);
    EXPECT_EQ(static_cast<LevelConfigData&>(*second).interventionPoints.size(), 2u);
    EXPECT_FLOAT_EQ(model->GetLevelConfigById("1")->patronDisappearanceStartTime.current(), 1.0f);
    // The copy's range starts again from its lower bound.
    EXPECT_FLOAT_EQ(first.CloneRow().patronDisappearanceStartTime.current(), 1.0f);
}

// Lookups of an id no row has: the by-id getters give nothing quietly; the base
// model's copy fails its assertion.
TEST_F(LevelConfigRows, UnknownIdsGiveNothing) {
    Rows("level_config", json::array({{{"id", "1"}}}));
    Rows("watcher_beam_config", json::array({{{"id", "Kittrel beam"}}}));
    const auto levels = Loaded<LevelConfigModel>();
    EXPECT_EQ(levels->GetLevelConfigById("2"), nullptr);
    // The trailing space makes this a different id, so a lookup must not trim its argument.
    EXPECT_EQ(levels->GetLevelConfigById("1 "), nullptr) << "ids match exactly";
    EXPECT_THROW(levels->GetConfig("2"), AssertionFailedException);
    const auto beams = Loaded<WatcherBeamConfigModel>();
    EXPECT_NE(beams->GetWatcherBeamConfigById("Kittrel beam"), nullptr);
    EXPECT_EQ(beams->GetWatcherBeamConfigById("kittrel beam"), nullptr);
    // The patron table was emptied in the setup and no row was added, so this also covers a model
    // loaded from an empty table.
    EXPECT_EQ(Loaded<PatronConfigModel>()->GetPatronConfigById("p_calm"), nullptr);
}

TEST(LevelDataRecord, TakesTimeThresholdsAndBoundsFromTheRow) {
    struct Case {
        float timer;
        int currentTime;
    };
    // The whole-second time drops the fraction towards zero: 59.9 gives 59, -0.5 gives 0 and -1.5
    // gives -1, where rounding down would give -2. The last case is far beyond the int range,
    // where a plain cast is undefined in C++, so the conversion has to clamp to the largest int.
    for (const Case& c : {Case{59.9f, 59}, Case{60.0f, 60}, Case{0.4f, 0}, Case{-0.5f, 0}, Case{-1.5f, -1},
                          Case{1e30f, std::numeric_limits<int>::max()}}) {
        LevelConfigData row;
        row.timer = c.timer;
        row.oneStarScore = 3;
        row.twoStarsScore = 6;
        row.threeStarsScore = 9;
        const LevelData data(row);
        EXPECT_EQ(data.currentTime, c.currentTime) << c.timer;
        EXPECT_FLOAT_EQ(data.levelTimeLeft, c.timer);
        // The three thresholds are kept in ascending order of stars; the first one is also the
        // minimum score and the last the maximum.
        EXPECT_EQ(data.pointsUntilNextStar, (std::vector<int>{3, 6, 9}));
        EXPECT_EQ(data.minScore, 3);
        EXPECT_EQ(data.maxScore, 9);
        EXPECT_EQ(data.maxStars, 3);
        EXPECT_EQ(data.currentStarIndex + data.starsEarned + data.reviveCounter, 0);
        // Nothing in the case sets these two values, so they are the same whatever the timer.
        EXPECT_FLOAT_EQ(data.powerUpTime, 15.0f);
        EXPECT_FLOAT_EQ(data.delayBeforeAnimOutObjectiveMsg, 1.2f);
    }
}

// Only the height counts: for (3, 2, 7) the result is z = 2 * 5 = 10, and the incoming x and z are
// dropped. A negative height gives a negative depth, -1.5 * 5 = -7.5.
TEST(LocatorDepth, IsFiveTimesTheHeight) {
    EXPECT_EQ(GameZOffset(engine::Vector3(3, 2, 7)), engine::Vector3(0, 0, 10));
    EXPECT_EQ(GameZOffset(engine::Vector3(0, -1.5f, 0)), engine::Vector3(0, 0, -7.5f));
}

}  // namespace
}  // namespace Zintar::testing
