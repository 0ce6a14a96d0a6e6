#pragma once
// Stand-ins for the save-game checker's peers until the model sync and the
// level loader are bound: with no model sync nothing raises the sync signals,
// so the checker never asks them; if it ever does, they say why nothing
// reloads instead of failing.
#include "presentation/savegame/IModelSyncStatus.h"
#include "presentation/savegame/IProgressReloadTargets.h"

namespace Zintar {

class NullModelSyncStatus final : public IModelSyncStatus {
public:
    // No sync flow runs, so none ended by its time-out.
    bool IsTimeOut() const override { return false; }
};

class NullProgressReloadTargets final : public IProgressReloadTargets {
public:
    void SetShopReloadFlag() override;
    void LoadMap() override;
    void LoadCorridor() override;
};

}  // namespace Zintar
