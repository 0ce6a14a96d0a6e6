#include "presentation/savegame/NullSyncOverlayPeers.h"

#include "platform/engine/Debug.h"

namespace Zintar {

// Every sync sets the flag; with no shop popup there is nothing to mark.
void NullProgressReloadTargets::SetShopReloadFlag() {}

void NullProgressReloadTargets::LoadMap() {
    engine::Debug::LogWarning("NullProgressReloadTargets - no level loader is bound; the map is not reloaded");
}

void NullProgressReloadTargets::LoadCorridor() {
    engine::Debug::LogWarning("NullProgressReloadTargets - no level loader is bound; the corridor is not reloaded");
}

}  // namespace Zintar
