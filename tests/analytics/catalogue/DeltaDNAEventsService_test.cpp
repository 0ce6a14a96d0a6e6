// The level events of the catalogue on a real player state: the common
// snapshot keys, each event's own keys, and nothing left over from the event before.
#include "analytics/catalogue/DeltaDNAEventsService.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "../../economy/store/StoreWorld.h"
#include "contracts/gameplay/Game.h"
#include "economy/levels/LevelStateModel.h"
#include "map/config/MapConfigModel.h"

namespace Zintar::testing {
namespace {

std::set<std::string> Keys(const AnalyticsParameters& parameters) {
    std::set<std::string> keys;
    for (const auto& [key, value] : parameters) keys.insert(key);
    return keys;
}

class CatalogueTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        engine::Application::SetVersion("2.3.4");
        Rows("item_config", nlohmann::json::array({{{"id", "SummonDusko"}, {"quantity", 1}}}));
        Start();
        Shared<MapConfigModel, MapStateModel>();
        Shared<DeltaDNAEventsService>();
        catalogue = Get<DeltaDNAEventsService>();
    }
    const PurchaseAnalytics::Event& Last() const { return analytics->events.back(); }
    AnalyticsValue Value(const std::string& key) const { return Last().parameters.at(key); }

    std::shared_ptr<DeltaDNAEventsService> catalogue;
};

TEST_F(CatalogueTest, CreatingTheCatalogueSendsLaterEventsToDeltaDna) {
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "INIT DDNA"));
    catalogue->LevelLoadedEvent("create hero");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(Last().targets, AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA);
}

// A new player: no SOFT entry, no summon tokens, no level score, no starred level.
TEST_F(CatalogueTest, ANewPlayersSnapshotReadsZerosAndTheDefaultDataVersion) {
    catalogue->MissionStartedEvent(true, "EAT", 10, 20, 30, "1", "1", 0);
    EXPECT_EQ(Last().name, "missionStarted");
    EXPECT_EQ(Value("gldVersion"), AnalyticsValue(std::string("0.0.1")));
    EXPECT_EQ(Value("appVersion"), AnalyticsValue(std::string("2.3.4")));
    for (const char* key : {"coinBalance", "boosterBalance", "userLevel", "userScore", "userXP"})
        EXPECT_EQ(Value(key), AnalyticsValue(std::int64_t{0})) << key;
}

TEST_F(CatalogueTest, TheSnapshotIsReadAnewForEveryEvent) {
    catalogue->LevelLoadedEvent("create background");
    Give("SOFT", 30);
    ASSERT_TRUE(inventory->IncreaseQuantity("SummonDusko", 2));
    ASSERT_TRUE(progress->IncreaseProgress(GameElementData::CreateState("LEVEL_SCORE", 450)));
    auto levels = Get<LevelStateModel>();
    auto first = levels->GetLevel("1");
    first.progress.push_back(GameElementData::CreateState("LEVEL_STARS", 2));
    ASSERT_TRUE(levels->SetLevel(first));
    catalogue->BoosterScreenEvent(3, 1, 2, "2", "2", "EAT", 5, 6, 7, 1);
    EXPECT_EQ(Last().name, "boosterScreen");
    EXPECT_EQ(Value("coinBalance"), AnalyticsValue(std::int64_t{30}));
    EXPECT_EQ(Value("boosterBalance"), AnalyticsValue(std::int64_t{2}));
    EXPECT_EQ(Value("userScore"), AnalyticsValue(std::int64_t{450}));
    EXPECT_EQ(Value("userLevel"), AnalyticsValue(std::int64_t{1}));
}

// Each event's exact keys: the reused dictionary keeps nothing of the event before.
TEST_F(CatalogueTest, EachLevelEventCarriesExactlyItsKeys) {
    const std::set<std::string> common{"gldVersion", "appVersion", "coinBalance", "boosterBalance",
                                       "userLevel",  "userScore",  "userXP"};
    auto with = [&](std::set<std::string> own, bool balances = true) {
        for (const auto& key : common)
            if (balances || (key != "coinBalance" && key != "boosterBalance")) own.insert(key);
        return own;
    };
    catalogue->BoosterScreenEvent(3, 1, 2, "2", "2", "EAT", 5, 6, 7, 1);
    EXPECT_EQ(Keys(Last().parameters),
              with({"boosterReceived", "boosterReceivedCoin", "boosterReceivedRV", "missionID", "missionName",
                    "levelObjective", "levelObjectiveStarOne", "levelObjectiveStarTwo", "levelObjectiveStarThree",
                    "levelStars"}));
    catalogue->MissionStartedEvent(false, "EAT", 10, 20, 30, "4", "4", 2);
    EXPECT_EQ(Keys(Last().parameters),
              with({"characterChosen", "isTutorial", "missionID", "missionName", "levelObjective",
                    "levelObjectiveStarOne", "levelObjectiveStarTwo", "levelObjectiveStarThree", "levelStars"}));
    catalogue->LevelLoadedEvent("load level data");
    EXPECT_EQ(Keys(Last().parameters), with({"partLoaded"}, false));
    EXPECT_EQ(Value("partLoaded"), AnalyticsValue(std::string("load level data")));
}

TEST_F(CatalogueTest, MissionStartedTakesTheOutfitOfTheRunningLevelAndItsArguments) {
    GameBase level;
    level.MakeCurrent();
    level.chosenOutfit = "DuskoPirate";
    catalogue->MissionStartedEvent(true, "EAT_MEALS", 10, 20, 30, "7", "seven", 2);
    EXPECT_EQ(Value("characterChosen"), AnalyticsValue(std::string("DuskoPirate")));
    EXPECT_EQ(Value("isTutorial"), AnalyticsValue(true));
    EXPECT_EQ(Value("levelObjective"), AnalyticsValue(std::string("EAT_MEALS")));
    EXPECT_EQ(Value("levelObjectiveStarThree"), AnalyticsValue(std::int64_t{30}));
    EXPECT_EQ(Value("missionID"), AnalyticsValue(std::string("7")));
    EXPECT_EQ(Value("missionName"), AnalyticsValue(std::string("seven")));
    EXPECT_EQ(Value("levelStars"), AnalyticsValue(std::int64_t{2}));
}

// The meta-game events with plain values: each its name, its own keys with
// their values, and the common keys ("event" without "appVersion").
TEST_F(CatalogueTest, EachMetaGameEventSendsItsNameAndExactlyItsKeys) {
    using Own = AnalyticsParameters;
    auto text = [](const char* v) { return AnalyticsValue(std::string(v)); };
    auto number = [](std::int64_t v) { return AnalyticsValue(v); };
    struct Case {
        std::function<void()> send;
        const char* name;
        Own own;
        bool appVersion = true;
    };
    auto& c = *catalogue;
    const Case cases[] = {
        {[&] { c.RVWatchedEvent("REVIVE MODAL"); }, "rvWatched", {{"rvOrigin", text("REVIVE MODAL")}}},
        {[&] { c.ShopEnteredEvent("STORE", "STORE", "SHOP", "MAP"); }, "shopEntered",
         {{"shopID", text("STORE")}, {"shopName", text("STORE")}, {"shopType", text("SHOP")},
          {"storeEnteredSource", text("MAP")}}},
        {[&] { c.SkillUpgradedEvent(1, 2, "Pizza", "Pizza2"); }, "skillUpgraded",
         {{"currentSkillLevel", number(1)}, {"newSkillLevel", number(2)}, {"skillID", text("Pizza")},
          {"skillName", text("Pizza2")}}},
        {[&] { c.TutorialStepStartEvent("MAP_EVENTS"); }, "tutorialStepStarted", {{"tutorialStep", text("MAP_EVENTS")}}},
        {[&] { c.TutorialStepCompleteEvent("TUTORIAL_SHOP_2"); }, "tutorialStepCompleted",
         {{"tutorialStep", text("TUTORIAL_SHOP_2")}}},
        {[&] { c.UIInteractionEvent("NEXT_LEVEL", "4"); }, "uiInteraction",
         {{"UIAction", text("CLICK")}, {"UILocation", text("4")}, {"UIName", text("NEXT_LEVEL")},
          {"UIType", text("BUTTON")}}},
        {[&] { c.UIInteractionEvent("Pizza"); }, "uiInteraction",
         {{"UIAction", text("CLICK")}, {"UILocation", text("ZRShop-Store")}, {"UIName", text("Pizza")},
          {"UIType", text("BUTTON")}}},
        {[&] { c.RateGameImpressionEvent(); }, "rateGameImpression", {}},
        {[&] { c.RateGameEvent("CANCELDONTASK"); }, "rateGame", {{"rateStatus", text("CANCELDONTASK")}}},
        {[&] { c.CharacterGenderSelectStartEvent(); }, "characterSelectStart", {}},
        {[&] { c.CharacterGenderSelectCompleteEvent("VOSSA"); }, "characterSelectComplete",
         {{"characterChosen", text("VOSSA")}}},
        {[&] { c.IntroVideoStartEvent(); }, "introStart", {}},
        {[&] { c.IntroVideoCompleteEvent(); }, "introComplete", {{"skipIntro", AnalyticsValue(false)}}},
        {[&] { c.TapToPlayStartEvent(); }, "tapToPlayStarted", {}},
        {[&] { c.TapToPlayCompleteEvent(); }, "tapToPlayCompleted", {}},
        {[&] { c.ClassEnteredEvent("Door2"); }, "classEntered", {{"classID", text("Door2")}}},
        {[&] { c.ClassUnlockedEvent("Door2"); }, "classUnlocked", {{"classID", text("Door2")}}},
        {[&] { c.ClassLockedEvent("Door3"); }, "classLocked", {{"classID", text("Door3")}}},
        {[&] { c.YearbookEnteredEvent("Teachers"); }, "yearbook", {{"yearbookName", text("Teachers")}}},
        {[&] { c.OptionsEnteredEvent("Enter", "Pause"); }, "options",
         {{"action", text("Enter")}, {"option", text("Pause")}}},
        {[&] { c.ParentalGateStartEvent(); }, "parentalGateStart", {}},
        {[&] { c.ParentalGateCompleteEvent(9); }, "parentalGateComplete", {{"age", number(9)}}},
        {[&] { c.LeaderboardEvent(); }, "leaderboard", {{"leaderboardName", text("Friends")}}},
        {[&] { c.TimedGameEvent(); }, "event", {}, false},
    };
    Give("SOFT", 7);
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        // A level event first, so a key it leaves behind would show.
        c.BoosterScreenEvent(3, 1, 2, "2", "2", "EAT", 5, 6, 7, 1);
        one.send();
        EXPECT_EQ(Last().name, one.name);
        EXPECT_EQ(Last().targets, AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA);
        AnalyticsParameters expected = one.own;
        expected["gldVersion"] = text("0.0.1");
        if (one.appVersion) expected["appVersion"] = text("2.3.4");
        expected["coinBalance"] = number(7);
        for (const char* key : {"boosterBalance", "userLevel", "userScore", "userXP"}) expected[key] = number(0);
        EXPECT_EQ(Last().parameters, expected);
    }
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "rvWatched DDNA params : locationsWhereVideoWatched = REVIVE MODAL"));
    EXPECT_TRUE(log.Contains("rateGame DDNA : rateStatus = CANCELDONTASK"));
    EXPECT_TRUE(log.Contains("Timed Game Event "));
}

}  // namespace
}  // namespace Zintar::testing
