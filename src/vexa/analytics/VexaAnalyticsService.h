#pragma once
// The SDK's analytics service: the front VexaAnalyticsService over one
// platform variant chosen at construction (editor, iPhone, Android; any
// other platform throws "Platform not supported for Analytics.").
//
// The front forwards the event calls to its variant, sends the text-form
// LogEvent to targets 3 (the SDK's own), and builds the SDK's standard
// forms itself: transactions (to DeltaDNA, marked as SDK events, with the
// player score the hub's OnGetPlayerScore gives when it is 0 or more), the
// products/item/currency dictionaries, tutorial steps ("tutorialStep") and
// the main screen ("mainScreen").
//
// Real-currency amounts are converted to minor units by the ISO 4217 table
// of the streaming asset "iso_4217.xml", read anew for each conversion; an
// unknown code (or no file) converts to 0 with a warning; an amount text that
// is not a decimal number throws std::invalid_argument.
//
// Variants:
// - EditorVexaAnalytics sends nothing: it writes each event to the engine log
//   ("Vexa Analytic Event: ", "Vexa Analytic End Event: ", "Vexa Analytic Log
//   Complex Event: " + name + " -> " + JSON); the object-form events too, so
//   the desktop variant's events can be read.
// - IphoneVexaAnalytics hands JSON texts to the iPhone library (absent from
//   this build: nothing is sent).
// - AndroidVexaAnalytics calls the Java analytics object (getAnalytics() of
//   the service manager object, fetched at the latest at vexaStartedEvent;
//   a null answer is asked for again). Object dictionaries go as
//   org.json.JSONObject, text dictionaries as java.util.HashMap, null as
//   null. Without the object each call logs and sends nothing
//   (RequestEngagement answers false). Its construction registers a new
//   com.zintar.vexakit.engine.EngineAnalyticsDelegate with the service
//   manager class's static setAnalyticsDelegate.
//
// A caller's additional parameters that repeat a key the operation sets
// itself are an error: logged, nothing sent ("isTutorial" of the mission
// events is always overwritten).
#include <map>
#include <memory>
#include <string>

#include "vexa/analytics/IVexaAnalytics.h"
#include "vexa/core/AndroidServiceObject.h"

namespace Zintar::Plugins::Vexa {

// Every operation does nothing (the generators answer none, engagements false).
class SilentVexaAnalytics : public IVexaAnalytics {
public:
    void vexaStartedEvent() override {}
    using IVexaAnalytics::EndLogEvent;
    using IVexaAnalytics::LogEvent;
    void LogEvent(std::int64_t, const std::string&, const ObjectDictionary*, bool) override {}
    void LogEvent(std::int64_t, const std::string&, const ObjectDictionary*, bool, bool) override {}
    void EndLogEvent(const std::string&, const ObjectDictionary*) override {}
    void LogTransaction(const std::optional<std::string>&, const ObjectDictionary*, const ObjectDictionary*,
                        const ObjectDictionary*) override {}
    std::optional<ObjectDictionary> generateProductsReceived(const AnalyticsList*, const ObjectDictionary*,
                                                             const AnalyticsList*) override {
        return std::nullopt;
    }
    std::optional<ObjectDictionary> generateProductsSpent(const AnalyticsList*, const ObjectDictionary*,
                                                          const AnalyticsList*) override {
        return std::nullopt;
    }
    std::optional<ObjectDictionary> generateItem(std::int32_t, const std::optional<std::string>&,
                                                 const std::optional<std::string>&) override {
        return std::nullopt;
    }
    std::optional<ObjectDictionary> generateVirtualCurrency(std::int32_t, const std::optional<std::string>&,
                                                            const std::optional<std::string>&) override {
        return std::nullopt;
    }
    std::optional<ObjectDictionary> generateRealCurrency(const std::string&, const std::optional<std::string>&) override {
        return std::nullopt;
    }
    void TutorialStep(bool, std::int32_t, const std::string&, const std::string&, const ObjectDictionary*) override {}
    void ReachedMainScreen(const ObjectDictionary*) override {}
    void LevelUp(const std::string&, const std::string&, std::int32_t, const ObjectDictionary*) override {}
    void LogEvent(const std::string&, const TextDictionary*, bool) override {}
    void EndLogEvent(const std::string&, const TextDictionary*) override {}
    void LogComplexEvent(const std::string&, const ObjectDictionary*) override {}
    void ReportPurchase(const std::string&, const std::string&, const std::string&) override {}
    bool RequestEngagement(const std::string&, const ObjectDictionary*) override { return false; }
    IVexaAnalytics* GetImplementation() override { return this; }
    void MissionStarted(std::int32_t, const std::string&, const std::string&, const ObjectDictionary*) override {}
    void MissionComplete(const ObjectDictionary*) override {}
};

class EditorVexaAnalytics final : public SilentVexaAnalytics {
public:
    using SilentVexaAnalytics::EndLogEvent;
    using SilentVexaAnalytics::LogEvent;
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams,
                  bool timed) override;
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams, bool timed,
                  bool vexaEvent) override;
    void LogEvent(const std::string& eventName, const TextDictionary* eventParams, bool timed) override;
    void EndLogEvent(const std::string& eventName, const TextDictionary* eventParams) override;
    void LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) override;
};

class IphoneVexaAnalytics final : public SilentVexaAnalytics {
public:
    using SilentVexaAnalytics::EndLogEvent;
    using SilentVexaAnalytics::LogEvent;
    void vexaStartedEvent() override;
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams,
                  bool timed) override;
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams, bool timed,
                  bool vexaEvent) override;
    void EndLogEvent(const std::string& eventName, const ObjectDictionary* eventParams) override;
    void LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) override;
    void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) override;
    bool RequestEngagement(const std::string& decisionPoint, const ObjectDictionary* parameters) override;
    void LevelUp(const std::string& skinName, const std::string& levelUpName, std::int32_t level,
                 const ObjectDictionary* additionalParams) override;
    void MissionStarted(std::int32_t id, const std::string& name, const std::string& type,
                        const ObjectDictionary* additionalParams) override;
    void MissionComplete(const ObjectDictionary* additionalParams) override;
};

class AndroidVexaAnalytics final : public SilentVexaAnalytics {
public:
    static constexpr const char* DelegateClass = "com.zintar.vexakit.engine.EngineAnalyticsDelegate";

    explicit AndroidVexaAnalytics(IVexaServiceManager* platform);
    using SilentVexaAnalytics::EndLogEvent;
    using SilentVexaAnalytics::LogEvent;
    void vexaStartedEvent() override { object_.Get(); }
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams,
                  bool timed) override;
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams, bool timed,
                  bool vexaEvent) override;
    void EndLogEvent(const std::string& eventName, const ObjectDictionary* eventParams) override;
    void LogEvent(const std::string& eventName, const TextDictionary* eventParams, bool timed) override;
    void EndLogEvent(const std::string& eventName, const TextDictionary* eventParams) override;
    void LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) override;
    void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) override;
    bool RequestEngagement(const std::string& decisionPoint, const ObjectDictionary* parameters) override;
    void LevelUp(const std::string& skinName, const std::string& levelUpName, std::int32_t level,
                 const ObjectDictionary* additionalParams) override;
    void MissionStarted(std::int32_t id, const std::string& name, const std::string& type,
                        const ObjectDictionary* additionalParams) override;
    void MissionComplete(const ObjectDictionary* additionalParams) override;

private:
    // Sends with a JSONObject made for the call and released after it.
    bool CallWithObject(const char* method, std::vector<native::JavaValue> before, const ObjectDictionary* dictionary,
                        std::vector<native::JavaValue> after = {});
    void AddExtras(const ObjectDictionary& extras, const char* missingWarning);

    AndroidServiceObject object_;
};

class VexaAnalyticsService final : public IVexaAnalytics {
public:
    explicit VexaAnalyticsService(IVexaServiceManager& manager);

    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }
    using IVexaAnalytics::EndLogEvent;
    using IVexaAnalytics::LogEvent;
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams,
                  bool timed) override {
        impl_->LogEvent(targets, eventName, eventParams, timed);
    }
    void LogEvent(std::int64_t targets, const std::string& eventName, const ObjectDictionary* eventParams, bool timed,
                  bool vexaEvent) override {
        impl_->LogEvent(targets, eventName, eventParams, timed, vexaEvent);
    }
    void EndLogEvent(const std::string& eventName, const ObjectDictionary* eventParams) override {
        impl_->EndLogEvent(eventName, eventParams);
    }
    void LogTransaction(const std::optional<std::string>& transactionName, const ObjectDictionary* productsReceived,
                        const ObjectDictionary* productsSpent, const ObjectDictionary* otherEventParams) override;
    std::optional<ObjectDictionary> generateProductsReceived(const AnalyticsList* items,
                                                             const ObjectDictionary* realCurrency,
                                                             const AnalyticsList* virtualCurrencies) override;
    std::optional<ObjectDictionary> generateProductsSpent(const AnalyticsList* items,
                                                          const ObjectDictionary* realCurrency,
                                                          const AnalyticsList* virtualCurrencies) override;
    std::optional<ObjectDictionary> generateItem(std::int32_t itemAmount, const std::optional<std::string>& itemName,
                                                 const std::optional<std::string>& itemType) override;
    std::optional<ObjectDictionary> generateVirtualCurrency(
        std::int32_t virtualCurrencyAmount, const std::optional<std::string>& virtualCurrencyName,
        const std::optional<std::string>& virtualCurrencyType) override;
    std::optional<ObjectDictionary> generateRealCurrency(const std::string& realCurrencyAmount,
                                                         const std::optional<std::string>& realCurrencyType) override;
    void TutorialStep(bool isMandatory, std::int32_t tutorialStepID, const std::string& tutorialName,
                      const std::string& tutorialStepName, const ObjectDictionary* additionalParams) override;
    void ReachedMainScreen(const ObjectDictionary* additionalParams) override;
    void LevelUp(const std::string& skinName, const std::string& levelUpName, std::int32_t level,
                 const ObjectDictionary* additionalParams) override {
        impl_->LevelUp(skinName, levelUpName, level, additionalParams);
    }
    void LogEvent(const std::string& eventName, const TextDictionary* eventParams, bool timed) override;
    void EndLogEvent(const std::string& eventName, const TextDictionary* eventParams) override {
        impl_->EndLogEvent(eventName, eventParams);
    }
    void LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) override {
        impl_->LogComplexEvent(eventName, eventParams);
    }
    void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) override {
        impl_->ReportPurchase(price, currency, productId);
    }
    bool RequestEngagement(const std::string& decisionPoint, const ObjectDictionary* parameters) override {
        return impl_->RequestEngagement(decisionPoint, parameters);
    }
    IVexaAnalytics* GetImplementation() override { return impl_.get(); }
    void MissionStarted(std::int32_t id, const std::string& name, const std::string& type,
                        const ObjectDictionary* additionalParams) override {
        impl_->MissionStarted(id, name, type, additionalParams);
    }
    void MissionComplete(const ObjectDictionary* additionalParams) override { impl_->MissionComplete(additionalParams); }

    // The ISO 4217 table: currency code to minor units, from "iso_4217.xml" now.
    static std::map<std::string, int> ReadCurrencyTable();
    // The same from a text in the published XML form.
    static std::map<std::string, int> ParseCurrencyTable(const std::string& xml);

private:
    std::unique_ptr<IVexaAnalytics> impl_;
};

// The SDK manager's analytics service; none before set-up or without the class (silent).
std::shared_ptr<IVexaAnalytics> GetAnalyticsService();

}  // namespace Zintar::Plugins::Vexa
