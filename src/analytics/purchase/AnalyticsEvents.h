#pragma once
// Generic analytics events that carry the player's play time: sent to
// Flurry (targets 1), never timed, with "game_time" = whole minutes since the
// application started (real time), capped at MAX_REPORT_MINUTES.
//
// One parameter dictionary is reused (cleared) by every report.
#include <cstdint>
#include <memory>
#include <string>

#include "contracts/analytics/IAnalyticsService.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

enum class GeneralAnalyticsEvents : int {
    IapShopImpression = 0,
    IapShop = 1,
    AdShow = 2,
};

struct GeneralAnalyticsEventsExtensions {
    // "iap_shop_impression", "iap_shop", "ad_show"; "" for any other value.
    static std::string ToName(GeneralAnalyticsEvents eventName);
};

class AnalyticsEvents {
public:
    static constexpr std::int32_t MAX_REPORT_MINUTES = 300;

    std::shared_ptr<IAnalyticsService> analyticsService;

    void Inject(ioc::Injector& in);

    static std::int32_t GamePlayMinutes();
    void ReportGenericEvent(GeneralAnalyticsEvents eventName);
    void ReportGenericEvent(const std::string& eventName);
    // The default parameters with these added (an added "game_time" replaces the play time);
    // then one log line per parameter sent.
    void ReportGenericEvent(const std::string& eventName, const AnalyticsParameters& additionalEventParams);
    void ReportIAPPurchase(const std::string& itemId);
    void ReportIAPPurchaseCompleted(const std::string& itemId);

    const AnalyticsParameters& EventParams() const { return eventParams_; }

private:
    void SetDefaultEventParams();
    void Send(const std::string& eventName);

    AnalyticsParameters eventParams_;
};

}  // namespace Zintar
