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

// Reduces an event to the names of its parameters. Comparing the whole set makes a missing key and
// an extra key fail alike, whatever their values are.
std::set<std::string> Keys(const AnalyticsParameters& parameters) {
    std::set<std::string> keys;
    for (const auto& [key, value] : parameters) keys.insert(key);
    return keys;
}

// Runs the catalogue on the store world. A test calls the catalogue and then reads what reached
// the analytics sink from analytics->events.
class CatalogueTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        // Fixes the version before any event is sent, so the tests can expect "2.3.4" as
        // appVersion.
        engine::Application::SetVersion("2.3.4");
        // The quantity in this row is not what the player owns: a new player's boosterBalance is
        // still 0, and after IncreaseQuantity by 2 it is 2, not 3.
        Rows("item_config", nlohmann::json::array({{{"id", "SummonDusko"}, {"quantity", 1}}}));
        Start();
        Shared<MapConfigModel, MapStateModel>();
        Shared<DeltaDNAEventsService>();
        // The catalogue is fetched in SetUp, so whatever its creation logs is already captured
        // when a test body begins.
        catalogue = Get<DeltaDNAEventsService>();
    }
    // Needs at least one sent event, since back() on an empty list is undefined. The reference is
    // to the newest entry, so call it again after each send instead of keeping it.
    const PurchaseAnalytics::Event& Last() const { return analytics->events.back(); }
    // at() throws on an absent key, so a parameter that was not sent fails the test instead of
    // passing as a default value.
    AnalyticsValue Value(const std::string& key) const { return Last().parameters.at(key); }

    std::shared_ptr<DeltaDNAEventsService> catalogue;
};

TEST_F(CatalogueTest, CreatingTheCatalogueSendsLaterEventsToDeltaDna) {
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "INIT DDNA"));
    catalogue->LevelLoadedEvent("create hero");
    // One event after one call shows that creating the catalogue sent none by itself. The
    // assertion also stops the test before Last() could read an empty list.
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

// The first event goes out while the player still has nothing. The state is changed only
// afterwards, so a snapshot kept from the first send would show zeros in the second event and
// fail.
TEST_F(CatalogueTest, TheSnapshotIsReadAnewForEveryEvent) {
    catalogue->LevelLoadedEvent("create background");
    Give("SOFT", 30);
    ASSERT_TRUE(inventory->IncreaseQuantity("SummonDusko", 2));
    ASSERT_TRUE(progress->IncreaseProgress(GameElementData::CreateState("LEVEL_SCORE", 450)));
    auto levels = Get<LevelStateModel>();
    // This is a copy of the level. The added stars stay local until SetLevel writes the copy back,
    // so leaving that call out would keep userLevel at 0.
    auto first = levels->GetLevel("1");
    first.progress.push_back(GameElementData::CreateState("LEVEL_STARS", 2));
    ASSERT_TRUE(levels->SetLevel(first));
    catalogue->BoosterScreenEvent(3, 1, 2, "2", "2", "EAT", 5, 6, 7, 1);
    EXPECT_EQ(Last().name, "boosterScreen");
    EXPECT_EQ(Value("coinBalance"), AnalyticsValue(std::int64_t{30}));
    EXPECT_EQ(Value("boosterBalance"), AnalyticsValue(std::int64_t{2}));
    EXPECT_EQ(Value("userScore"), AnalyticsValue(std::int64_t{450}));
    // The level holds two stars but userLevel is 1, so the stars are not added up into it.
    EXPECT_EQ(Value("userLevel"), AnalyticsValue(std::int64_t{1}));
}

// Each event's exact keys: the reused dictionary keeps nothing of the event before.
TEST_F(CatalogueTest, EachLevelEventCarriesExactlyItsKeys) {
    const std::set<std::string> common{"gldVersion", "appVersion", "coinBalance", "boosterBalance",
                                       "userLevel",  "userScore",  "userXP"};
    // Builds an expected key set from an event's own keys. The set is taken by value, so the
    // insertions touch only the copy that is returned. Passing false for balances leaves out
    // coinBalance and boosterBalance, for an event sent without them, so five of the seven common
    // keys are added.
    auto with = [&](std::set<std::string> own, bool balances = true) {
        for (const auto& key : common)
            if (balances || (key != "coinBalance" && key != "boosterBalance")) own.insert(key);
        return own;
    };
    // The order matters: the events go from ten keys of their own to nine and then to one. A key
    // kept from an earlier call would appear as an extra in a later, smaller set.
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
    // The two balances were in both events before and must be gone here, so common keys are
    // cleared between events just as an event's own keys are.
    EXPECT_EQ(Keys(Last().parameters), with({"partLoaded"}, false));
    EXPECT_EQ(Value("partLoaded"), AnalyticsValue(std::string("load level data")));
}

TEST_F(CatalogueTest, MissionStartedTakesTheOutfitOfTheRunningLevelAndItsArguments) {
    GameBase level;
    // The outfit is not an argument of the event; it is taken from the level made current here. It
    // is assigned after MakeCurrent and still arrives, so it is read when the event is sent.
    level.MakeCurrent();
    level.chosenOutfit = "DuskoPirate";
    // The mission's ID and name differ here ("7" and "seven"), and so do the three star goals, so
    // a mix-up between neighbouring arguments shows. Most other calls in these tests pass the same
    // text for ID and name.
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
    // These two helpers give each expected value its exact type: a plain 1 in the table becomes a
    // std::int64_t and a literal becomes a std::string.
    auto text = [](const char* v) { return AnalyticsValue(std::string(v)); };
    auto number = [](std::int64_t v) { return AnalyticsValue(v); };
    // One row of the table: the call to make, the event name it must send and the keys beyond the
    // common ones. appVersion defaults to true, so only a row for an event without that key has to
    // say so.
    struct Case {
        std::function<void()> send;
        const char* name;
        Own own;
        bool appVersion = true;
    };
    auto& c = *catalogue;
    // The lambdas only store the calls; nothing is sent until the loop runs them, so the SOFT
    // given after the table is already in each snapshot. The two uiInteraction rows cover the
    // optional second argument: with "4" the UILocation is "4", and without it the location is
    // "ZRShop-Store".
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
    // A balance of 7 makes coinBalance differ from the other four snapshot numbers, which stay 0.
    // A coin value written under a wrong key, or left out, would therefore show.
    Give("SOFT", 7);
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        // A level event first, so a key it leaves behind would show.
        c.BoosterScreenEvent(3, 1, 2, "2", "2", "EAT", 5, 6, 7, 1);
        one.send();
        EXPECT_EQ(Last().name, one.name);
        EXPECT_EQ(Last().targets, AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA);
        // Values are compared as well as keys, against a copy because the rows are const. An event
        // with no keys of its own, such as rateGameImpression, must carry exactly the seven common
        // entries; "event" must carry six, as its row turns appVersion off.
        AnalyticsParameters expected = one.own;
        expected["gldVersion"] = text("0.0.1");
        if (one.appVersion) expected["appVersion"] = text("2.3.4");
        expected["coinBalance"] = number(7);
        for (const char* key : {"boosterBalance", "userLevel", "userScore", "userXP"}) expected[key] = number(0);
        EXPECT_EQ(Last().parameters, expected);
    }
    // The capture still holds the lines of earlier events, so one check after the loop is enough.
    // Only the rvWatched line is tied to the Warning channel; the other two are looked up by text
    // alone.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "rvWatched DDNA params : locationsWhereVideoWatched = REVIVE MODAL"));
    EXPECT_TRUE(log.Contains("rateGame DDNA : rateStatus = CANCELDONTASK"));
    EXPECT_TRUE(log.Contains("Timed Game Event "));
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// A running level with the counters an end event reads.
class CountingLevel final : public GameBase {
public:
    // Public and returned afresh on each AnalyticsCounters call, so a test can change a counter
    // between two events and the next event sees the new value.
    LevelAnalyticsCounters counters;
    LevelAnalyticsCounters AnalyticsCounters() const override { return counters; }
};

// The seven keys of the player snapshot, built on the first call and shared by reference
// afterwards. An event that leaves some of them out cannot be checked with WithCommon.
const std::set<std::string>& Common() {
    static const std::set<std::string> keys{"gldVersion", "appVersion", "coinBalance", "boosterBalance",
                                            "userLevel",  "userScore",  "userXP"};
    return keys;
}

// Takes the set by value and returns the enlarged copy. A key that is in both sets is stored once,
// so listing a common key among an event's own keys changes nothing.
std::set<std::string> WithCommon(std::set<std::string> own) {
    own.insert(Common().begin(), Common().end());
    return own;
}

class LevelEndCatalogueTest : public CatalogueTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it builds the world and the catalogue that the end
        // events are sent through.
        CatalogueTest::SetUp();
        level.chosenOutfit = "DuskoPirate";
        level.counters.numberBoughtBoosters = 2;
        level.counters.numberUsedBoosters = 1;
        level.counters.numberOfRevivesUsed = 1;
        level.counters.mealsEaten = 44;
        level.counters.remainingTimeUntilEndLevel = 17;
        level.counters.RVWatchedForRevive = true;
        // Only the first intervention is given a text; interventionTwo keeps its default and is
        // sent as "NONE".
        level.counters.interventionOne = "HELP_WATCHER_BEAM_TIMER";
        level.MakeCurrent();
    }
    // A member and not a local of SetUp, because the events read the current level long after
    // SetUp has returned.
    CountingLevel level;
};

TEST_F(LevelEndCatalogueTest, EachEndEventCarriesExactlyItsKeysAndTheLevelsCounters) {
    // The sixteen keys that the failed, completed and abandoned events share. With the seven
    // common keys and its own three, a failed mission carries 26 keys in all.
    const std::set<std::string> mission{"characterChosen", "isTutorial", "missionID", "missionName", "levelObjective",
                                        "levelObjectiveStarOne", "levelObjectiveStarTwo", "levelObjectiveStarThree",
                                        "levelStars", "boosterReceived", "boostersUsed", "revive", "objectiveScore",
                                        "interventionOne", "interventionTwo", "interventionThree"};
    auto plus = [&](std::set<std::string> own) {
        own.insert(mission.begin(), mission.end());
        return WithCommon(own);
    };
    catalogue->MissionFailedEvent(12, false, "EAT", "5", "5", 10, 20, 30, "FAIL_CAUGHT", 1);
    EXPECT_EQ(Last().name, "missionFailed");
    EXPECT_EQ(Keys(Last().parameters), plus({"coinsCollected", "rvRevive", "terminationReason"}));
    EXPECT_EQ(Value("terminationReason"), AnalyticsValue(std::string("FAIL_CAUGHT")));
    EXPECT_EQ(Value("rvRevive"), AnalyticsValue(std::string("True"))) << "a text, while isTutorial is a boolean";
    EXPECT_EQ(Value("isTutorial"), AnalyticsValue(false));
    // With the objective "EAT" the score is the level's mealsEaten counter, 44; no argument of the
    // call has that value. In the same way boosterReceived is numberBoughtBoosters, 2.
    EXPECT_EQ(Value("objectiveScore"), AnalyticsValue(std::int64_t{44}));
    EXPECT_EQ(Value("boosterReceived"), AnalyticsValue(std::int64_t{2}));
    EXPECT_EQ(Value("characterChosen"), AnalyticsValue(std::string("DuskoPirate")));
    EXPECT_EQ(Value("interventionOne"), AnalyticsValue(std::string("HELP_WATCHER_BEAM_TIMER")));
    EXPECT_EQ(Value("interventionTwo"), AnalyticsValue(std::string("NONE")));

    catalogue->MissionCompletedEvent(40, true, "EAT", "5", "5", 10, 20, 30, 3, 1, 9);
    // terminationReason from the failed event must be gone again, while levelStarsWon and timeLeft
    // come in.
    EXPECT_EQ(Keys(Last().parameters), plus({"coinsCollected", "rvRevive", "levelStarsWon", "timeLeft"}));
    EXPECT_EQ(Value("timeLeft"), AnalyticsValue(std::int64_t{9})) << "the argument, not the level's clock";
    EXPECT_EQ(Value("levelStarsWon"), AnalyticsValue(std::int64_t{3}));

    // This event takes no time argument, so timeLeft can come only from the level. It also drops
    // coinsCollected and rvRevive, which both events before it carried.
    catalogue->MissionAbandonedEvent(false, "EAT", "5", "5", 10, 20, 30, "QUIT", 1);
    EXPECT_EQ(Keys(Last().parameters), plus({"terminationReason", "timeLeft"}));
    EXPECT_EQ(Value("timeLeft"), AnalyticsValue(std::int64_t{17})) << "the level's clock";

    // The counters change after MakeCurrent and take effect with the next event. In anger
    // management mode the event gains objectiveScoreSecondary, taken from numberAngryPatrons (4);
    // the exact key sets checked above, with the mode off, do not contain it.
    level.counters.angerManagementMode = true;
    level.counters.numberAngryPatrons = 4;
    catalogue->MissionAbandonedEvent(false, "ANGER", "5", "5", 10, 20, 30, "QUIT", 1);
    EXPECT_EQ(Value("objectiveScoreSecondary"), AnalyticsValue(std::int64_t{4}));
}

TEST_F(LevelEndCatalogueTest, PowerupAndLevelUpCarryTheirCountsAndNames) {
    std::array<std::int32_t, 15> counts{};
    // Each position gets its own number, index 0 holding 1 and index 14 holding 15, so a count
    // that lands under the wrong key can be told apart.
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = static_cast<std::int32_t>(i + 1);
    catalogue->PowerupEvent("EAT", 10, 20, 30, "5", "5", 1, "COMPLETED", counts);
    std::set<std::string> own{"missionID", "missionName", "levelObjective", "levelObjectiveStarOne",
                              "levelObjectiveStarTwo", "levelObjectiveStarThree", "levelStars", "levelStatus"};
    // The key names come from the service's own list, so this comparison follows a change to that
    // list. The two names spelled out below pin its order: invisibilityLevel takes the first count
    // and pibboUsed the last.
    for (const char* key : DeltaDNAEventsService::PowerupKeys()) own.insert(key);
    EXPECT_EQ(Keys(Last().parameters), WithCommon(own));
    EXPECT_EQ(Value("invisibilityLevel"), AnalyticsValue(std::int64_t{1}));
    EXPECT_EQ(Value("pibboUsed"), AnalyticsValue(std::int64_t{15}));
    EXPECT_EQ(Value("levelStatus"), AnalyticsValue(std::string("COMPLETED")));

    catalogue->LevelUpEvent(40, false, "5", "EAT", 10, 20, 30, 2);
    EXPECT_EQ(Last().name, "levelUp");
    EXPECT_EQ(Keys(Last().parameters),
              WithCommon({"boostersUsed", "coinsCollected", "isTutorial", "levelObjective", "levelObjectiveStarOne",
                          "levelObjectiveStarTwo", "levelObjectiveStarThree", "levelStarsWon", "levelUpName"}));
    // None of the arguments is 1; the value is the level's numberUsedBoosters. levelUpName, by
    // contrast, is the mission text that was passed in.
    EXPECT_EQ(Value("boostersUsed"), AnalyticsValue(std::int64_t{1}));
    EXPECT_EQ(Value("levelUpName"), AnalyticsValue(std::string("5")));
}

TEST_F(CatalogueTest, TransactionsNestTheirProductsAndNameTheCurrencies) {
    struct Case {
        int amount;
        const char* currency;
        const char* sent;
    };
    // The game's own currency names are replaced on the way out: SOFT is sent as COIN and HARD as
    // CASH.
    for (const Case& c : {Case{30, "SOFT", "COIN"}, Case{5, "HARD", "CASH"}, Case{0, "", "CASH"}}) {
        catalogue->TransactionEvent("Pizza2", 1, "Pizza2", "Powerup", c.amount, c.currency, "GRIND", "Pizza2", "PURCHASE");
        EXPECT_EQ(Last().name, "transaction");
        // The nested products are compared as JSON, where the order of keys inside an object does
        // not matter but the order of array entries does.
        const nlohmann::json sent = ToJson(Last().parameters);
        // The amount is spliced in without quotes, so it must be sent as a number. For the first
        // row the text reads "virtualCurrencyAmount":30,"virtualCurrencyName":"COIN".
        EXPECT_EQ(sent["productsSpent"], nlohmann::json::parse(
            std::string(R"({"virtualCurrencies":[{"virtualCurrency":{"virtualCurrencyAmount":)") +
            std::to_string(c.amount) + R"(,"virtualCurrencyName":")" + c.sent + R"(","virtualCurrencyType":"GRIND"}}]})"))
            << c.currency;
        EXPECT_EQ(sent["productsReceived"], nlohmann::json::parse(
            R"({"items":[{"item":{"itemAmount":1,"itemName":"Pizza2","itemType":"Powerup"}}]})"));
        EXPECT_EQ(sent["productID"], "Pizza2");
        EXPECT_EQ(sent["transactionName"], "Pizza2");
        EXPECT_EQ(sent["transactionType"], "PURCHASE");
        EXPECT_EQ(Keys(Last().parameters), WithCommon({"productID", "productsReceived", "productsSpent",
                                                       "transactionName", "transactionType"}));
    }
}

TEST_F(CatalogueTest, ARewardSendsItsProductsAsGivenAndOmitsWhatIsNotGiven) {
    const std::vector<TransactionItemData> items{{1, "Daily3", "Daily3"}};
    // Rewards keep the currency name as given: SOFT is expected as "SOFT" below, whereas a
    // transaction would send it as COIN.
    const std::vector<VirtualCurrencyData> doubled{{200, "SOFT", "GRIND"}};
    catalogue->RewardCollectedEvent("DAILY REWARD", &items, &doubled, true);
    EXPECT_EQ(Last().name, "rewardCollected");
    EXPECT_EQ(Keys(Last().parameters), WithCommon({"reward", "rvDoubleReward"}));
    EXPECT_EQ(Value("rvDoubleReward"), AnalyticsValue(true));
    EXPECT_EQ(ToJson(Last().parameters)["reward"], nlohmann::json::parse(R"({"rewardName":"DAILY REWARD",
        "rewardProducts":{"items":[{"item":{"itemAmount":1,"itemName":"Daily3","itemType":"Daily3"}}],
        "virtualCurrencies":[{"virtualCurrency":{"virtualCurrencyAmount":200,"virtualCurrencyName":"SOFT","virtualCurrencyType":"GRIND"}}]}})"));

    const std::vector<VirtualCurrencyData> none;
    // A null list and an empty one differ: the null items leave no "items" key at all, while the
    // empty currency list is sent as an empty array. The last argument is left out, and
    // rvDoubleReward is still sent, as false.
    catalogue->RewardCollectedEvent("MAP UI VIDEO REWARD", nullptr, &none);
    EXPECT_EQ(ToJson(Last().parameters)["reward"]["rewardProducts"], nlohmann::json::parse(R"({"virtualCurrencies":[]})"));
    EXPECT_EQ(Value("rvDoubleReward"), AnalyticsValue(false));
    EXPECT_TRUE(log.Contains("RewardCollectedEvent:\nappVersion : 2.3.4\nboosterBalance : 0"));
}

TEST_F(CatalogueTest, TheOfferedEventsSendTheirPlaceholdersAndOnlyGameStartedIsTimed) {
    catalogue->GameStartedEvent();
    EXPECT_TRUE(Last().timed);
    // This event does not use the usual snapshot: it has dataVersion where the others have
    // gldVersion, and its userScore is a text instead of a number.
    EXPECT_EQ(Keys(Last().parameters),
              (std::set<std::string>{"androidRegistrationID", "dataVersion", "pushNotificationToken", "serverVersion",
                                     "userLocale", "userScore", "appVersion", "coinBalance", "boosterBalance",
                                     "userLevel", "platform", "userXP"}));
    EXPECT_EQ(Value("userScore"), AnalyticsValue(std::string("testValue")));
    EXPECT_EQ(Value("platform"), AnalyticsValue(std::int64_t{1985}));

    catalogue->NewPlayeEvent();
    // The timed flag belongs to a single event and must not carry over from the game start before
    // it.
    EXPECT_FALSE(Last().timed);
    EXPECT_EQ(Value("userLevel"), AnalyticsValue(std::int64_t{1}));
    EXPECT_EQ(Value("birthYear"), AnalyticsValue(std::int64_t{2000}));
    catalogue->ClientDeviceEvent();
    EXPECT_EQ(Value("browserVersion"), AnalyticsValue(std::int64_t{2000}));
    EXPECT_EQ(Value("userScore"), AnalyticsValue(std::int64_t{1}));

    catalogue->AppsFlyerAttributionEvent();
    const auto attribution = Keys(Last().parameters);
    // Only the number of keys is pinned, not their names, so adding or removing an attribution
    // parameter means changing this count.
    EXPECT_EQ(attribution.size(), 23u);
    EXPECT_TRUE(attribution.count("gldVersion") && !attribution.count("appVersion") && !attribution.count("coinBalance"));
    catalogue->AchievementEvent();
    EXPECT_EQ(Keys(Last().parameters).count("appVersion"), 0u);
    catalogue->InitialCharacterSelectEvent("VOSSA");
    EXPECT_EQ(Keys(Last().parameters).count("appVersion"), 0u);
    EXPECT_EQ(Value("characterChosen"), AnalyticsValue(std::string("VOSSA")));
    catalogue->FacebookLoginEvent(false);
    // The status is sent as the text "False" and not as a boolean, the same form that rvRevive has
    // in the mission events.
    EXPECT_EQ(Value("facebookStatus"), AnalyticsValue(std::string("False")));
    catalogue->GateReachedButLockedEvent(3);
    // The event names differ from the method names, so they are checked as text:
    // GateReachedButLockedEvent sends "gateLocked".
    EXPECT_EQ(Last().name, "gateLocked");
    EXPECT_EQ(Value("gateID"), AnalyticsValue(std::int64_t{3}));
    catalogue->GateUnlocekdEvent(3);
    EXPECT_EQ(Last().name, "gateUnlocked");
    catalogue->ItemActionedEvent("EQUIP", "DuskoPirate", "Pirate", "Outfit");
    EXPECT_EQ(Keys(Last().parameters), WithCommon({"action", "itemID", "itemName", "itemType"}));
    catalogue->GameEndedEvent();
    // The item keys of the event just before must be gone, leaving the plain snapshot.
    EXPECT_EQ(Keys(Last().parameters), Common());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "END DDNA"));
}

TEST_F(CatalogueTest, RealMoneyTransactionsNameTheStoreOfThePlatform) {
    // The platform is set through a static call and outlives this test, so the last line sets
    // EditorLinux for the tests that run afterwards.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    catalogue->RealMoneyItemTransactionEvenet("Pack1", 1, "NoAds", "Item", 199, "USD", "NoAds", "PURCHASE", "receipt", "tx-1");
    nlohmann::json sent = ToJson(Last().parameters);
    EXPECT_EQ(sent["transactionServer"], "GOOGLE");
    // The last argument goes out under a different key on each platform: "tx-1" is the
    // transactionReceiptSignature on Android, while "tx-2" is the transactionID on the iPhone.
    EXPECT_EQ(sent["transactionReceiptSignature"], "tx-1");
    // This has to use contains: reading sent["transactionID"] on a non-const JSON object would
    // insert the missing key as null.
    EXPECT_FALSE(sent.contains("transactionID"));
    EXPECT_EQ(sent["productsSpent"], nlohmann::json::parse(R"({"realCurrency":{"realCurrencyAmount":199,"realCurrencyType":"USD"}})"));

    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    catalogue->RealMoneyTransactionEvent("Coins1", 500, "SOFT", "GRIND", 99, "EUR", "Coins1", "PURCHASE", "r", "tx-2");
    sent = ToJson(Last().parameters);
    EXPECT_EQ(sent["transactionServer"], "APPLE");
    EXPECT_EQ(sent["transactionID"], "tx-2");
    EXPECT_EQ(sent["productsReceived"]["virtualCurrencies"][0]["virtualCurrency"]["virtualCurrencyName"], "COIN");

    catalogue->RealMoneyCurrencyPackTransactionEvent("Pack2", 500, "SOFT", "GRIND", 20, "HARD", "GRIND", 499, "EUR", "Pack2", "PURCHASE");
    sent = ToJson(Last().parameters);
    // The pack is split in two: the 500 SOFT become an item named COIN, and the 20 HARD become a
    // virtual currency named CASH. The call takes no receipt, so transactionReceipt is left out
    // altogether.
    EXPECT_EQ(sent["productsReceived"], nlohmann::json::parse(R"({
        "items":[{"item":{"itemAmount":500,"itemName":"COIN","itemType":"GRIND"}}],
        "virtualCurrencies":[{"virtualCurrency":{"virtualCurrencyAmount":20,"virtualCurrencyName":"CASH","virtualCurrencyType":"GRIND"}}]})"));
    EXPECT_FALSE(sent.contains("transactionReceipt"));
    engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
}

}  // namespace
}  // namespace Zintar::testing
