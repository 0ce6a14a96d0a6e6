#pragma once
// Stand-in for the save-game checker's reload peer until the level loader is
// bound: it says why nothing reloads instead of failing. (The checker's
// model-sync peer is the model sync itself.)
#include "presentation/savegame/IProgressReloadTargets.h"

namespace Zintar {

class NullProgressReloadTargets final : public IProgressReloadTargets {
public:
    void SetShopReloadFlag() override;
    void LoadMap() override;
    void LoadCorridor() override;
};

}  // namespace Zintar
