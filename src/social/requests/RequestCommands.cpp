/*
 * Logs a line when requests arrive, and takes in an app request's outcome without acting on it.
 */
#include "social/requests/RequestCommands.h"

namespace Zintar {

void OnRequestReceivedCommand::Execute() {
    if (logger) logger->Log(Tag(), "Execute");
}

void SocialNetworkAppRequestResultCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(success);
    in.Into(result);
}

}  // namespace Zintar
