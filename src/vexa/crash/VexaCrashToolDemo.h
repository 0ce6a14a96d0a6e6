#pragma once
// A developer demo of crash breadcrumbs: once the SDK reports ready it adds a
// breadcrumb, waits 10 seconds and adds a second one. It never provokes a
// crash. Without a crash-monitoring service it logs an error instead.
// Development builds only: elsewhere it does nothing.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Zintar::Plugins::Vexa {

class VexaCrashToolDemo final : public engine::CopyableComponent<VexaCrashToolDemo> {
public:
    static constexpr const char* NotEnabledError = "CrashMonitoringToolService not enabled";
    static constexpr const char* FirstCrumb =
        "CrashMonitoringTool demo, you'll see me in the crash description in Hockey site";
    static constexpr const char* SecondCrumb =
        "CrashMonitoringTool demo, waited 10 seconds !, not crashing, throwing null";
    static constexpr float WaitSeconds = 10.0f;

    VexaCrashToolDemo() = default;
    // A copy listens for nothing yet.
    VexaCrashToolDemo(const VexaCrashToolDemo& other) : CopyableComponent(other) {}

    void OnVexaReady();

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    static engine::Routine Breadcrumbs(engine::Ref<VexaCrashToolDemo> demo);
    void StopListening();

    std::int64_t readyListener_ = 0;
};

}  // namespace Zintar::Plugins::Vexa
