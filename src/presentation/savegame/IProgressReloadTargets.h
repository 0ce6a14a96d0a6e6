#pragma once
// What the save-game checker refreshes once the player's progress may have
// changed: the shop popup's reload flag and the level loader's map and
// corridor loads. Their owners answer it.
namespace Zintar {

class IProgressReloadTargets {
public:
    virtual ~IProgressReloadTargets() = default;
    // The shop popup reloads its content the next time it opens.
    virtual void SetShopReloadFlag() = 0;
    virtual void LoadMap() = 0;
    virtual void LoadCorridor() = 0;
};

}  // namespace Zintar
