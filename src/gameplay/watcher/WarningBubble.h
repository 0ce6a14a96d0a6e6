#pragma once
// The teacher's warning bubble as the player sees it: the exclamation mark
// over the watcher, shown while the bubble's animator plays a mark. The
// animator's clips carry no curves of their own, so this component stands in
// for them: after the animators have advanced (LateUpdate) it shows the mark
// while the state is "Mark Appearing", "Mark Shown" or "Mark Disappearing",
// growing it over the appearing clip and shrinking it over the disappearing
// one, and hides it in every other state ("Bubble Hidden", "Decide", the
// closing). The beam alone drives the bubble (WatcherBeam.h); this only shows it.
//
// Rules:
// - The mark is the descendant named `markPath` ("mark"); without it, or
//   without an Animator on the bubble's object, nothing is shown.
// - The bubble hangs under the beam, which turns; the mark stays upright at
//   `offset` (world units) from the bubble's position.
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace Zintar {

class WarningBubble final : public engine::CopyableComponent<WarningBubble> {
public:
    std::string markPath = "mark";
    engine::Vector3 offset{0, 2.6f, 0};

    // Whether the mark shows now (after this frame's animators).
    bool markShown() const;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::SceneObject* Mark();

    engine::Ref<engine::SceneObject> mark_;
    engine::Vector3 fullScale_{1, 1, 1};
    bool scaleTaken_ = false;
    // The animator's state, read every frame into the same info (no allocation).
    engine::AnimatorStateInfo state_;
};

}  // namespace Zintar
