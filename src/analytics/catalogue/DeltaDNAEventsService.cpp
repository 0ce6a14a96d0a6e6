/*
 * Builds the game's analytics events as key and value maps and hands them to the analytics service
 * under fixed event names. The event methods share one member map, eventParams_: a method clears
 * it, adds the common fields (mostly through PutCommon), adds its own, then calls Send. Events
 * whose own fields are all text go through Texts, which does these steps in one call; those with
 * numbers, flags or nested products spell them out. Level events read the running level from
 * GameBase::game() and fall back to empty or zero values when there is none. Because the map is
 * shared, one event has to be finished before the next is begun.
 */
#include "analytics/catalogue/DeltaDNAEventsService.h"

#include <variant>

#include "contracts/gameplay/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

using namespace Zintar;

// The pointers filled here are used without a null test by Init and the event methods, so
// injection has to come before Init and before the first event.
void DeltaDNAEventsService::Inject(ioc::Injector& in) {
    in.Into(analyticsService);
    in.Into(currencystate);
    in.Into(progressState);
    in.Into(mapStateModel);
    in.Into(inventoryStateModel);
    in.Into(generalParametersConfigModel);
}

// Runs after Inject, since it calls analyticsService at once. The map is emptied here too, though
// the event methods don't rely on it: they clear it themselves before filling it.
void DeltaDNAEventsService::Init() {
    engine::Debug::LogWarning("INIT DDNA");
    analyticsService->Targets(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA);
    eventParams_.clear();
}

// Adds the fields that events have in common, with `which` choosing how many. None stops after
// gldVersion; WithoutAppVersion and WithoutBalances each drop just their own part and still send
// the user fields; All sends everything. It doesn't clear the map, so the caller must do that
// first, or fields of the previous event would go out with this one.
void DeltaDNAEventsService::PutCommon(Common which) {
    eventParams_["gldVersion"] = generalParametersConfigModel->GetString("GLD_Version", "0.0.1");
    // Has to stay above the other tests: None differs from both WithoutAppVersion and
    // WithoutBalances, so without this return it would pass those two checks and be treated like
    // All.
    if (which == Common::None) return;
    if (which != Common::WithoutAppVersion) eventParams_["appVersion"] = engine::Application::version();
    if (which != Common::WithoutBalances) {
        Int("coinBalance", currencystate->GetCurrencyAmount("SOFT"));
        // The quantity is asked for only when the item is held; a player without it reports a
        // balance of 0, so the key is present either way.
        Int("boosterBalance",
            inventoryStateModel->HasItem("SummonDusko") ? inventoryStateModel->GetQuantity("SummonDusko") : 0);
    }
    // The user fields follow outside the two checks above, so every choice but None carries them.
    // The level and the score are read from the models at the time of the event, not taken from
    // the caller.
    Int("userLevel", mapStateModel->IndexOfLastLevelFinish());
    Int("userScore", progressState->GetProgressValue("LEVEL_SCORE"));
    Int("userXP", 0);
}

// Adds the block that describes a mission. The three texts come in the order id, name, objective,
// while several event methods take the objective first; all are strings, so a swapped pair would
// compile and send wrong fields. The callers pass the level's initial star count as levelStars;
// stars won in an attempt go under a separate key, levelStarsWon.
void DeltaDNAEventsService::PutMission(const std::string& missionID, const std::string& missionName,
                                       const std::string& levelObjectivePrimary, std::int32_t one, std::int32_t two,
                                       std::int32_t three, std::int32_t levelStars) {
    eventParams_["missionID"] = missionID;
    eventParams_["missionName"] = missionName;
    eventParams_["levelObjective"] = levelObjectivePrimary;
    Int("levelObjectiveStarOne", one);
    Int("levelObjectiveStarTwo", two);
    Int("levelObjectiveStarThree", three);
    Int("levelStars", levelStars);
}

// The one way out to the analytics service. The map is left filled afterwards, which
// UIInteractionEvent uses to log what it has just sent; the next event's clear removes it.
void DeltaDNAEventsService::Send(const std::string& eventName, bool timed) {
    analyticsService->LogEvent(eventName, eventParams_, timed);
}

// Unlike the events for a mission's end, this one doesn't call PutLevelCounters, so it adds the
// chosen outfit itself.
void DeltaDNAEventsService::MissionStartedEvent(bool isTutorial, const std::string& levelObjectivePrimary,
                                                std::int32_t levelObjectiveStarOne, std::int32_t levelObjectiveStarTwo,
                                                std::int32_t levelObjectiveStarThree, const std::string& missionID,
                                                const std::string& missionName,
                                                std::int32_t initialLevelNumberOfStars) {
    eventParams_.clear();
    PutCommon(Common::All);
    const GameBase* level = GameBase::game();
    // Without a running level the key is still sent, with an empty text.
    eventParams_["characterChosen"] = level ? level->chosenOutfit : std::string();
    eventParams_["isTutorial"] = isTutorial;
    PutMission(missionID, missionName, levelObjectivePrimary, levelObjectiveStarOne, levelObjectiveStarTwo,
               levelObjectiveStarThree, initialLevelNumberOfStars);
    Send("missionStarted");
}

// The boosters are reported as a sum and as two parts, for coins and for RV. All three numbers
// come from the caller and aren't checked against each other. boosterReceived is also a key in
// PutLevelCounters, where it is filled from the level's count of bought boosters.
void DeltaDNAEventsService::BoosterScreenEvent(std::int32_t sumOfAcquiredBoosters,
                                               std::int32_t numberOfBoostersForCoins,
                                               std::int32_t numberOfBoostersForRV, const std::string& missionID,
                                               const std::string& missionName,
                                               const std::string& levelObjectivePrimary,
                                               std::int32_t levelObjectiveStarOne, std::int32_t levelObjectiveStarTwo,
                                               std::int32_t levelObjectiveStarThree,
                                               std::int32_t initialLevelNumberOfStars) {
    eventParams_.clear();
    PutCommon(Common::All);
    Int("boosterReceived", sumOfAcquiredBoosters);
    Int("boosterReceivedCoin", numberOfBoostersForCoins);
    Int("boosterReceivedRV", numberOfBoostersForRV);
    PutMission(missionID, missionName, levelObjectivePrimary, levelObjectiveStarOne, levelObjectiveStarTwo,
               levelObjectiveStarThree, initialLevelNumberOfStars);
    Send("boosterScreen");
}

// The same event name serves whichever element was loaded; partLoaded tells them apart.
// coinBalance and boosterBalance are left out, while appVersion and the user fields are still
// sent.
void DeltaDNAEventsService::LevelLoadedEvent(const std::string& loadedElement) {
    eventParams_.clear();
    PutCommon(Common::WithoutBalances);
    eventParams_["partLoaded"] = loadedElement;
    Send("levelLoaded");
}

// The whole clear, fill and send cycle for events whose own fields are all text. The own fields
// are written after the common ones, so an own key equal to a common key would win, and of two
// equal own keys the last would. An empty list sends the common fields alone. Calls that name no
// `which` take the default from the declaration.
void DeltaDNAEventsService::Texts(const std::string& eventName,
                                  std::initializer_list<std::pair<const char*, std::string>> own, Common which) {
    eventParams_.clear();
    PutCommon(which);
    for (const auto& [key, value] : own) eventParams_[key] = value;
    Send(eventName);
}

void DeltaDNAEventsService::RVWatchedEvent(const std::string& locationsWhereVideoWatched) {
    engine::Debug::LogWarning("rvWatched DDNA params : locationsWhereVideoWatched = " + locationsWhereVideoWatched);
    Texts("rvWatched", {{"rvOrigin", locationsWhereVideoWatched}});
}

void DeltaDNAEventsService::ShopEnteredEvent(const std::string& shopID, const std::string& shopName,
                                             const std::string& shopType, const std::string& storeEnteredSource) {
    Texts("shopEntered", {{"shopID", shopID},
                          {"shopName", shopName},
                          {"shopType", shopType},
                          {"storeEnteredSource", storeEnteredSource}});
}

// Written out step by step because the two levels stay numbers, while Texts takes only strings.
// The same holds for the other events here with a numeric or boolean field.
void DeltaDNAEventsService::SkillUpgradedEvent(std::int32_t currentSkillLevel, std::int32_t newSkillLevel,
                                               const std::string& skillID, const std::string& skillName) {
    eventParams_.clear();
    PutCommon(Common::All);
    Int("currentSkillLevel", currentSkillLevel);
    Int("newSkillLevel", newSkillLevel);
    eventParams_["skillID"] = skillID;
    eventParams_["skillName"] = skillName;
    Send("skillUpgraded");
}

void DeltaDNAEventsService::TutorialStepStartEvent(const std::string& startStep) {
    engine::Debug::LogWarning("tutorialStepStarted DDNA params : startStep = " + startStep);
    Texts("tutorialStepStarted", {{"tutorialStep", startStep}});
}

void DeltaDNAEventsService::TutorialStepCompleteEvent(const std::string& completeStep) {
    engine::Debug::LogWarning("tutorialStepCompleted DDNA params : completeStep = " + completeStep);
    Texts("tutorialStepCompleted", {{"tutorialStep", completeStep}});
}

void DeltaDNAEventsService::UIInteractionEvent(const std::string& itemName, const std::string& shopName) {
    // Only the location and the name vary; the action and the type are fixed, so the event
    // describes button clicks alone.
    Texts("uiInteraction", {{"UIAction", "CLICK"}, {"UILocation", shopName}, {"UIName", itemName}, {"UIType", "BUTTON"}});
    // Logged after sending, since the line is read back from eventParams_, which Texts has just
    // filled. Moved above that call, it would find the previous event's fields, and at() would
    // throw if one of the keys was missing.
    engine::Debug::Log([&] {
        std::string line = "uiInteraction DDNA: ";
        // These keys must match the ones given to Texts above, and their values must stay strings:
        // at() throws on a key that is absent, and std::get throws if the value holds another
        // type.
        for (const char* key : {"UIAction", "UILocation", "UIName", "UIType"})
            line += std::string(key) + ": " + std::get<std::string>(eventParams_.at(key)) + " ";
        return line;
    });
}

void DeltaDNAEventsService::RateGameImpressionEvent() {
    engine::Debug::Log("rateGameImpression DDNA ");
    Texts("rateGameImpression", {});
}

void DeltaDNAEventsService::RateGameEvent(const std::string& rateStatus) {
    engine::Debug::Log("rateGame DDNA : rateStatus = " + rateStatus);
    Texts("rateGame", {{"rateStatus", rateStatus}});
}

void DeltaDNAEventsService::CharacterGenderSelectStartEvent() { Texts("characterSelectStart", {}); }

void DeltaDNAEventsService::CharacterGenderSelectCompleteEvent(const std::string& whichCharacter) {
    Texts("characterSelectComplete", {{"characterChosen", whichCharacter}});
}

void DeltaDNAEventsService::IntroVideoStartEvent() { Texts("introStart", {}); }

// The flag goes in as a boolean rather than as text, so the event is put together by hand. A video
// that was skipped and one that was watched to the end send the same event and differ only in
// skipIntro.
void DeltaDNAEventsService::IntroVideoCompleteEvent(bool skip) {
    eventParams_.clear();
    PutCommon(Common::All);
    eventParams_["skipIntro"] = skip;
    Send("introComplete");
}

void DeltaDNAEventsService::TapToPlayStartEvent() { Texts("tapToPlayStarted", {}); }

void DeltaDNAEventsService::TapToPlayCompleteEvent() { Texts("tapToPlayCompleted", {}); }

void DeltaDNAEventsService::ClassEnteredEvent(const std::string& className) {
    Texts("classEntered", {{"classID", className}});
}

void DeltaDNAEventsService::ClassUnlockedEvent(const std::string& className) {
    Texts("classUnlocked", {{"classID", className}});
}

void DeltaDNAEventsService::ClassLockedEvent(const std::string& className) {
    Texts("classLocked", {{"classID", className}});
}

void DeltaDNAEventsService::YearbookEnteredEvent(const std::string& tabName) {
    Texts("yearbook", {{"yearbookName", tabName}});
}

void DeltaDNAEventsService::OptionsEnteredEvent(const std::string& action, const std::string& option) {
    Texts("options", {{"action", action}, {"option", option}});
}

void DeltaDNAEventsService::ParentalGateStartEvent() { Texts("parentalGateStart", {}); }

// The age is sent as a number, exactly as the caller gives it, with no range check here.
void DeltaDNAEventsService::ParentalGateCompleteEvent(std::int32_t age) {
    eventParams_.clear();
    PutCommon(Common::All);
    Int("age", age);
    Send("parentalGateComplete");
}

void DeltaDNAEventsService::LeaderboardEvent(const std::string& leaderboardName) {
    Texts("leaderboard", {{"leaderboardName", leaderboardName}});
}

void DeltaDNAEventsService::TimedGameEvent() {
    engine::Debug::Log("Timed Game Event ");
    Texts("event", {}, Common::WithoutAppVersion);
}

// --- The level's end and first win ---

namespace {

// For fields that carry a flag as text, such as rvRevive and facebookStatus. Others, such as
// isTutorial, are stored as real booleans, so the two forms aren't interchangeable for whoever
// reads the events.
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// "SOFT" is the coin, every other currency the cash.
std::string CurrencyName(const std::string& name) { return name == "SOFT" ? "COIN" : "CASH"; }

// Splits the platforms in two for the purchase events: everything that isn't Android takes the
// other branch there.
bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

}  // namespace

// Names the slots of the counts given to PowerupEvent. The keys come in groups of three, Level,
// Spawn and Used, so power-up p (from 0) starts at slot 3 * p: pizza is the third, p = 2, and its
// slots are 6, 7 and 8. Reordering the names changes what the callers' numbers mean. Dropping one
// without shrinking the array would still compile and leave a null pointer in the last slot.
const std::array<const char*, 15>& DeltaDNAEventsService::PowerupKeys() {
    static const std::array<const char*, 15> keys = {
        "invisibilityLevel", "invisibilitySpawn", "invisibilityUsed", "timefreezeLevel", "timefreezeSpawn",
        "timefreezeUsed",    "pizzaLevel",        "pizzaSpawn",       "pizzaUsed",       "plushkLevel",
        "plushkSpawn",       "plushkUsed",        "pibboLevel",       "pibboSpawn",      "pibboUsed"};
    return keys;
}

// Adds what the running level has counted, for the events that end a mission. The counters are
// fetched once, so the fields added here come from the same snapshot. Without a level they take
// the values of a default LevelAnalyticsCounters and the outfit is empty, but the event still goes
// out.
void DeltaDNAEventsService::PutLevelCounters(bool withRvRevive) {
    const GameBase* level = GameBase::game();
    const LevelAnalyticsCounters counters = level ? level->AnalyticsCounters() : LevelAnalyticsCounters{};
    eventParams_["characterChosen"] = level ? level->chosenOutfit : std::string();
    Int("boosterReceived", counters.numberBoughtBoosters);
    Int("boostersUsed", counters.numberUsedBoosters);
    Int("revive", counters.numberOfRevivesUsed);
    Int("objectiveScore", counters.mealsEaten);
    eventParams_["interventionOne"] = counters.interventionOne;
    eventParams_["interventionTwo"] = counters.interventionTwo;
    eventParams_["interventionThree"] = counters.interventionThree;
    if (withRvRevive) eventParams_["rvRevive"] = TrueFalse(counters.RVWatchedForRevive);
    // Angered patrons, in the levels whose mode is about them.
    if (counters.angerManagementMode) Int("objectiveScoreSecondary", counters.numberAngryPatrons);
}

// Takes the coins and the reason from the caller and the rest of the run's figures from the
// level's counters, so it has to be sent while GameBase::game() still gives the level that failed.
// No timeLeft is sent with it.
void DeltaDNAEventsService::MissionFailedEvent(std::int32_t coinsCollectedInThisRun, bool isTutorial,
                                               const std::string& levelObjectivePrimary, const std::string& missionID,
                                               const std::string& missionName, std::int32_t levelObjectiveStarOne,
                                               std::int32_t levelObjectiveStarTwo,
                                               std::int32_t levelObjectiveStarThree,
                                               const std::string& terminationReason,
                                               std::int32_t initialLevelNumberOfStars) {
    eventParams_.clear();
    PutCommon(Common::All);
    eventParams_["isTutorial"] = isTutorial;
    PutMission(missionID, missionName, levelObjectivePrimary, levelObjectiveStarOne, levelObjectiveStarTwo,
               levelObjectiveStarThree, initialLevelNumberOfStars);
    PutLevelCounters(true);
    Int("coinsCollected", coinsCollectedInThisRun);
    eventParams_["terminationReason"] = terminationReason;
    Send("missionFailed");
}

// levelStars and levelStarsWon are separate here: a level entered with 1 star and finished with 3
// sends levelStars 1 and levelStarsWon 3. The time left comes from the caller, while
// MissionAbandonedEvent reads it from the level.
void DeltaDNAEventsService::MissionCompletedEvent(std::int32_t coinsCollectedInThisRun, bool isTutorial,
                                                  const std::string& levelObjectivePrimary,
                                                  const std::string& missionID, const std::string& missionName,
                                                  std::int32_t levelObjectiveStarOne,
                                                  std::int32_t levelObjectiveStarTwo,
                                                  std::int32_t levelObjectiveStarThree, std::int32_t levelStarsWon,
                                                  std::int32_t initialLevelNumberOfStars,
                                                  std::int32_t remainingTimeUntilEndLevel) {
    eventParams_.clear();
    PutCommon(Common::All);
    eventParams_["isTutorial"] = isTutorial;
    PutMission(missionID, missionName, levelObjectivePrimary, levelObjectiveStarOne, levelObjectiveStarTwo,
               levelObjectiveStarThree, initialLevelNumberOfStars);
    PutLevelCounters(true);
    Int("coinsCollected", coinsCollectedInThisRun);
    Int("levelStarsWon", levelStarsWon);
    Int("timeLeft", remainingTimeUntilEndLevel);
    Send("missionCompleted");
}

void DeltaDNAEventsService::MissionAbandonedEvent(bool isTutorial, const std::string& levelObjectivePrimary,
                                                  const std::string& missionID, const std::string& missionName,
                                                  std::int32_t levelObjectiveStarOne,
                                                  std::int32_t levelObjectiveStarTwo,
                                                  std::int32_t levelObjectiveStarThree,
                                                  const std::string& terminationReason,
                                                  std::int32_t initialLevelNumberOfStars) {
    eventParams_.clear();
    PutCommon(Common::All);
    eventParams_["isTutorial"] = isTutorial;
    PutMission(missionID, missionName, levelObjectivePrimary, levelObjectiveStarOne, levelObjectiveStarTwo,
               levelObjectiveStarThree, initialLevelNumberOfStars);
    // An abandoned mission leaves out rvRevive, and it sends no coinsCollected either.
    PutLevelCounters(false);
    eventParams_["terminationReason"] = terminationReason;
    const GameBase* level = GameBase::game();
    // Read from the level through a second call to AnalyticsCounters(), as PutLevelCounters keeps
    // its snapshot to itself. Without a level the time left is 0.
    Int("timeLeft", level ? level->AnalyticsCounters().remainingTimeUntilEndLevel : 0);
    Send("missionAbandoned");
}

void DeltaDNAEventsService::PowerupEvent(const std::string& levelObjectivePrimary, std::int32_t levelObjectiveStarOne,
                                         std::int32_t levelObjectiveStarTwo, std::int32_t levelObjectiveStarThree,
                                         const std::string& missionID, const std::string& missionName,
                                         std::int32_t initialLevelNumberOfStars, const std::string& levelStatus,
                                         const std::array<std::int32_t, 15>& counts) {
    eventParams_.clear();
    PutCommon(Common::All);
    PutMission(missionID, missionName, levelObjectivePrimary, levelObjectiveStarOne, levelObjectiveStarTwo,
               levelObjectiveStarThree, initialLevelNumberOfStars);
    eventParams_["levelStatus"] = levelStatus;
    // Both arrays are fixed at 15 entries by their types, so the index fits both. Slot 4 of the
    // counts, for example, goes out as timefreezeSpawn. Counts of 0 are sent as well.
    for (std::size_t i = 0; i < counts.size(); ++i) Int(PowerupKeys()[i], counts[i]);
    Send("powerup");
}

// Fills the objective fields itself rather than through PutMission, because this event has no
// missionID, missionName or levelStars; the finished level is named by levelUpName instead. Of the
// level's counters it sends just the used boosters, 0 when no level is running.
void DeltaDNAEventsService::LevelUpEvent(std::int32_t coinsCollectedInThisRun, bool isTutorial,
                                         const std::string& nameOfLevelYouFinish,
                                         const std::string& levelObjectivePrimary, std::int32_t levelObjectiveStarOne,
                                         std::int32_t levelObjectiveStarTwo, std::int32_t levelObjectiveStarThree,
                                         std::int32_t numberStarsWonInThisAttempt) {
    eventParams_.clear();
    PutCommon(Common::All);
    const GameBase* level = GameBase::game();
    Int("boostersUsed", level ? level->AnalyticsCounters().numberUsedBoosters : 0);
    Int("coinsCollected", coinsCollectedInThisRun);
    eventParams_["isTutorial"] = isTutorial;
    eventParams_["levelObjective"] = levelObjectivePrimary;
    Int("levelObjectiveStarOne", levelObjectiveStarOne);
    Int("levelObjectiveStarTwo", levelObjectiveStarTwo);
    Int("levelObjectiveStarThree", levelObjectiveStarThree);
    Int("levelStarsWon", numberStarsWonInThisAttempt);
    eventParams_["levelUpName"] = nameOfLevelYouFinish;
    Send("levelUp");
}

// --- Economy ---

AnalyticsParameters DeltaDNAEventsService::ItemEntry(std::int32_t amount, const std::string& name,
                                                     const std::string& type) {
    // One element of an "items" list. The fields sit one level down under "item", so a list of two
    // items is two maps that each hold a single "item" key.
    return {{"item", AnalyticsParameters{{"itemAmount", amount}, {"itemName", name}, {"itemType", type}}}};
}

// The counterpart of ItemEntry for a "virtualCurrencies" list. It stores the name as given;
// callers that want the reported COIN or CASH pass it through CurrencyName first.
AnalyticsParameters DeltaDNAEventsService::CurrencyEntry(std::int32_t amount, const std::string& name,
                                                         const std::string& type) {
    return {{"virtualCurrency", AnalyticsParameters{{"virtualCurrencyAmount", amount},
                                                    {"virtualCurrencyName", name},
                                                    {"virtualCurrencyType", type}}}};
}

void DeltaDNAEventsService::TransactionEvent(const std::string& idItem, std::int32_t reciveItemAmount,
                                             const std::string& reciveItemName, const std::string& reciveItemType,
                                             std::int32_t spentCurrencyAmount, const std::string& spentCurrencyName,
                                             const std::string& spentCurrencyType, const std::string& whatAreWeBuying,
                                             const std::string& transactionType) {
    // The log shows the currency's name as the caller gave it, while the event carries the mapped
    // one: 200 of "SOFT" is logged as "200 SOFT" and sent as 200 "COIN".
    engine::Debug::LogWarning("transaction DDNA params : idItem = " + idItem + ", spent " +
                              std::to_string(spentCurrencyAmount) + " " + spentCurrencyName);
    eventParams_.clear();
    PutCommon(Common::All);
    eventParams_["productID"] = idItem;
    // One item received and one currency spent, each still wrapped in a list, so the event has the
    // same shape as a reward with several entries.
    eventParams_["productsReceived"] =
        AnalyticsParameters{{"items", AnalyticsList{ItemEntry(reciveItemAmount, reciveItemName, reciveItemType)}}};
    eventParams_["productsSpent"] = AnalyticsParameters{
        {"virtualCurrencies",
         AnalyticsList{CurrencyEntry(spentCurrencyAmount, CurrencyName(spentCurrencyName), spentCurrencyType)}}};
    eventParams_["transactionName"] = whatAreWeBuying;
    eventParams_["transactionType"] = transactionType;
    Send("transaction");
}

// Either list may be null. A null list leaves its key out of rewardProducts, while an empty one
// sends the key with an empty list. With both null the reward still goes out, with its name and an
// empty map of products.
void DeltaDNAEventsService::RewardCollectedEvent(const std::string& rewardName,
                                                 const std::vector<TransactionItemData>* items,
                                                 const std::vector<VirtualCurrencyData>* virtualCurrencies,
                                                 bool rewardIsDoubled) {
    eventParams_.clear();
    PutCommon(Common::All);
    AnalyticsParameters products;
    if (items != nullptr) {
        AnalyticsList list;
        for (const TransactionItemData& item : *items) list.push_back(ItemEntry(item.itemAmount, item.itemName, item.itemType));
        products["items"] = std::move(list);
    }
    if (virtualCurrencies != nullptr) {
        AnalyticsList list;
        // The currency names go in as the caller gives them, without CurrencyName, so a "SOFT"
        // here stays "SOFT" in the event.
        for (const VirtualCurrencyData& currency : *virtualCurrencies)
            list.push_back(CurrencyEntry(currency.virtualCurrencyAmount, currency.virtualCurrencyName,
                                         currency.virtualCurrencyType));
        products["virtualCurrencies"] = std::move(list);
    }
    eventParams_["reward"] = AnalyticsParameters{{"rewardName", rewardName}, {"rewardProducts", std::move(products)}};
    eventParams_["rvDoubleReward"] = rewardIsDoubled;
    // Placed after the last field and before Send, so the log lists the full event, common fields
    // included.
    engine::Debug::Log([&] {
        std::string line = "RewardCollectedEvent:";
        for (const auto& [key, value] : eventParams_) line += "\n" + key + " : " + ToText(value);
        return line;
    });
    Send("rewardCollected");
}

// --- Offered, not called ---

void DeltaDNAEventsService::GameStartedEvent() {
    eventParams_.clear();
    for (const char* key : {"androidRegistrationID", "dataVersion", "pushNotificationToken", "serverVersion", "userLocale"})
        eventParams_[key] = "testValue";
    eventParams_["userScore"] = "testValue";
    eventParams_["appVersion"] = engine::Application::version();
    Int("coinBalance", currencystate->GetCurrencyAmount("SOFT"));
    Int("boosterBalance", inventoryStateModel->HasItem("SummonDusko") ? inventoryStateModel->GetQuantity("SummonDusko") : 0);
    Int("userLevel", 2);
    Int("platform", 1985);
    Int("userXP", 0);
    Send("gameStarted", true);
}

void DeltaDNAEventsService::NewPlayeEvent() {
    eventParams_.clear();
    PutCommon(Common::All);
    for (const char* key : {"acquisitionChannel", "campaign", "campaignInstance", "email", "gender", "ipAddress",
                            "referrer", "uniqueTracking", "userCountry"})
        eventParams_[key] = "testValue";
    Int("birthYear", 2000);
    Int("userLevel", 1);
    Int("userScore", 1);
    Send("newPlayer");
}

void DeltaDNAEventsService::ClientDeviceEvent() {
    eventParams_.clear();
    PutCommon(Common::All);
    for (const char* key : {"browserName", "deviceName", "deviceType", "hardwareVersion", "manufacturer",
                            "operatingSystem", "operatingSystemVersion", "timezoneOffset", "userLanguage"})
        eventParams_[key] = "testValue";
    Int("browserVersion", 2000);
    Int("userLevel", 1);
    Int("userScore", 1);
    Send("clientDevice");
}

void DeltaDNAEventsService::GameEndedEvent() {
    engine::Debug::LogWarning("END DDNA");
    eventParams_.clear();
    PutCommon(Common::All);
    Send("gameEnded");
}

// The part shared by the three purchases with real money: what was bought, its price and the
// transaction's name and type. It neither clears nor sends; the caller does both and adds
// productsReceived. Unlike virtual currencies, the price is a single map under "realCurrency", not
// a list.
void DeltaDNAEventsService::PutRealMoneyTail(const std::string& idItem, std::int32_t realMoneyAmount,
                                             const std::string& realMoneyIsoSymbol, const std::string& whatAreWeBuying,
                                             const std::string& transactionType) {
    eventParams_["productID"] = idItem;
    eventParams_["productsSpent"] = AnalyticsParameters{
        {"realCurrency", AnalyticsParameters{{"realCurrencyAmount", realMoneyAmount},
                                             {"realCurrencyType", realMoneyIsoSymbol}}}};
    eventParams_["transactionName"] = whatAreWeBuying;
    eventParams_["transactionType"] = transactionType;
}

// A purchase with real money that yields an item. It goes out under the same event name,
// "transaction", as the purchases with game currency; productsSpent tells them apart by holding
// realCurrency instead of virtualCurrencies.
void DeltaDNAEventsService::RealMoneyItemTransactionEvenet(
    const std::string& idItem, std::int32_t reciveItemAmount, const std::string& reciveItemName,
    const std::string& reciveItemType, std::int32_t realMoneyAmount, const std::string& realMoneyIsoSymbol,
    const std::string& whatAreWeBuying, const std::string& transactionType, const std::string& transactionReceipt,
    const std::string& transacionId) {
    eventParams_.clear();
    PutCommon(Common::All);
    PutRealMoneyTail(idItem, realMoneyAmount, realMoneyIsoSymbol, whatAreWeBuying, transactionType);
    eventParams_["productsReceived"] =
        AnalyticsParameters{{"items", AnalyticsList{ItemEntry(reciveItemAmount, reciveItemName, reciveItemType)}}};
    eventParams_["transactionReceipt"] = transactionReceipt;
    eventParams_["transactionServer"] = OnAndroid() ? "GOOGLE" : "APPLE";
    // The last argument's key depends on the platform: on Android it is sent as the receipt's
    // signature, elsewhere as the transaction's id. The caller therefore has to pass the value
    // that fits the platform, and only one of the two keys is present.
    eventParams_[OnAndroid() ? "transactionReceiptSignature" : "transactionID"] = transacionId;
    Send("transaction");
}

void DeltaDNAEventsService::RealMoneyTransactionEvent(
    const std::string& idItem, std::int32_t reciveCurrencyAmount, const std::string& reciveCurrencyName,
    const std::string& reciveCurrencyType, std::int32_t realMoneyAmount, const std::string& realMoneyIsoSymbol,
    const std::string& whatAreWeBuying, const std::string& transactionType, const std::string& transactionReceipt,
    const std::string& transacionId) {
    eventParams_.clear();
    PutCommon(Common::All);
    PutRealMoneyTail(idItem, realMoneyAmount, realMoneyIsoSymbol, whatAreWeBuying, transactionType);
    eventParams_["productsReceived"] = AnalyticsParameters{
        {"virtualCurrencies",
         AnalyticsList{CurrencyEntry(reciveCurrencyAmount, CurrencyName(reciveCurrencyName), reciveCurrencyType)}}};
    eventParams_["transactionReceipt"] = transactionReceipt;
    eventParams_["transactionServer"] = OnAndroid() ? "GOOGLE" : "APPLE";
    eventParams_[OnAndroid() ? "transactionReceiptSignature" : "transactionID"] = transacionId;
    Send("transaction");
}

// A pack that yields two currencies. No receipt, server or transaction id is sent with it, unlike
// the two purchases above.
void DeltaDNAEventsService::RealMoneyCurrencyPackTransactionEvent(
    const std::string& idItem, std::int32_t reciveCurrency0Amount, const std::string& reciveCurrency0Name,
    const std::string& reciveCurrency0Type, std::int32_t reciveCurrency1Amount, const std::string& reciveCurrency1Name,
    const std::string& reciveCurrency1Type, std::int32_t realMoneyAmount, const std::string& realMoneyIsoSymbol,
    const std::string& whatAreWeBuying, const std::string& transactionType) {
    eventParams_.clear();
    PutCommon(Common::All);
    PutRealMoneyTail(idItem, realMoneyAmount, realMoneyIsoSymbol, whatAreWeBuying, transactionType);
    eventParams_["productsReceived"] = AnalyticsParameters{
        {"items", AnalyticsList{ItemEntry(reciveCurrency0Amount, CurrencyName(reciveCurrency0Name), reciveCurrency0Type)}},
        {"virtualCurrencies",
         AnalyticsList{CurrencyEntry(reciveCurrency1Amount, CurrencyName(reciveCurrency1Name), reciveCurrency1Type)}}};
    Send("transaction");
}

void DeltaDNAEventsService::ItemActionedEvent(const std::string& whichAction, const std::string& itemId,
                                              const std::string& itemName, const std::string& itemType) {
    engine::Debug::LogWarning("itemActioned DDNA params : whichAction = " + whichAction + ", itemId = " + itemId +
                              ", itemName = " + itemName + ", itemType = " + itemType);
    Texts("itemActioned", {{"action", whichAction}, {"itemID", itemId}, {"itemName", itemName}, {"itemType", itemType}});
}

void DeltaDNAEventsService::AppsFlyerAttributionEvent() {
    eventParams_.clear();
    // Of the common fields, only gldVersion goes with this event.
    PutCommon(Common::None);
    for (const char* key : {"acquisitionChannel", "afAttrAdgroupID", "afAttrAdgroupName", "afAttrAdID",
                            "afAttrAdsetID", "afAttrAdsetName", "afAttrAgency", "afAttrCampaign", "afAttrCampaignID",
                            "afAttrClickID", "afAttrClickTime", "afAttrInstallTime", "afAttrIsFacebook",
                            "afAttrMediaSource", "afAttrMessage", "afAttrSiteID", "afAttrStatus", "afAttrSub1",
                            "afAttrSub2", "afAttrSub3", "afAttrSub4", "afAttrSub5"})
        eventParams_[key] = "testValue";
    Send("appsFlyerAttribution");
}

void DeltaDNAEventsService::GateReachedButLockedEvent(std::int32_t gateID) {
    engine::Debug::LogWarning("gateLocked DDNA params : gateID = " + std::to_string(gateID));
    eventParams_.clear();
    PutCommon(Common::All);
    // The gate's id is sent as a number; just the log line above turns it into text.
    Int("gateID", gateID);
    Send("gateLocked");
}

void DeltaDNAEventsService::GateUnlocekdEvent(std::int32_t gateID) {
    engine::Debug::LogWarning("gateUnlocked DDNA params : gateID = " + std::to_string(gateID));
    eventParams_.clear();
    PutCommon(Common::All);
    Int("gateID", gateID);
    Send("gateUnlocked");
}

// The state is sent as the text "True" or "False", which lets the event go through Texts.
void DeltaDNAEventsService::FacebookLoginEvent(bool facebookStatusconnected) {
    engine::Debug::LogWarning("facebook DDNA params : facebookStatusconnected = " + TrueFalse(facebookStatusconnected));
    Texts("facebook", {{"facebookStatus", TrueFalse(facebookStatusconnected)}});
}

// Has no fields of its own; it sends the common ones without appVersion.
void DeltaDNAEventsService::AchievementEvent() { Texts("achievements", {}, Common::WithoutAppVersion); }

// Uses the same characterChosen key as the level events, but filled from the argument rather than
// from the running level, so it doesn't need one.
void DeltaDNAEventsService::InitialCharacterSelectEvent(const std::string& whichCharacter) {
    Texts("initialCharacterSelect", {{"characterChosen", whichCharacter}}, Common::WithoutAppVersion);
}
