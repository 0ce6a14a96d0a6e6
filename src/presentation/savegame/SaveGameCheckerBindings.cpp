/*
 * Binds the two peer interfaces only where the binder has no row for them yet, then the checker
 * itself unconditionally.
 */
#include "presentation/savegame/SaveGameCheckerBindings.h"

#include "presentation/savegame/NullSyncOverlayPeers.h"
#include "presentation/savegame/SaveGameChecker.h"

namespace Zintar {

void BindSaveGameChecker(ioc::InjectionBinder& binder) {
    if (!binder.HasBinding<IModelSyncStatus>())
        binder.Bind<IModelSyncStatus>().To<NullModelSyncStatus>().ToSingleton().CrossContext();
    // The test runs at call time, so a real level loader's row must already be bound to be kept
    // here.
    if (!binder.HasBinding<IProgressReloadTargets>())
        binder.Bind<IProgressReloadTargets>().To<NullProgressReloadTargets>().ToSingleton().CrossContext();
    binder.Bind<SaveGameChecker>().ToSingleton().CrossContext();
}

}  // namespace Zintar
