/*
 * Runs a scene exit as a coroutine built on demand: the factory keeps a handle that can turn null,
 * while the running routine holds shared ownership.
 */
#include "presentation/scenes/SceneExit.h"

#include "core/tasks/EnumerableAction.h"

namespace Zintar::SceneManager {

EnumeratorFactory SceneExit::ExitSequence() {
    engine::Ref<SceneExit> self(this);
    return [self]() -> engine::Routine {
        SceneExit* exit = self.Get();
        if (!exit) return EnumerableAction::NullAction();
        return exit->_ExitSequence();
    };
}

engine::Routine SceneExit::_ExitSequence() {
    return ExitRoutine(std::dynamic_pointer_cast<SceneExit>(shared_from_this()));
}

// Static with an owning pointer, so the memory behind IsAlive and done_ stays valid between frames
// even after the engine has destroyed the object.
engine::Routine SceneExit::ExitRoutine(std::shared_ptr<SceneExit> self) {
    self->active_ = true;
    self->OnActivate();
    while (self->IsAlive() && !self->done_) co_yield nullptr;
}

}  // namespace Zintar::SceneManager
