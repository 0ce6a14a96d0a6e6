#include "analytics/catalogue/DeltaDNAEventsService.h"

#include <variant>

#include "contracts/gameplay/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

using namespace Zintar;

void DeltaDNAEventsService::Inject(ioc::Injector& in) {
    in.Into(analyticsService);
    in.Into(currencystate);
    in.Into(progressState);
    in.Into(mapStateModel);
    in.Into(inventoryStateModel);
    in.Into(generalParametersConfigModel);
}

void DeltaDNAEventsService::Init() {
    engine::Debug::LogWarning("INIT DDNA");
    analyticsService->Targets(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA);
    eventParams_.clear();
}

void DeltaDNAEventsService::PutCommon(Common which) {
    eventParams_["gldVersion"] = generalParametersConfigModel->GetString("GLD_Version", "0.0.1");
    if (which != Common::WithoutAppVersion) eventParams_["appVersion"] = engine::Application::version();
    if (which != Common::WithoutBalances) {
        Int("coinBalance", currencystate->GetCurrencyAmount("SOFT"));
        Int("boosterBalance",
            inventoryStateModel->HasItem("SummonDusko") ? inventoryStateModel->GetQuantity("SummonDusko") : 0);
    }
    Int("userLevel", mapStateModel->IndexOfLastLevelFinish());
    Int("userScore", progressState->GetProgressValue("LEVEL_SCORE"));
    Int("userXP", 0);
}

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

void DeltaDNAEventsService::Send(const std::string& eventName) { analyticsService->LogEvent(eventName, eventParams_, false); }

void DeltaDNAEventsService::MissionStartedEvent(bool isTutorial, const std::string& levelObjectivePrimary,
                                                std::int32_t levelObjectiveStarOne, std::int32_t levelObjectiveStarTwo,
                                                std::int32_t levelObjectiveStarThree, const std::string& missionID,
                                                const std::string& missionName,
                                                std::int32_t initialLevelNumberOfStars) {
    eventParams_.clear();
    PutCommon(Common::All);
    const GameBase* level = GameBase::game();
    eventParams_["characterChosen"] = level ? level->chosenOutfit : std::string();
    eventParams_["isTutorial"] = isTutorial;
    PutMission(missionID, missionName, levelObjectivePrimary, levelObjectiveStarOne, levelObjectiveStarTwo,
               levelObjectiveStarThree, initialLevelNumberOfStars);
    Send("missionStarted");
}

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

void DeltaDNAEventsService::LevelLoadedEvent(const std::string& loadedElement) {
    eventParams_.clear();
    PutCommon(Common::WithoutBalances);
    eventParams_["partLoaded"] = loadedElement;
    Send("levelLoaded");
}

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
    Texts("uiInteraction", {{"UIAction", "CLICK"}, {"UILocation", shopName}, {"UIName", itemName}, {"UIType", "BUTTON"}});
    engine::Debug::Log([&] {
        std::string line = "uiInteraction DDNA: ";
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
