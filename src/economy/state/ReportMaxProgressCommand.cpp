/*
 * Logs one injected level and passes it to the sync service unchanged; nothing here compares it
 * with an earlier level or looks at an outcome.
 */
#include "economy/state/ReportMaxProgressCommand.h"

#include <string>

namespace Zintar {

void ReportMaxProgressCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(levelReached);
    in.Into(syncService);
}

void ReportMaxProgressCommand::Execute() {
    logger->Log(Tag(), [&] {
        return "ReportMaxProgressCommand.Execute : reporting max progress for new level reached - " +
               std::to_string(levelReached);
    });
    syncService->ReportMaxProgress(levelReached);
}

}  // namespace Zintar
