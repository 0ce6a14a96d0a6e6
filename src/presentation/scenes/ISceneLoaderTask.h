#pragma once
// A task that loads one scene. The kernel's task base derives from ITask
// non-virtually, so this is the abstract controller task with the scene's
// name rather than a pure interface: every loader task is a ControllerTask
// (an ITask and IProgress) whose work is its Controller routine.
#include <string>

#include "core/tasks/ControllerTask.h"

namespace Zintar::SceneManager {

class ISceneLoaderTask : public ControllerTask {
public:
    // The (already mapped) scene this task loads.
    virtual std::string SceneName() const = 0;

protected:
    ISceneLoaderTask() = default;
};

}  // namespace Zintar::SceneManager
