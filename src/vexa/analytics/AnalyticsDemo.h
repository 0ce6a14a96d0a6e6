#pragma once
// A developer demo of the SDK's analytics (in no game scene): at start it
// sets the SDK up (configuration from file, no language) and, when that
// succeeds, logs "AnalyticsDemo - Vexa Setup success!" and reports the app
// ready. Its three buttons send, each only while the analytics service
// exists: "testEventName" {"paramKey": "paramVal"} to targets 3, the same as
// the timed "testTimedEventName", and the end of "testTimedEventName"
// {"paramKey2": "paramVal2"} (text form).
#include "platform/engine/Component.h"

namespace Zintar::Plugins::Vexa {

class AnalyticsDemo final : public engine::CopyableComponent<AnalyticsDemo> {
public:
    static constexpr const char* SetupSuccess = "AnalyticsDemo - Vexa Setup success!";

    void OnLogEventClick();
    void OnLogTimedEventClick();
    void OnEndTimedEventClick();
    const engine::MessageTable* Messages() const override;

protected:
    void OnStart() override;
};

}  // namespace Zintar::Plugins::Vexa
