/*
 * Fetches the base command's fields, then the required amount and the optional sink.
 */
#include "economy/state/CurrencyDecreasingCommand.h"

namespace Zintar {

void CurrencyDecreasingCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(amount);
    in.IntoOptional(analyticsService);
}

}  // namespace Zintar
