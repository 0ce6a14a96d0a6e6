#pragma once
// A step a scene waits for before it announces that it has started (an asset
// preloader, for one).
namespace Zintar::SceneManager {

class ISceneEntry {
public:
    virtual ~ISceneEntry() = default;
    virtual bool Done() const = 0;
};

}  // namespace Zintar::SceneManager
