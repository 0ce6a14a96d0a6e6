#pragma once
// The SDK's analytics service, as the manager hands it out under the class
// name "VexaAnalyticsService". The game's analytics service reaches it
// through the contract's three operations (Zintar::IVexaAnalytics); the rest
// are the SDK's own forms (transactions, tutorial steps, level-ups,
// missions, engagements).
//
// Dictionaries: the object form is the game's parameter dictionary
// (AnalyticsParameters: texts, integers, booleans, nested dictionaries and
// lists of them), the text form maps text to text. A null pointer is a null
// dictionary. Dictionaries belong to the caller and are read during the call.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "contracts/analytics/IAnalyticsService.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

using ObjectDictionary = Zintar::AnalyticsParameters;
using TextDictionary = std::map<std::string, std::string>;

// The same numbers as the game's AnalyticsTargets.
struct AnalyticsTargets {
    static constexpr std::int64_t ANALYTICS_TARGET_FLURRY = 1;
    static constexpr std::int64_t ANALYTICS_TARGET_ZR_ANALYTICS = 2;
    static constexpr std::int64_t ANALYTICS_TARGET_DELTA_DNA = 4;
    static constexpr std::int64_t ANALYTICS_VEXA_INTERNAL_TARGETS = 3;
};

class IVexaAnalytics : public IVexaService, public Zintar::IVexaAnalytics {
public:
    static constexpr const char* ClassName = "VexaAnalyticsService";

    // The game's forms: a dictionary that is always there.
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary& eventParams,
                  bool timed) final {
        LogEvent(targets, eventName, &eventParams, timed);
    }
    void EndLogEvent(const std::string& eventName, const ObjectDictionary& eventParams) final {
        EndLogEvent(eventName, &eventParams);
    }

    virtual void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams,
                          bool timed) = 0;
    virtual void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams,
                          bool timed, bool vexaEvent) = 0;
    virtual void EndLogEvent(const std::string& eventName, const ObjectDictionary* eventParams) = 0;
    virtual void LogTransaction(const std::optional<std::string>& transactionName,
                                const ObjectDictionary* productsReceived, const ObjectDictionary* productsSpent,
                                const ObjectDictionary* otherEventParams) = 0;
    virtual std::optional<ObjectDictionary> generateProductsReceived(const AnalyticsList* items,
                                                                     const ObjectDictionary* realCurrency,
                                                                     const AnalyticsList* virtualCurrencies) = 0;
    virtual std::optional<ObjectDictionary> generateProductsSpent(const AnalyticsList* items,
                                                                  const ObjectDictionary* realCurrency,
                                                                  const AnalyticsList* virtualCurrencies) = 0;
    virtual std::optional<ObjectDictionary> generateItem(std::int32_t itemAmount,
                                                         const std::optional<std::string>& itemName,
                                                         const std::optional<std::string>& itemType) = 0;
    virtual std::optional<ObjectDictionary> generateVirtualCurrency(
        std::int32_t virtualCurrencyAmount, const std::optional<std::string>& virtualCurrencyName,
        const std::optional<std::string>& virtualCurrencyType) = 0;
    virtual std::optional<ObjectDictionary> generateRealCurrency(const std::string& realCurrencyAmount,
                                                                 const std::optional<std::string>& realCurrencyType) = 0;
    virtual void TutorialStep(bool isMandatory, std::int32_t tutorialStepID, const std::string& tutorialName,
                              const std::string& tutorialStepName, const ObjectDictionary* additionalParams) = 0;
    virtual void ReachedMainScreen(const ObjectDictionary* additionalParams) = 0;
    virtual void LevelUp(const std::string& skinName, const std::string& levelUpName, std::int32_t level,
                         const ObjectDictionary* additionalParams) = 0;
    virtual void LogEvent(const std::string& eventName, const TextDictionary* eventParams, bool timed) = 0;
    virtual void EndLogEvent(const std::string& eventName, const TextDictionary* eventParams) = 0;
    virtual void LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) = 0;
    // ReportPurchase(price, currency, productId) is the contract's.
    virtual bool RequestEngagement(const std::string& decisionPoint, const ObjectDictionary* parameters) = 0;
    virtual IVexaAnalytics* GetImplementation() = 0;
    virtual void MissionStarted(std::int32_t id, const std::string& name, const std::string& type,
                                const ObjectDictionary* additionalParams) = 0;
    virtual void MissionComplete(const ObjectDictionary* additionalParams) = 0;
};

}  // namespace Zintar::Plugins::Vexa
