#pragma once
// The catalogue of the game's analytics events for DeltaDNA: one operation
// per event, each of which clears the one reused parameter dictionary, puts
// in the event's common keys (a snapshot of the player, read anew for every
// event) and its own keys, and sends it through the analytics service's
// three-argument LogEvent, not timed. At its creation it sets that service's
// targets to DeltaDNA (4).
//
// Common keys: "gldVersion" (general parameter "GLD_Version", "0.0.1" when
// absent), "appVersion", "coinBalance" (SOFT; 0 without the entry),
// "boosterBalance" ("SummonDusko" in the inventory; 0 without the row),
// "userLevel" (levels of the map "Default" with stars), "userScore" (progress
// "LEVEL_SCORE"; 0 without it), "userXP" (always 0).
//
// Level values ("characterChosen", the boosters, revives, score,
// interventions, "rvRevive", "timeLeft") come from the running level
// controller; outside a level they read empty or 0.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/economy/TransactionItemData.h"
#include "contracts/economy/VirtualCurrencyData.h"
#include "contracts/analytics/IClassEvents.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "platform/ioc/InjectionBinder.h"

class DeltaDNAEventsService : public Zintar::IClassEvents {
public:
    std::shared_ptr<Zintar::IAnalyticsService> analyticsService;
    std::shared_ptr<Zintar::CurrencyStateModel> currencystate;
    std::shared_ptr<Zintar::ProgressStateModel> progressState;
    std::shared_ptr<Zintar::MapStateModel> mapStateModel;
    std::shared_ptr<Zintar::InventoryStateModel> inventoryStateModel;
    std::shared_ptr<Zintar::GeneralParameterConfigModel> generalParametersConfigModel;

    void Inject(ioc::Injector& in);
    // "INIT DDNA"; the service's targets become DeltaDNA.
    void PostConstruct() { Init(); }
    void Init();

    void MissionStartedEvent(bool isTutorial, const std::string& levelObjectivePrimary,
                             std::int32_t levelObjectiveStarOne, std::int32_t levelObjectiveStarTwo,
                             std::int32_t levelObjectiveStarThree, const std::string& missionID,
                             const std::string& missionName, std::int32_t initialLevelNumberOfStars);
    void BoosterScreenEvent(std::int32_t sumOfAcquiredBoosters, std::int32_t numberOfBoostersForCoins,
                            std::int32_t numberOfBoostersForRV, const std::string& missionID,
                            const std::string& missionName, const std::string& levelObjectivePrimary,
                            std::int32_t levelObjectiveStarOne, std::int32_t levelObjectiveStarTwo,
                            std::int32_t levelObjectiveStarThree, std::int32_t initialLevelNumberOfStars);
    void LevelLoadedEvent(const std::string& loadedElement);

    // The level's end and first-win events; the level's own counters are read
    // from the running level controller (GameBase::AnalyticsCounters).
    void MissionFailedEvent(std::int32_t coinsCollectedInThisRun, bool isTutorial,
                            const std::string& levelObjectivePrimary, const std::string& missionID,
                            const std::string& missionName, std::int32_t levelObjectiveStarOne,
                            std::int32_t levelObjectiveStarTwo, std::int32_t levelObjectiveStarThree,
                            const std::string& terminationReason, std::int32_t initialLevelNumberOfStars);
    void MissionCompletedEvent(std::int32_t coinsCollectedInThisRun, bool isTutorial,
                               const std::string& levelObjectivePrimary, const std::string& missionID,
                               const std::string& missionName, std::int32_t levelObjectiveStarOne,
                               std::int32_t levelObjectiveStarTwo, std::int32_t levelObjectiveStarThree,
                               std::int32_t levelStarsWon, std::int32_t initialLevelNumberOfStars,
                               std::int32_t remainingTimeUntilEndLevel);
    void MissionAbandonedEvent(bool isTutorial, const std::string& levelObjectivePrimary, const std::string& missionID,
                               const std::string& missionName, std::int32_t levelObjectiveStarOne,
                               std::int32_t levelObjectiveStarTwo, std::int32_t levelObjectiveStarThree,
                               const std::string& terminationReason, std::int32_t initialLevelNumberOfStars);
    // The fifteen counts in the order of PowerupKeys().
    void PowerupEvent(const std::string& levelObjectivePrimary, std::int32_t levelObjectiveStarOne,
                      std::int32_t levelObjectiveStarTwo, std::int32_t levelObjectiveStarThree,
                      const std::string& missionID, const std::string& missionName,
                      std::int32_t initialLevelNumberOfStars, const std::string& levelStatus,
                      const std::array<std::int32_t, 15>& counts);
    void LevelUpEvent(std::int32_t coinsCollectedInThisRun, bool isTutorial, const std::string& nameOfLevelYouFinish,
                      const std::string& levelObjectivePrimary, std::int32_t levelObjectiveStarOne,
                      std::int32_t levelObjectiveStarTwo, std::int32_t levelObjectiveStarThree,
                      std::int32_t numberStarsWonInThisAttempt);
    // "invisibilityLevel", "invisibilitySpawn", "invisibilityUsed", ... "pibboUsed".
    static const std::array<const char*, 15>& PowerupKeys();

    // The economy events with nested values. Currency names of the
    // transactions are sent as "COIN" for "SOFT" and "CASH" for any other; the
    // reward event sends the names it is given. A reward without items or
    // currencies (null) sends "rewardProducts" without that key.
    void TransactionEvent(const std::string& idItem, std::int32_t reciveItemAmount, const std::string& reciveItemName,
                          const std::string& reciveItemType, std::int32_t spentCurrencyAmount,
                          const std::string& spentCurrencyName, const std::string& spentCurrencyType,
                          const std::string& whatAreWeBuying, const std::string& transactionType);
    void RewardCollectedEvent(const std::string& rewardName, const std::vector<Zintar::TransactionItemData>* items,
                              const std::vector<Zintar::VirtualCurrencyData>* virtualCurrencies,
                              bool rewardIsDoubled = false);

    // Offered, not called by the game: they send their placeholder values.
    void GameStartedEvent();
    void NewPlayeEvent();
    void ClientDeviceEvent();
    void GameEndedEvent();
    void RealMoneyItemTransactionEvenet(const std::string& idItem, std::int32_t reciveItemAmount,
                                        const std::string& reciveItemName, const std::string& reciveItemType,
                                        std::int32_t realMoneyAmount, const std::string& realMoneyIsoSymbol,
                                        const std::string& whatAreWeBuying, const std::string& transactionType,
                                        const std::string& transactionReceipt, const std::string& transacionId);
    void RealMoneyTransactionEvent(const std::string& idItem, std::int32_t reciveCurrencyAmount,
                                   const std::string& reciveCurrencyName, const std::string& reciveCurrencyType,
                                   std::int32_t realMoneyAmount, const std::string& realMoneyIsoSymbol,
                                   const std::string& whatAreWeBuying, const std::string& transactionType,
                                   const std::string& transactionReceipt, const std::string& transacionId);
    void RealMoneyCurrencyPackTransactionEvent(const std::string& idItem, std::int32_t reciveCurrency0Amount,
                                               const std::string& reciveCurrency0Name,
                                               const std::string& reciveCurrency0Type,
                                               std::int32_t reciveCurrency1Amount,
                                               const std::string& reciveCurrency1Name,
                                               const std::string& reciveCurrency1Type, std::int32_t realMoneyAmount,
                                               const std::string& realMoneyIsoSymbol,
                                               const std::string& whatAreWeBuying, const std::string& transactionType);
    void ItemActionedEvent(const std::string& whichAction, const std::string& itemId, const std::string& itemName,
                           const std::string& itemType);
    void AppsFlyerAttributionEvent();
    void GateReachedButLockedEvent(std::int32_t gateID);
    void GateUnlocekdEvent(std::int32_t gateID);
    void FacebookLoginEvent(bool facebookStatusconnected);
    void AchievementEvent();
    void InitialCharacterSelectEvent(const std::string& whichCharacter);


    // The meta-game events with plain values; all carry the seven common keys
    // but "event", which has no "appVersion".
    void RVWatchedEvent(const std::string& locationsWhereVideoWatched);
    void ShopEnteredEvent(const std::string& shopID, const std::string& shopName, const std::string& shopType,
                          const std::string& storeEnteredSource);
    void SkillUpgradedEvent(std::int32_t currentSkillLevel, std::int32_t newSkillLevel, const std::string& skillID,
                            const std::string& skillName);
    void TutorialStepStartEvent(const std::string& startStep);
    void TutorialStepCompleteEvent(const std::string& completeStep);
    void UIInteractionEvent(const std::string& itemName, const std::string& shopName = "ZRShop-Store");
    void RateGameImpressionEvent();
    void RateGameEvent(const std::string& rateStatus);
    void CharacterGenderSelectStartEvent();
    void CharacterGenderSelectCompleteEvent(const std::string& whichCharacter);
    void IntroVideoStartEvent();
    void IntroVideoCompleteEvent(bool skip = false);
    void TapToPlayStartEvent();
    void TapToPlayCompleteEvent();
    void ClassEnteredEvent(const std::string& className) override;
    void ClassUnlockedEvent(const std::string& className);
    void ClassLockedEvent(const std::string& className);
    void YearbookEnteredEvent(const std::string& tabName);
    void OptionsEnteredEvent(const std::string& action, const std::string& option);
    void ParentalGateStartEvent();
    void ParentalGateCompleteEvent(std::int32_t age);
    void LeaderboardEvent(const std::string& leaderboardName = "Friends");
    void TimedGameEvent();

    // The dictionary as the last event left it.
    const Zintar::AnalyticsParameters& EventParams() const { return eventParams_; }

private:
    enum class Common { All, WithoutBalances, WithoutAppVersion, None };
    void PutCommon(Common which);
    void PutMission(const std::string& missionID, const std::string& missionName,
                    const std::string& levelObjectivePrimary, std::int32_t one, std::int32_t two, std::int32_t three,
                    std::int32_t levelStars);
    void Int(const std::string& key, std::int32_t value) { eventParams_[key] = std::int64_t{value}; }
    void Send(const std::string& eventName, bool timed = false);
    // The level's own keys of the end events, read from the running level.
    void PutLevelCounters(bool withRvRevive);
    void PutRealMoneyTail(const std::string& idItem, std::int32_t realMoneyAmount,
                          const std::string& realMoneyIsoSymbol, const std::string& whatAreWeBuying,
                          const std::string& transactionType);
    static Zintar::AnalyticsParameters ItemEntry(std::int32_t amount, const std::string& name, const std::string& type);
    static Zintar::AnalyticsParameters CurrencyEntry(std::int32_t amount, const std::string& name,
                                                     const std::string& type);
    // Clears the dictionary, puts in the common keys and these texts, and sends.
    void Texts(const std::string& eventName, std::initializer_list<std::pair<const char*, std::string>> own,
               Common which = Common::All);

    Zintar::AnalyticsParameters eventParams_;
};
