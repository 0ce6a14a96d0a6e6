// The analytics rows: the analytics service under its class, the server report provider, the currency-change commands.
#include "root/rows/Rows.h"

#include <string>

#include "analytics/reports/WelkAnalyticsProvider.h"
#include "analytics/service/AnalyticsService.h"
#include "contracts/analytics/IWelkAnalyticsProvider.h"
#include "contracts/economy/CurrencySignals.h"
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

}  // namespace Zintar::Rows::Analytics
