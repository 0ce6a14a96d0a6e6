#pragma once
// Work a loading scene does before it loads the real scene (resource-list
// loaders, for one). The loading-scene loader runs each action's routine on
// the kernel and reports progress as actions end.
#include <string>

#include "core/tasks/IEnumerableAction.h"

namespace Zintar::SceneManager {

class ISceneLoadAction {
public:
    virtual ~ISceneLoadAction() = default;
    // Makes a fresh routine of the action on each call.
    virtual EnumeratorFactory Action() const = 0;
    // From 0 to 1.
    virtual float Progress() const = 0;
    virtual std::string Name() const = 0;
};

}  // namespace Zintar::SceneManager
