#include "analytics/catalogue/DeltaDNAEventsService.h"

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
    eventParams_["appVersion"] = engine::Application::version();
    if (which == Common::All) {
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
    const Game* level = Game::game();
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
