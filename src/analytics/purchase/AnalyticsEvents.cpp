/*
 * Builds the parameters of one event and hands them to the injected analytics service. Every
 * report starts by resetting the shared map to the play time, then adds its own keys and sends,
 * and that order matters because a late reset would wipe the added keys. The map is not cleared
 * after sending, so EventParams() shows the last report until the next one begins.
 */
#include "analytics/purchase/AnalyticsEvents.h"

#include <algorithm>
#include <variant>

#include "platform/engine/Debug.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"

namespace Zintar {

std::string GeneralAnalyticsEventsExtensions::ToName(GeneralAnalyticsEvents eventName) {
    switch (eventName) {
        case GeneralAnalyticsEvents::IapShopImpression: return "iap_shop_impression";
        case GeneralAnalyticsEvents::IapShop: return "iap_shop";
        case GeneralAnalyticsEvents::AdShow: return "ad_show";
    }
    return {};
}

void AnalyticsEvents::Inject(ioc::Injector& in) { in.Into(analyticsService); }

std::int32_t AnalyticsEvents::GamePlayMinutes() {
    const double minutes = engine::Time::realtimeAsDouble() / 60.0;
    // The negated test also catches NaN, for which every comparison is false, so it yields 0 as
    // well.
    if (!(minutes > 0)) return 0;
    // The cap is applied while the value is still a double, because converting a double outside
    // the 32-bit range is undefined. The cast then drops the fraction: 125 seconds give 2.08 and
    // report 2, while 20000 seconds give 333.3 and report 300.
    return static_cast<std::int32_t>(std::min<double>(minutes, MAX_REPORT_MINUTES));
}

void AnalyticsEvents::SetDefaultEventParams() {
    eventParams_.clear();
    eventParams_["game_time"] = std::int64_t{GamePlayMinutes()};
}

void AnalyticsEvents::Send(const std::string& eventName) {
    analyticsService->LogEvent(AnalyticsTargets::ANALYTICS_TARGET_FLURRY, eventName, eventParams_, false);
}

void AnalyticsEvents::ReportGenericEvent(GeneralAnalyticsEvents eventName) {
    ReportGenericEvent(GeneralAnalyticsEventsExtensions::ToName(eventName));
}

void AnalyticsEvents::ReportGenericEvent(const std::string& eventName) {
    SetDefaultEventParams();
    Send(eventName);
}

void AnalyticsEvents::ReportGenericEvent(const std::string& eventName,
                                         const AnalyticsParameters& additionalEventParams) {
    SetDefaultEventParams();
    for (const auto& [key, value] : additionalEventParams) eventParams_[key] = value;
    Send(eventName);
    // Walks the merged map rather than the caller's, so "game_time" is logged too, in key order.
    for (const auto& [key, value] : eventParams_) {
        engine::Debug::Log([&] {
            const std::string text = ToText(value);
            return "<color=green>" + key + " :: " + text + "</color>";
        });
    }
}

void AnalyticsEvents::ReportIAPPurchase(const std::string& itemId) {
    SetDefaultEventParams();
    eventParams_["item"] = itemId;
    Send("iap_purchase");
}

void AnalyticsEvents::ReportIAPPurchaseCompleted(const std::string& itemId) {
    SetDefaultEventParams();
    eventParams_["item"] = itemId;
    Send("iap_purchase_completed");
}

}  // namespace Zintar
