#pragma once
// The controller of a loaded scene as the scene manager sees it. When a scene
// has no controller of its own, the kernel stands in for it.
#include <memory>
#include <string>

#include "kernel/application/ITransform.h"
#include "core/tasks/IDispatcher.h"
#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/ITaskFactory.h"

namespace Zintar::SceneManager {
// A step that runs before a scene unloads (a transition, for one); the scene framework defines it.
class ISceneExit;
}  // namespace Zintar::SceneManager

namespace Zintar {

class ISceneController : public virtual ITransform {
public:
    virtual std::string SceneName() const = 0;
    virtual IDispatcher& Dispatcher() = 0;
    virtual bool AddExit(std::shared_ptr<Zintar::SceneManager::ISceneExit> exit) = 0;
    virtual void PrepareToUnload() = 0;
    virtual bool ReadyToUnload() const = 0;
    virtual void OnSceneClosing() = 0;
    virtual ITaskFactory& TaskFactory() = 0;
    virtual IRoutineFactory& RoutineFactory() = 0;
};

}  // namespace Zintar
