// The analytics rows: the currency-change commands and the analytics services to come.
#include "root/rows/Rows.h"

#include <string>

#include "contracts/economy/CurrencySignals.h"
#include "economy/state/CurrencyDecreasingCommand.h"
#include "economy/state/CurrencyIncreasingCommand.h"

namespace Zintar::Rows::Analytics {

void Analytics(RowTable& table) {
    table.Group("BindAnalytics");
    table.NotYet("AnalyticsService");
    table.NotYet("IWelkAnalyticsProvider");
    table.Commands<CurrencyIncreasingSignal>().To<CurrencyIncreasingCommand>();
    table.Commands<CurrencyDecreasingSignal>().To<CurrencyDecreasingCommand>();
}

}  // namespace Zintar::Rows::Analytics
