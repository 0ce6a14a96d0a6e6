#include "presentation/settings/OpenSettingCommand.h"

#include "foundation/logging/CoreLogger.h"
#include "presentation/modality/AppModalHandle.h"

namespace Zintar {

void OpenSettingCommand::Inject(ioc::Injector& in) {
    in.Into(modalityManager);
}

void OpenSettingCommand::Execute() {
    CoreLogger::LogDebug("OpenSettingCommand", "Execute");
    // Overriding and not stacking: a current popup steps back and the settings open at once.
    modalityManager->Add(std::make_shared<AppModalHandle<>>(SettingsModalPath, IModalMaskType::Masked), true, false);
}

}  // namespace Zintar
