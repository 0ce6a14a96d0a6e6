/*
 * Fills the command's injected fields: the amount must be bound, the analytics sink may be absent.
 */
#include "economy/state/CurrencyChangeCommand.h"

#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void CurrencyChangeCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(amount);
    in.IntoOptional(analyticsService);
}

}  // namespace Zintar
