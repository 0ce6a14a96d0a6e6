// The map state row on a real game database, with the level state, the map
// configuration and the general parameters it answers from.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/levels/MapStateModel.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

// Runs the map state against a real local database, checking both what the model answers and what
// it writes. The fixture empties the configuration tables, a test saves the rows it needs, and
// Model() then builds the chain of models over them. Changes go through the model, while Stored()
// and StateSync() look at the row beneath it. Tests clear the sync mark before a change, so a mark
// of Outdated afterwards proves a save and a 0 proves none. The shipped map has a plain fixture at
// the end, since this one deletes it.
class MapStateTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // With both tables empty, a test sees its own rows or the built-in fallbacks, never the
        // shipped values.
        Sql(Local(), "DELETE FROM map_config");
        Sql(Local(), "DELETE FROM general_parameter_config");
    }
    // Builds the models in order of dependency and runs Init on each before the next one needs it.
    // Every call makes new objects over the same database, so a second call acts as a restart. It
    // also replaces the levels member, so Stars() must come after it.
    std::shared_ptr<MapStateModel> Model() {
        auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        auto model = std::make_shared<MapStateModel>(db, statesSignal, general, levels, maps);
        model->Init();
        return model;
    }
    // Reads the saved text directly, so a value held in memory but never written is caught. Text
    // that isn't JSON makes parse throw and fails the test.
    nlohmann::json Stored() {
        return nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'mapState'"));
    }
    void ClearSync() { Sql(Local(), "UPDATE state SET state_sync = 0 WHERE state_id = 'mapState'"); }
    // Here row is a local copy, so the added stars count only once SetLevel has stored it. Needs
    // an earlier Model() call, because levels is null until then.
    void Stars(const std::string& level, int stars) {
        auto row = levels->GetLevel(level);
        row.progress.push_back(GameElementData::CreateState("LEVEL_STARS", stars));
        ASSERT_TRUE(levels->SetLevel(row));
    }

    std::shared_ptr<LevelStateModel> levels;
};

TEST_F(MapStateTest, AFreshRowHoldsTheDefaults) {
    auto model = Model();
    const auto row = model->GetLocalMapState();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->unlocked.empty());
    EXPECT_EQ(row->selectedChar, GameDefinitions::Cheaters::DUSKO);
    EXPECT_EQ(row->dayOfYearLastVideoBrenn, 0);
    // The smallest int32 stands for an empty list. Zero could not, as level indexes here may be 0
    // or even negative.
    EXPECT_EQ(model->GetLastLevelIndexWithFinishedPinAnim(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(model->GetPositionOfPinLevelIndex(), 0);
    EXPECT_EQ(model->NumOfUnlockedDoors(), 0);
    // The default day is 0, which lies outside 1 to 366, so no real day can match a fresh row. The
    // ASSERT stops at the first day that fails.
    for (int day = 1; day <= 366; ++day) ASSERT_FALSE(model->isBrennVideoUsedToday(day)) << day;
    EXPECT_FALSE(model->IntroVideoIsDisplayed());
    EXPECT_FALSE(model->IsTutorialFirstEventShown());
}

TEST_F(MapStateTest, ListsGrowWithoutDuplicateTestsAndEachChangeSavesTheRow) {
    auto model = Model();
    // Resets the mark so that the Outdated checked below can come only from the add that follows.
    ClearSync();
    model->AddToUnlocked("hats");
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
    model->AddToUnlocked("hats");
    model->AddToUnlockedDoors("door2");
    // The list holds one entry per picked currency, so repeats carry the count: three adds for
    // door3 must give 3, and door4 must not be mixed in.
    for (int i = 0; i < 3; ++i) model->AddToPickedHardCurrenciesForDoors("door3");
    model->AddToPickedHardCurrenciesForDoors("door4");
    model->AddToUnlockedHudButtons("SHOP");
    model->AddLevelIndexWhereFBookShowed(7);
    model->AddLevelIndexWhereRateUsShowed(12);
    model->SetGateUnlockedWithCurrency(2);
    model->AddLevelWithFinishedPinAnimation(4);
    // The order 4, -3, 9, 6 is chosen on purpose: the highest value is neither first nor last, and
    // a negative index must be kept too.
    model->AddLevelWithFinishedPinAnimation(-3);
    model->AddLevelWithFinishedPinAnimation(9);
    model->AddLevelWithFinishedPinAnimation(6);

    EXPECT_TRUE(model->ItemIsUnlocked("hats"));
    // Names are matched with their case.
    EXPECT_FALSE(model->ItemIsUnlocked("Hats"));
    EXPECT_TRUE(model->DoorIsUnlocked("door2"));
    EXPECT_EQ(model->NumOfUnlockedDoors(), 1);
    EXPECT_EQ(model->CountPickedHardCurrenciesForDoor("door3"), 3);
    EXPECT_EQ(model->CountPickedHardCurrenciesForDoor("door9"), 0);
    EXPECT_TRUE(model->HudButtonIsUnlocked("SHOP"));
    EXPECT_TRUE(model->FBShowedAtLevel(7));
    // The two prompts keep separate lists: 12 was recorded for the rating prompt and must not show
    // up here.
    EXPECT_FALSE(model->FBShowedAtLevel(12));
    EXPECT_TRUE(model->RateUsShowedAtLevel(12));
    EXPECT_TRUE(model->IsGateUnlockedWithCurrency(2));
    EXPECT_TRUE(model->IsFinishedPinAnimation(-3));
    // The answer is the highest index, 9, and not the 6 that was added last.
    EXPECT_EQ(model->GetLastLevelIndexWithFinishedPinAnim(), 9);

    const auto stored = Stored();
    // Both adds of the same name are stored, as the list does not check for duplicates.
    EXPECT_EQ(stored["unlocked"], nlohmann::json::array({"hats", "hats"}));
    // Three entries for door3 and one for door4.
    EXPECT_EQ(stored["pickedHardCurrenciesForDoors"].size(), 4u);
    EXPECT_EQ(stored["levelsWithFinishedPinAnimation"], nlohmann::json::array({4, -3, 9, 6}));
    // The character is stored as its number; no call above changed it, so this is the default one.
    EXPECT_EQ(stored["selectedChar"], 1);
    // A restart reads the same row back.
    EXPECT_EQ(Model()->GetLocalMapState()->ToLogString(), model->GetLocalMapState()->ToLogString());
}

TEST_F(MapStateTest, FlagsTurnOnAndSave) {
    auto model = Model();
    // Ties a stored JSON key to its setter and getter through member pointers, so one loop can
    // check all the flags alike. A new flag of this kind needs just a new entry.
    struct Flag {
        const char* field;
        void (MapStateModel::*set)();
        bool (MapStateModel::*get)() const;
    };
    // The key must be spelled as it is stored, which does not always follow the method names:
    // tutorialFirstOpenCharacterSelection has no Shown at its end, though its setter does.
    const Flag flags[] = {
        {"tutorialFirstPowerupUpgradeShown", &MapStateModel::SetTutorialFirstPowerupUpgradeShown,
         &MapStateModel::IsTutorialFirstPowerupUpgradeShown},
        {"tutorialFirstOpenCharacterSelection", &MapStateModel::SetTutorialFirstOpenCharacterSelectionShown,
         &MapStateModel::IsTutorialFirstOpenCharacterSelectionShown},
        {"tutorialGoToCorridorShown", &MapStateModel::SetTutorialGoToCorridorShown,
         &MapStateModel::IsTutorialGoToCorridorShown},
        {"tutorialCheckNextDoorInCorridorShown", &MapStateModel::SetTutorialCheckNextDoorInCorridorShown,
         &MapStateModel::IsTutorialCheckNextDoorInCorridorShown},
        {"tutorialClickOnFirstDoorInCorridorShown", &MapStateModel::SetTutorialClickOnFirstDoorInCorridorShown,
         &MapStateModel::IsTutorialClickOnFirstDoorInCorridorShown},
        {"tutorialFirstEventShown", &MapStateModel::SetTutorialFirstEventShown,
         &MapStateModel::IsTutorialFirstEventShown},
        {"tutorialMysteryBoxShown", &MapStateModel::SetMysteryBoxTutorial, &MapStateModel::IsMysteryBoxTutorialShown},
        {"tutorialLifesOnMapShown", &MapStateModel::SetLifesOnMapTutorial, &MapStateModel::IsLifesOnMapTutorialShown},
        {"selectHeroPopupShown", &MapStateModel::SetSelectHeroPopupShown, &MapStateModel::IsSelectHeroPopupShown},
    };
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.field);
        // Checked before the setter runs, so a setter that also turned on a later flag in the
        // table would be caught here.
        EXPECT_FALSE(((*model).*flag.get)());
        // Cleared for each flag, or the mark left by the previous setter would hide one that does
        // not save.
        ClearSync();
        ((*model).*flag.set)();
        EXPECT_TRUE(((*model).*flag.get)());
        EXPECT_EQ(Stored()[flag.field], true);
        EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
    }
    // Unlike the flags in the table, this setter takes the value and can turn the flag off again.
    model->SetIntroVideoIsShowed(true);
    EXPECT_TRUE(model->IntroVideoIsDisplayed());
    model->SetIntroVideoIsShowed(false);
    EXPECT_FALSE(model->IntroVideoIsDisplayed());
    EXPECT_EQ(Stored()["introVideoShowed"], false);
}

TEST_F(MapStateTest, FreeReviveAndPinChangeOnlyWhenTheyMustAndSaveOnlyThen) {
    auto model = Model();
    // The first use adds the level and saves. The mark is then cleared, so the repeat can be shown
    // to write nothing and add no second L3.
    model->UseFreeReviveOnLevel("L3");
    ClearSync();
    model->UseFreeReviveOnLevel("L3");
    EXPECT_EQ(StateSync("mapState"), 0);
    EXPECT_EQ(Stored()["freeRevivesUsedInLevels"], nlohmann::json::array({"L3"}));
    EXPECT_TRUE(model->IsFreeReviveUsedInLevel("L3"));
    EXPECT_FALSE(model->IsFreeReviveUsedInLevel("L4"));

    // A fresh pin stands at 0, so 5 moves it forward and saves.
    model->SetLasIndexLevelPositionOfPin(5);
    EXPECT_EQ(StateSync("mapState"), static_cast<int>(SyncStatus::Outdated));
    ClearSync();
    // The pin never goes back: an equal index (5) and a lower one (2) both leave it at 5 without a
    // save.
    model->SetLasIndexLevelPositionOfPin(5);
    model->SetLasIndexLevelPositionOfPin(2);
    EXPECT_EQ(StateSync("mapState"), 0);
    EXPECT_EQ(model->GetPositionOfPinLevelIndex(), 5);
    EXPECT_EQ(Stored()["LevelIndexPositionOfPin"], 5);
}

TEST_F(MapStateTest, TheBrennVideoRemembersOnlyTheDayOfTheYear) {
    auto model = Model();
    // The row keeps the bare number of the day, with no year beside it.
    model->setDayBrennVideoWatched(45);
    EXPECT_TRUE(model->isBrennVideoUsedToday(45));
    EXPECT_FALSE(model->isBrennVideoUsedToday(46));
    EXPECT_EQ(Stored()["dayOfYearLastVideoBrenn"], 45);
}

TEST_F(MapStateTest, LivesAreUsedFromTheConfiguredLevelIndex) {
    auto model = Model();
    // There is no parameter row yet, so the fallback level 5 applies. The limit is inclusive: 4 is
    // still off and 5 is on.
    EXPECT_FALSE(model->isEnergySystemEnabled(4));
    EXPECT_TRUE(model->isEnergySystemEnabled(5));
    // Read on every call: a sync of the parameters takes effect at once.
    ASSERT_TRUE(db->SaveConfig("general_parameter_config", "EnergyEnabledAfterLevel",
                               R"({"id":"EnergyEnabledAfterLevel","type":"int","value":"8"})"));
    // The parameter model is told that its table changed; the map state is the same object as
    // before. With the limit now 8, level 7 turns off although it was above the old limit.
    configsSignal->Dispatch({"general_parameter_config"});
    EXPECT_FALSE(model->isEnergySystemEnabled(7));
    EXPECT_TRUE(model->isEnergySystemEnabled(8));
}

TEST_F(MapStateTest, TheLastLevelFinishIsTheCountOfLevelsWithStarsInTheDefaultMap) {
    ASSERT_TRUE(db->SaveConfig("map_config", "Other", R"({"id":"Other","levelNames":["L1","L2","L3","L4","L5"]})"));
    // The null list must be read without spoiling the rest of the row.
    ASSERT_TRUE(db->SaveConfig("map_config", "Default", R"({"id":"Default","levelNames":["L1","L2","L3","L4","L5"],
        "unlocks":{"L3":"hats"},"quitImageNames":null})"));
    auto model = Model();
    EXPECT_EQ(model->IndexOfLastLevelFinish(), 0);
    Stars("L1", 3);
    Stars("L2", 1);
    Stars("L4", 2);
    Stars("L5", 0);
    Stars("L9", 3);  // not on the map
    // L1, L2 and L4 have stars, which gives 3. L3 was never played and does not end the count, L5
    // has zero stars, and L9 is not in the map's list. The result is therefore a count and not the
    // position of the last finished level, which would be 4 for L4.
    EXPECT_EQ(model->IndexOfLastLevelFinish(), 3);
}

TEST_F(MapStateTest, WithoutADefaultMapNoLevelCountsAsFinished) {
    // The fixture emptied map_config, so there is no Default row to find, and even a level with
    // stars counts for nothing.
    auto model = Model();
    Stars("L1", 3);
    engine::LogCapture log;
    EXPECT_EQ(model->IndexOfLastLevelFinish(), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Default"));
}

TEST_F(MapStateTest, AnUnreadableRowIsNeitherChangedNorOverwritten) {
    // A number stands where a list is expected, so the row cannot be read. It is planted before
    // Model() so that Init already meets it.
    Sql(Local(), "UPDATE state SET state_data = '{\"unlocked\": 5}' WHERE state_id = 'mapState'");
    auto model = Model();
    EXPECT_FALSE(model->GetLocalMapState());
    engine::LogCapture log;
    // With no readable row the change is dropped and logged under the method's name. Saving
    // defaults plus "hats" instead would destroy whatever the stored row still holds.
    model->AddToUnlocked("hats");
    EXPECT_FALSE(model->ItemIsUnlocked("hats"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "AddToUnlocked"));
    // The stored text must be unchanged to the last character.
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'mapState'"), "{\"unlocked\": 5}");
}

TEST_F(MapStateTest, TheLogTextListsUnlocksDoorsAndPrompts) {
    MapStateData row;
    EXPECT_EQ(row.ToLogString(),
              "Map State: unlocked =  \n pickedHardCurrenciesForDoorsLogStr:  \n Unlocked Doors in Corridor:   \n "
              "FB showed : Never Showed at levels.  \n Rate US showed : Never Showed at levels.");
    row.unlocked = {"a", "b"};
    row.pickedHardCurrenciesForDoors = {"d1", "d1"};
    row.unlockedDoorsInCorridor = {"d1"};
    // The two kinds of list are joined differently: names get commas between them ("a,b"), while
    // level indexes get one after each ("3,8,"). An empty prompt list reads "Never Showed".
    row.fbshowed = {3, 8};
    row.rateusshowed = {10};
    EXPECT_EQ(row.ToLogString(),
              "Map State: unlocked = a,b \n pickedHardCurrenciesForDoorsLogStr: d1,d1 \n Unlocked Doors in Corridor: "
              "d1  \n FB showed : 3,8, at levels.  \n Rate US showed : 10, at levels.");
}

TEST_F(MapStateTest, TheMapConfigurationReadsItsRowAndHandsOutCopies) {
    ASSERT_TRUE(db->SaveConfig("map_config", "Default", R"({"id":"Default","levelNames":["L1","L2"],
        "unlockDoorPoints":{"L2":"door2"},"threeStarWinsImageNames":["win3"]})"));
    auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
    maps->Init();
    auto map = maps->GetMapConfigById("Default");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->levelNames, (std::vector<std::string>{"L1", "L2"}));
    EXPECT_EQ(map->unlockDoorPoints.at("L2"), "door2");
    EXPECT_EQ(map->threeStarWinsImageNames, std::vector<std::string>{"win3"});
    // A key missing from the row leaves its list empty.
    EXPECT_TRUE(map->quitImageNames.empty());
    EXPECT_TRUE(map->IsBlob());
    EXPECT_EQ(map->ToLogString(), "MapConfigData: id:Default");
    // Emptying the returned map must not reach the model, which still hands out both levels on the
    // next call.
    map->levelNames.clear();
    EXPECT_EQ(maps->GetMapConfigById("Default")->levelNames.size(), 2u);
    EXPECT_FALSE(maps->GetMapConfigById("default"));
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// Checks the map row that ships with the game. It builds on ModelTest directly because
// MapStateTest deletes map_config in its SetUp.
class ShippedMapRow : public ::zintar::testing::ModelTest {};

TEST_F(ShippedMapRow, TheDefaultMapListsEachLevelOnceInWholeDoors) {
    auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
    maps->Init();
    const auto map = maps->GetMapConfigById("Default");
    ASSERT_TRUE(map);
    // An empty list would pass the checks below, since 0 % 20 is 0 and an empty set matches an
    // empty list.
    ASSERT_FALSE(map->levelNames.empty());
    // Levels come in groups of 20, so a leftover would make an unfinished door.
    EXPECT_EQ(map->levelNames.size() % 20, 0u);
    const std::set<std::string> unique(map->levelNames.begin(), map->levelNames.end());
    // A set drops repeats, so equal sizes mean that no level is listed twice.
    EXPECT_EQ(unique.size(), map->levelNames.size());
    // An unlock tied to a level that is not on the map could never be reached by playing it.
    for (const auto& [level, group] : map->unlocks) EXPECT_TRUE(unique.count(level)) << level << " -> " << group;
}

}  // namespace
}  // namespace Zintar::testing
