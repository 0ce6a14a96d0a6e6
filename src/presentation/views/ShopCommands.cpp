/*
 * Both commands pass their own name and popup path to one shared helper, which logs, checks the
 * manager and hands it a new modal handle. Inject has to fill the manager before Execute runs.
 */
#include "presentation/views/ShopCommands.h"

#include <string>

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "presentation/modality/AppModalHandle.h"

namespace Zintar {

namespace {

void OpenOver(const char* command, const std::shared_ptr<IModalityManager>& modalityManager, const char* path) {
    CoreLogger::LogDebug(command, "Execute");
    // The command's name goes into the message, so a failed check tells which of the two commands
    // ran without injection.
    Debugger::Assert(modalityManager != nullptr, std::string(command) + ".Execute() - the modality manager is required");
    modalityManager->Add(std::make_shared<AppModalHandle<>>(path), true, false);
}

}  // namespace

void ExampleShopButtonCommand::Inject(ioc::Injector& in) { in.Into(modalityManager); }

void ExampleShopButtonCommand::Execute() { OpenOver("ExampleShopButtonCommand", modalityManager, PopupPath); }

void OpenShopCommand::Inject(ioc::Injector& in) { in.Into(modalityManager); }

void OpenShopCommand::Execute() { OpenOver("OpenShopCommand", modalityManager, PopupPath); }

}  // namespace Zintar
