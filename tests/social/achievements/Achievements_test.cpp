// Achievements on a real game database: which rows are tracked, how progress
// reaches a target and is reported once at 100 percent, and how the stored
// lists carry progress across a restart without repeating a key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../economy/catalogue/CatalogueFixture.h"
#include "RecordingSocialService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/Context.h"
#include "platform/social/GamesService.h"
#include "social/achievements/AchievementManager.h"
#include "social/achievements/GKAchievementReporter.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// Gives every test the same four rows: two google ones with targets 1 and 3, one ios and one all.
// Tests drive a manager built by Start and then check the models, the recorded reports or the
// stored row.
class AchievementsTest : public ::zintar::testing::CatalogueTest {
protected:
    // The base set-up has to come first because the local database is used right after it.
    // Existing achievement rows are deleted so that tracker counts depend only on the rows added
    // here.
    void SetUp() override {
        CatalogueTest::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        Sql(Local(), "DELETE FROM achievement_config");
        Rows("achievement_config", json::array({
                                       Row("1", "So_Shiny", "CgkI_shiny", 1, "google"),
                                       Row("2", "New_Look", "CgkI_look", 3, "google"),
                                       Row("3", "Hacker", "ios_hacker", 1, "ios"),
                                       Row("4", "Busted", "all_busted", 1, "all"),
                                   }));
    }
    // The platform is global to the process, so it is put back for tests that run afterwards.
    void TearDown() override {
        engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
        CatalogueTest::TearDown();
    }

    // The "progress" column of a config row holds the target to reach, not progress made.
    static json Row(const char* id, const char* name, const char* platformId, int target, const char* store) {
        return {{"id", id}, {"name", name}, {"achievementId", platformId}, {"progress", target}, {"store", store}};
    }

    // A fresh process: models loaded from the database and a manager set up over them.
    std::shared_ptr<AchievementManager> Start() {
        // Both models are loaded before manager->Init, which builds the trackers from config rows
        // and stored records. The fixture's pointers are replaced, so stateModel is the model of
        // the latest Start and shows nothing an earlier one held only in memory.
        configModel = std::make_shared<AchievementsConfigModel>(db, configsSignal);
        configModel->Init();
        stateModel = std::make_shared<AchievementStateModel>(db, statesSignal);
        stateModel->Init();
        auto manager = std::make_shared<AchievementManager>();
        manager->configModel = configModel;
        manager->stateModel = stateModel;
        manager->socialService = social;
        manager->matchEndSignal = matchEnd;
        manager->Init();
        return manager;
    }

    // Reads the row from the database, so it shows what was saved and not what the model holds in
    // memory.
    json StoredRow() const { return json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'achievementState'")); }

    std::shared_ptr<RecordingSocialService> social = std::make_shared<RecordingSocialService>();
    std::shared_ptr<MatchEndSignal> matchEnd = std::make_shared<MatchEndSignal>();
    std::shared_ptr<AchievementsConfigModel> configModel;
    std::shared_ptr<AchievementStateModel> stateModel;
};

TEST_F(AchievementsTest, OnlyUnfinishedGoogleRowsAreTrackedOnEveryPlatform) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        SCOPED_TRACE(static_cast<int>(platform));
        // The platform changes before Start so that the tracker set-up runs under it. Even on an
        // iPhone the google rows are the tracked ones.
        engine::Application::SetPlatform(platform);
        engine::LogCapture log;
        auto manager = Start();
        EXPECT_EQ(manager->TrackerCount(), 2u);
        EXPECT_TRUE(manager->IsTracked("So_Shiny"));
        EXPECT_TRUE(manager->IsTracked("New_Look"));
        EXPECT_FALSE(manager->IsTracked("Hacker")) << "an ios row";
        EXPECT_FALSE(manager->IsTracked("Busted")) << "an all row";
        EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Tracking achievements count: 2"));
        // Progress on an untracked name is refused with false.
        EXPECT_FALSE(manager->IncreaseProgress("Busted", 1));
    }
}

TEST_F(AchievementsTest, ReachingTheTargetReportsOnceAndDropsTheTracker) {
    auto manager = Start();
    engine::LogCapture log;
    // The target is 1, so a single step makes 100 percent.
    EXPECT_TRUE(manager->IncreaseProgress("So_Shiny", 1));
    ASSERT_EQ(social->progressReports.size(), 1u);
    EXPECT_EQ(social->progressReports[0], (std::pair<std::string, double>("CgkI_shiny", 100.0)));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Achievement Reached: So_Shiny"));
    EXPECT_TRUE(stateModel->GetAchievementStatus("So_Shiny"));

    // Reaching the target removed the tracker, so both calls find no key. They return false, and
    // neither the progress of 1 nor the report changes.
    EXPECT_FALSE(manager->IncreaseProgress("So_Shiny", 1));
    EXPECT_FALSE(manager->Complete("So_Shiny"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "So_Shiny: Key not found."));
    EXPECT_EQ(social->progressReports.size(), 1u) << "the 100 percent report is never repeated";
    EXPECT_EQ(stateModel->GetAchievementProgress("So_Shiny"), 1);
}

TEST_F(AchievementsTest, ProgressCallsAgainstATargetOfThree) {
    struct Case {
        const char* name;
        std::function<void(AchievementManager&)> calls;
        int progress;
        bool reached;
    };
    // The target is 3. An increase of 7 is kept as 7 rather than capped, Complete raises progress
    // to exactly 3, and SetProgress may lower it. Progress below the target sends no report at
    // all.
    const std::vector<Case> cases = {
        {"set below the target", [](AchievementManager& m) { m.SetProgress("New_Look", 2); }, 2, false},
        {"increases add up", [](AchievementManager& m) { m.IncreaseProgress("New_Look", 1); m.IncreaseProgress("New_Look", 1); }, 2, false},
        {"an increase past the target", [](AchievementManager& m) { m.IncreaseProgress("New_Look", 7); }, 7, true},
        {"set to the target", [](AchievementManager& m) { m.SetProgress("New_Look", 3); }, 3, true},
        {"set lowers progress", [](AchievementManager& m) { m.IncreaseProgress("New_Look", 2); m.SetProgress("New_Look", 1); }, 1, false},
        {"complete from nothing", [](AchievementManager& m) { m.Complete("New_Look"); }, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the saved records before Start loads them, so each case begins at zero. The
        // recorder is shared by all cases and has to be emptied as well.
        Sql(Local(), "UPDATE state SET state_data = '' WHERE state_id = 'achievementState'");
        social->progressReports.clear();
        auto manager = Start();
        c.calls(*manager);
        EXPECT_EQ(stateModel->GetAchievementProgress("New_Look"), c.progress);
        EXPECT_EQ(stateModel->GetAchievementStatus("New_Look"), c.reached);
        EXPECT_EQ(manager->IsTracked("New_Look"), !c.reached);
        EXPECT_EQ(social->progressReports.size(), c.reached ? 1u : 0u);
    }
}

TEST_F(AchievementsTest, ProgressSavedAtTheMatchEndCarriesOverWithEachKeyStoredOnce) {
    {
        auto manager = Start();
        manager->IncreaseProgress("New_Look", 2);
        manager->IncreaseProgress("So_Shiny", 1);
        // The dispatch is what saves the progress; the manager is released only after it.
        matchEnd->Dispatch();
    }
    const json stored = StoredRow();
    // Keys follow the order of the config rows, although New_Look made progress first, because the
    // records are created when the trackers are set up.
    EXPECT_EQ(stored["achievementKeys"], json::array({"So_Shiny", "New_Look"}));
    EXPECT_EQ(stored["achievementValues"][1], (json{{"id", "New_Look"}, {"progress", 2}, {"isDone", false}}));
    EXPECT_FALSE(stored.contains("achievements")) << "the index is not stored";
    EXPECT_EQ(StateSync("achievementState"), 1) << "marked Outdated for the upload";

    auto manager = Start();
    EXPECT_FALSE(manager->IsTracked("So_Shiny")) << "done before the set-up: no tracker";
    EXPECT_EQ(stateModel->GetAchievementProgress("New_Look"), 2);
    // The 2 carried over plus 1 reaches the target of 3, so the report comes in this second run.
    manager->IncreaseProgress("New_Look", 1);
    EXPECT_EQ(social->progressReports.back().first, "CgkI_look");
    matchEnd->Dispatch();
    EXPECT_EQ(StoredRow()["achievementKeys"].size(), 2u) << "a restart adds no key twice";
}

TEST_F(AchievementsTest, ProgressNotSavedBeforeTheEndIsLost) {
    {
        auto manager = Start();
        manager->IncreaseProgress("New_Look", 2);
    }
    // The first manager ended without a match end signal, so its 2 steps were only in memory and
    // the new models start from 0.
    Start();
    EXPECT_EQ(stateModel->GetAchievementProgress("New_Look"), 0);
}

TEST_F(AchievementsTest, LookupsOfAKeyWithoutARecord) {
    Start();
    EXPECT_EQ(stateModel->GetAchievementProgress("Nope"), 0);
    EXPECT_FALSE(stateModel->GetAchievementStatus("Nope"));
    // Unlike the two lookups above, which answer 0 and false, this call hands back a record made
    // for the key.
    const auto made = stateModel->GetAchievementTrackerData("Nope");
    EXPECT_EQ(made->id, "Nope");
    EXPECT_EQ(StoredRow()["achievementKeys"].back(), "Nope") << "a new record is saved at once";
    // The same record comes back on a second call, not a copy, so a change made through it is seen
    // by the model.
    EXPECT_EQ(stateModel->GetAchievementTrackerData("Nope"), made) << "the model's own record";
}

TEST_F(AchievementsTest, AStoredKeyWithANullRecordReadsAsANewRecordOfThatKey) {
    // The key is present but its value is null. Set-up has to fill in a record under that key
    // without adding the key again.
    Sql(Local(), R"(UPDATE state SET state_data = '{"achievementKeys":["New_Look"],"achievementValues":[null]}' WHERE state_id = 'achievementState')");
    auto manager = Start();
    EXPECT_TRUE(manager->IncreaseProgress("New_Look", 1));
    matchEnd->Dispatch();
    // New_Look keeps its stored first place, and So_Shiny is added after it during set-up.
    EXPECT_EQ(StoredRow()["achievementKeys"], json::array({"New_Look", "So_Shiny"}));
}

TEST_F(AchievementsTest, TheConfigModelFindsThePlatformIdForTheRunningStore) {
    // Gives Hacker a google row beside its ios one, so the same name can give two ids depending on
    // the platform.
    Rows("achievement_config", json::array({Row("5", "Hacker", "google_hacker", 1, "google")}));
    auto manager = Start();
    EXPECT_EQ(configModel->GetAchievementId("Hacker"), "google_hacker");
    // A row of store "all" matches whichever store is running.
    EXPECT_EQ(configModel->GetAchievementId("Busted"), "all_busted");
    engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
    EXPECT_EQ(configModel->GetAchievementId("Hacker"), "ios_hacker") << "not Android: the ios rows";
    // An unknown name gives an empty string, not an exception.
    EXPECT_EQ(configModel->GetAchievementId("Missing"), "");
}

TEST_F(AchievementsTest, TheInjectorMakesATrackerPerAchievementWithTheManagerInjected) {
    // The context keeps state beyond this test, so it is reset before use and again at the end.
    ioc::Context::ResetForTests();
    ioc::Context context;
    auto& binder = context.injectionBinder();
    binder.Bind<AchievementsConfigModel>().ToValue(std::make_shared<AchievementsConfigModel>(db, configsSignal));
    // The models are loaded by hand before the manager is requested, since its set-up reads them.
    binder.GetInstance<AchievementsConfigModel>()->Init();
    binder.Bind<AchievementStateModel>().ToValue(std::make_shared<AchievementStateModel>(db, statesSignal));
    binder.GetInstance<AchievementStateModel>()->Init();
    binder.Bind<ISocialService>().ToValue(std::static_pointer_cast<ISocialService>(social));
    binder.Bind<MatchEndSignal>().ToValue(matchEnd);
    // The tracker is bound without ToSingleton so that each achievement gets its own. The manager
    // is a singleton, so the one injected into a tracker is the one the test holds.
    binder.Bind<AchievementTracker>();
    binder.Bind<AchievementManager>().ToSingleton();

    auto manager = binder.GetInstance<AchievementManager>();
    // Init is not called here, so the two trackers show that requesting the manager also ran its
    // set-up.
    ASSERT_EQ(manager->TrackerCount(), 2u);
    EXPECT_TRUE(manager->Complete("New_Look"));
    EXPECT_EQ(social->progressReports.size(), 1u) << "the injected manager hears its tracker";
    EXPECT_FALSE(manager->IsTracked("New_Look"));
    ioc::Context::ResetForTests();
}

TEST(GKAchievementReporter, ReportsThePercentWidenedWithoutACallback) {
    social::GamesService::ResetForTests();
    GKAchievementReporter::ReportAchievement("CgkI_shiny", 33.3f, false);
    const auto& progress = social::GamesService::Instance().Progress();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].achievementId, "CgkI_shiny");
    // 33.3f widened to double is about 33.2999992, not 33.3, so the expected value goes through
    // the same cast.
    EXPECT_EQ(progress[0].progress, static_cast<double>(33.3f));
    social::GamesService::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
