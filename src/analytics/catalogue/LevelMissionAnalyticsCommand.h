#pragma once
// Turns each mission moment the level reports (LevelMissionReported) into
// its catalogue event: "levelLoaded", "missionStarted", "missionCompleted",
// "missionFailed", "missionAbandoned", "powerup" or "levelUp", with the values
// the level handed over; the catalogue adds the player's snapshot and the
// level's own counters.
#include <memory>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/gameplay/LevelAnalytics.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class LevelMissionAnalyticsCommand final : public ioc::Command {
public:
    std::shared_ptr<LevelMissionReport> report;
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
