/*
 * Sets up the click hook once, on the component's creation.
 */
#include "presentation/settings/ButtonClickBasicSound.h"

#include "presentation/settings/ButtonClickHook.h"

namespace Zintar {

void ButtonClickBasicSound::OnCreate() { HookButtonClick(sceneObject()); }

}  // namespace Zintar
