/*
 * Fetches the base command's fields, then the required amount and the optional sink.
 */
#include "economy/state/CurrencyIncreasingCommand.h"

namespace Zintar {

void CurrencyIncreasingCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(amount);
    in.IntoOptional(analyticsService);
}

}  // namespace Zintar
