/*
 * Hooks the click first, then joins the main context unless the view is already registered;
 * without a root or context it stays unjoined.
 */
#include "presentation/settings/ButtonClickSound.h"

#include "kernel/ioc/IocRoot.h"
#include "kernel/ioc/KernelAccess.h"
#include "platform/ioc/Context.h"
#include "presentation/settings/ButtonClickHook.h"

namespace Zintar {

void ButtonClickSound::OnCreate() {
    HookButtonClick(sceneObject());
    if (IsRegisteredWithContext()) return;
    if (IocRoot* root = KernelAccess::FindIocRoot()) {
        if (ioc::Context* main = root->context()) main->AddView(*this);
    }
}

}  // namespace Zintar
