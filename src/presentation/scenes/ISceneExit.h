#pragma once
// A step a scene runs before it unloads (a transition effect, for one): the
// scene controller runs every exit's sequence side by side and reports ready
// to unload when all have ended.
#include "core/tasks/IEnumerableAction.h"

namespace Zintar::SceneManager {

class ISceneExit {
public:
    virtual ~ISceneExit() = default;
    // Makes a fresh exit routine on each call.
    virtual EnumeratorFactory ExitSequence() = 0;
};

}  // namespace Zintar::SceneManager
