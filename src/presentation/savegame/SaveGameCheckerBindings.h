#pragma once
// One place for the save-game checker's rows, so the full game table and the
// start-up's own rows bind it alike.
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

// The checker as a singleton shared by both contexts, and stand-ins for its
// model-sync and reload peers where nothing else has bound them.
void BindSaveGameChecker(ioc::InjectionBinder& binder);

}  // namespace Zintar
