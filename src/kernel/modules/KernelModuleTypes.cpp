/*
 * Registers, for each kernel module, a function that builds it and reads its public fields from
 * the template's settings.
 */
#include "kernel/modules/KernelModuleTypes.h"

#include "kernel/modules/GameConnector.h"
#include "kernel/modules/GameDbInitializer.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

void RegisterKernelModuleTypes() {
    using engine::ComponentSettings;
    using engine::ComponentTypes;
    // Each call makes a new module; a further setting needs its own Read into a field here.
    ComponentTypes::Register("GameDbInitializer", [](const ComponentSettings& s) {
        auto module = std::make_shared<GameDbInitializer>();
        s.Read("loadingStage", module->loadingStage);
        return module;
    });
    ComponentTypes::Register("GameConnector", [](const ComponentSettings& s) {
        auto module = std::make_shared<GameConnector>();
        s.Read("loadingStage", module->loadingStage);
        s.Read("keyError", module->keyError);
        return module;
    });
}

}  // namespace Zintar
