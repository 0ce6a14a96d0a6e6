// The interstitial rule on a real game database: finished levels of the
// "Default" map against "interstitialsAfterLevel", read once at start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../data/models/ModelFixture.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "map/config/MapConfigModel.h"
#include "vexa/ads/InterstitialChecker.h"

namespace Zintar::testing {
namespace {

// Builds the checker on real models. `levels` is kept as a member because Finish() must write to
// the same model that the map state counts from.
class InterstitialCheckerTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Both tables are emptied so that rows from the base set-up can't decide a result. The map
        // saved below then holds just four levels, none finished.
        Sql(Local(), "DELETE FROM map_config");
        Sql(Local(), "DELETE FROM general_parameter_config");
        ASSERT_TRUE(db->SaveConfig("map_config", "Default", R"({"id":"Default","levelNames":["L1","L2","L3","L4"]})"));
    }
    // Call this before Checker(), which loads the parameters in Init(). The number is stored as
    // text inside the JSON: 3 becomes "value":"3" with type "int".
    void Requirement(int levels) {
        ASSERT_TRUE(db->SaveConfig("general_parameter_config", "interstitialsAfterLevel",
                                   R"({"id":"interstitialsAfterLevel","type":"int","value":")" +
                                       std::to_string(levels) + R"("})"));
    }
    // Each model is initialised before it is handed to the next one, and the checker comes last
    // because its Init() reads the parameters. Call it before Finish(), since `levels` is null
    // until then.
    std::unique_ptr<InterstitialChecker> Checker() {
        general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        auto map = std::make_shared<MapStateModel>(db, statesSignal, general, levels, maps);
        map->Init();
        auto checker = std::make_unique<InterstitialChecker>();
        checker->generalParameters = general;
        checker->mapStateModel = map;
        checker->Init();
        return checker;
    }
    // Marks a level finished by adding a LEVEL_STARS entry to a copy of its row. Nothing changes
    // in the model until SetLevel() stores that copy.
    void Finish(const std::string& level) {
        auto row = levels->GetLevel(level);
        row.progress.push_back(GameElementData::CreateState("LEVEL_STARS", 2));
        ASSERT_TRUE(levels->SetLevel(row));
    }
    std::shared_ptr<GeneralParameterConfigModel> general;
    std::shared_ptr<LevelStateModel> levels;
};

// No parameter row exists and no level is finished, so a missing requirement allows the request
// instead of blocking it.
TEST_F(InterstitialCheckerTest, WithoutTheParameterEveryRequestIsAllowed) {
    auto checker = Checker();
    EXPECT_TRUE(checker->ShouldDisplayInterstitial());
}

// With 3 required, two finished levels refuse, the third allows (3 >= 3) and a fourth still
// allows. The levels are finished after Init(), so the count is taken at each question while the
// requirement stays as loaded.
TEST_F(InterstitialCheckerTest, AllowsOnceAtLeastTheRequiredLevelsAreFinished) {
    Requirement(3);
    auto checker = Checker();
    Finish("L1");
    Finish("L2");
    EXPECT_FALSE(checker->ShouldDisplayInterstitial());
    Finish("L3");
    EXPECT_TRUE(checker->ShouldDisplayInterstitial());
    Finish("L4");
    EXPECT_TRUE(checker->ShouldDisplayInterstitial());
}

}  // namespace
}  // namespace Zintar::testing
