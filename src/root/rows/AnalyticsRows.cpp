// The analytics rows: the analytics service under its class, the server report provider, the currency-change
// commands; in the game context, the level's mission moments turned into catalogue events.
#include "root/rows/Rows.h"

#include <string>

#include "analytics/catalogue/LevelMissionAnalyticsCommand.h"
#include "analytics/reports/WelkAnalyticsProvider.h"
#include "analytics/service/AnalyticsService.h"
#include "contracts/analytics/IWelkAnalyticsProvider.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/gameplay/LevelAnalytics.h"
#include "economy/state/CurrencyDecreasingCommand.h"
#include "economy/state/CurrencyIncreasingCommand.h"

namespace Zintar::Rows::Analytics {

void Analytics(RowTable& table) {
    table.Group("BindAnalytics");
    table.Shared<AnalyticsService>();
    table.SharedAs<WelkAnalyticsProvider, IWelkAnalyticsProvider>();
    table.Commands<CurrencyIncreasingSignal>().To<CurrencyIncreasingCommand>();
    table.Commands<CurrencyDecreasingSignal>().To<CurrencyDecreasingCommand>();
}

void LevelAnalytics(RowTable& table) {
    table.Group("BindLevelAnalytics");
    table.Shared<LevelMissionReported>();
    table.Commands<LevelMissionReported>().To<LevelMissionAnalyticsCommand>();
}

}  // namespace Zintar::Rows::Analytics
