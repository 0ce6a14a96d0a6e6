#pragma once
// The save-game checker's reload peer: after a model sync the map or the
// corridor is loaded again through the live level loader, and the shop is
// told to rebuild its rows when it opens next (its process-wide flag).
#include "presentation/savegame/IProgressReloadTargets.h"

namespace Zintar {

class LevelLoaderReloadTargets final : public IProgressReloadTargets {
public:
    void SetShopReloadFlag() override;
    // Through LevelLoaderBase: logged, nothing loaded, without a live loader.
    void LoadMap() override;
    void LoadCorridor() override;
};

}  // namespace Zintar
