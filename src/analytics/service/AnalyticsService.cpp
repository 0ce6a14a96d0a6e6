/*
 * Routes each call to one of two receivers: events and purchases to the SDK service through
 * Vexa(), server reports to the injected provider through Reports(). Both helpers return null
 * after logging what was dropped, so each forwarding method is a single guarded call. The source
 * of the SDK service is shared by all instances, while the service obtained from it and the target
 * flags belong to each instance.
 */
#include "analytics/service/AnalyticsService.h"

#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

namespace {

AnalyticsService::VexaAnalyticsSource& Source() {
    // A function-local static is constructed at first use, so the source can be set during static
    // initialisation of another file without depending on initialisation order.
    static AnalyticsService::VexaAnalyticsSource source;
    return source;
}

}  // namespace

void AnalyticsService::Inject(ioc::Injector& in) { in.Into(welkAnalytics); }

// Affects only instances that hold no service yet; one that has already fetched its service keeps
// it.
void AnalyticsService::SetVexaAnalyticsSource(VexaAnalyticsSource source) { Source() = std::move(source); }

// Assigning null empties the std::function, which Vexa() then reads as no source. Services already
// held by instances remain.
void AnalyticsService::ResetForTests() { Source() = nullptr; }

IVexaAnalytics* AnalyticsService::Vexa(const std::string& what) {
    // The source is tested before the call because invoking an empty std::function throws. A
    // source that answers null leaves vexa_ empty, so the next event asks again.
    if (!vexa_ && Source()) vexa_ = Source()();
    if (!vexa_) {
        engine::Debug::Log([&] { return "AnalyticsService - no SDK analytics service, dropped : " + what; });
    }
    // The raw pointer is for immediate use by the caller; vexa_ keeps the ownership.
    return vexa_.get();
}

// Unlike the SDK service, the provider is never fetched here: if injection left it null, each
// report is dropped with a warning.
IWelkAnalyticsProvider* AnalyticsService::Reports(const std::string& what) {
    if (!welkAnalytics) {
        engine::Debug::LogWarning([&] { return "AnalyticsService - no report provider, dropped : " + what; });
    }
    return welkAnalytics.get();
}

void AnalyticsService::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters, bool timed) {
    LogEvent(targets_, eventName, parameters, timed);
}

void AnalyticsService::LogEvent(std::int64_t targets, const std::string& eventName,
                                const AnalyticsParameters& parameters, bool timed) {
    // The flags of the call are passed straight on, so targets_ plays no part in this overload.
    if (auto* vexa = Vexa(eventName)) vexa->LogEvent(targets, eventName, parameters, timed);
}

void AnalyticsService::EndLogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    if (auto* vexa = Vexa(eventName)) vexa->EndLogEvent(eventName, parameters);
}

void AnalyticsService::ReportPurchase(const std::string& price, const std::string& currency,
                                      const std::string& productId) {
    // The "purchase " prefix appears only in the drop message; the SDK gets the bare product id.
    if (auto* vexa = Vexa("purchase " + productId)) vexa->ReportPurchase(price, currency, productId);
}

void AnalyticsService::ReviveReport(const std::string& levelConfigId, bool rvAvailable, bool lifeAvailable,
                                    bool videoUsed, bool lifeUsed, bool iapBuy, std::int32_t reviveCounter,
                                    std::int32_t popupType) {
    if (auto* reports = Reports("ReviveReport")) {
        reports->ReviveReport(levelConfigId, rvAvailable, lifeAvailable, videoUsed, lifeUsed, iapBuy, reviveCounter,
                              popupType);
    }
}

void AnalyticsService::LevelReport(const std::string& levelConfigId, bool won, bool firstTime, bool firstWin,
                                   std::int32_t score) {
    if (auto* reports = Reports("LevelReport")) reports->LevelReport(levelConfigId, won, firstTime, firstWin, score);
}

void AnalyticsService::CinemaReport(const std::string& seriesId, const std::string& episodeId,
                                    const std::string& actionType, std::int32_t duration,
                                    const std::string& completedStatus) {
    if (auto* reports = Reports("CinemaReport")) {
        reports->CinemaReport(seriesId, episodeId, actionType, duration, completedStatus);
    }
}

void AnalyticsService::CustomReport(const std::string& endPoint, const std::string& data) {
    if (auto* reports = Reports("CustomReport")) reports->CustomReport(endPoint, data);
}

}  // namespace Zintar
