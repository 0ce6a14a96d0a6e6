/*
 * Registers a factory under the name "IocRoot" that builds a new component and reads its three
 * flags from the description's settings, each straight into the member of the same name.
 */
#include "kernel/ioc/IocComponentTypes.h"

#include "kernel/ioc/IocRoot.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

void RegisterIocComponentTypes() {
    engine::ComponentTypes::Register("IocRoot", [](const engine::ComponentSettings& s) {
        auto root = std::make_shared<IocRoot>();
        s.Read("requiresContext", root->requiresContext);
        s.Read("registeredWithContext", root->registeredWithContext);
        s.Read("autoRegisterWithContext", root->autoRegisterWithContext);
        return root;
    });
}

}  // namespace Zintar
