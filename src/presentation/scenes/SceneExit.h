#pragma once
// Base of scene exits that are components. The exit sequence sets active_,
// calls OnActivate and ends once done_ is set (tested at once, then once per
// frame) or once the exit's object has been destroyed (its scene unloaded
// after the loader stopped waiting). A plain SceneExit never sets done_.
#include "core/tasks/IEnumerableAction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "presentation/scenes/ISceneExit.h"

namespace Zintar::SceneManager {

class SceneExit : public engine::CopyableComponent<SceneExit>, public ISceneExit {
public:
    SceneExit() = default;
    // A copy starts over: not active, not done.
    SceneExit(const SceneExit& other) : engine::CopyableComponent<SceneExit>(other) {}

    // A routine factory over this object's _ExitSequence; once the object is
    // gone its routines end at once.
    EnumeratorFactory ExitSequence() override;

    bool active() const { return active_; }
    bool done() const { return done_; }

protected:
    virtual engine::Routine _ExitSequence();
    // Subclasses start their work here.
    virtual void OnActivate() {}

    bool active_ = false;
    bool done_ = false;

private:
    static engine::Routine ExitRoutine(std::shared_ptr<SceneExit> self);
};

}  // namespace Zintar::SceneManager
