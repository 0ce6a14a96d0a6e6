/*
 * Exercises the analytics service by hand: start-up sets the SDK up, and the button handlers then
 * send fixed test events. Each handler looks the service up afresh, so a press before set-up does
 * nothing.
 */
#include "vexa/analytics/AnalyticsDemo.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "vexa/analytics/VexaAnalyticsService.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

void AnalyticsDemo::OnStart() {
    VexaMgr& mgr = VexaMgr::Instance();
    // A failed set-up stops here, so the app is not reported ready.
    if (!mgr.Setup(std::nullopt, std::nullopt)) return;
    engine::Debug::Log(SetupSuccess);
    mgr.AppIsReady();
}

void AnalyticsDemo::OnLogEventClick() {
    if (auto analytics = GetAnalyticsService()) {
        const ObjectDictionary params{{"paramKey", "paramVal"}};
        analytics->LogEvent(AnalyticsTargets::ANALYTICS_VEXA_INTERNAL_TARGETS, "testEventName", &params, false);
    }
}

void AnalyticsDemo::OnLogTimedEventClick() {
    if (auto analytics = GetAnalyticsService()) {
        const ObjectDictionary params{{"paramKey", "paramVal"}};
        analytics->LogEvent(AnalyticsTargets::ANALYTICS_VEXA_INTERNAL_TARGETS, "testTimedEventName", &params, true);
    }
}

// The name must equal the one OnLogTimedEventClick starts. The parameters use the text dictionary,
// which selects the other EndLogEvent overload.
void AnalyticsDemo::OnEndTimedEventClick() {
    if (auto analytics = GetAnalyticsService()) {
        const TextDictionary params{{"paramKey2", "paramVal2"}};
        analytics->EndLogEvent("testTimedEventName", &params);
    }
}

const engine::MessageTable* AnalyticsDemo::Messages() const {
    // Built once, on the first call, from the base component's table plus the handlers, so
    // inherited messages keep working.
    static const engine::MessageTable table = engine::MessageTable(engine::Component::Messages())
                                                  .Add("OnLogEventClick", &AnalyticsDemo::OnLogEventClick)
                                                  .Add("OnLogTimedEventClick", &AnalyticsDemo::OnLogTimedEventClick)
                                                  .Add("OnEndTimedEventClick", &AnalyticsDemo::OnEndTimedEventClick);
    return &table;
}

}  // namespace Zintar::Plugins::Vexa
