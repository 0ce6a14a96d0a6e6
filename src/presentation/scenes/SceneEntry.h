#pragma once
// Base of scene entries that are components: Done reads done_, which the
// subclass sets when its work is over.
#include "platform/engine/Component.h"
#include "presentation/scenes/ISceneEntry.h"

namespace Zintar::SceneManager {

class SceneEntry : public engine::CopyableComponent<SceneEntry>, public ISceneEntry {
public:
    SceneEntry() = default;
    // A copy starts over: not done, not active.
    SceneEntry(const SceneEntry& other) : engine::CopyableComponent<SceneEntry>(other) {}

    bool Done() const override { return done_; }

protected:
    bool done_ = false;
    // Reserved for subclasses.
    bool active_ = false;
};

}  // namespace Zintar::SceneManager
