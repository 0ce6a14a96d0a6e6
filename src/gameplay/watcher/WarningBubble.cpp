/*
 * Turns the state of the bubble's animator into the size and visibility of the mark. Each late
 * update finds the mark, reads layer 0, derives a size from the state's name and progress, and
 * places the mark upright over the bubble.
 */
#include "gameplay/watcher/WarningBubble.h"

#include <algorithm>

#include "platform/engine/Animator.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

engine::SceneObject* WarningBubble::Mark() {
    // The search repeats on each call until the mark is found, then the reference is reused.
    if (!mark_ && !markPath.empty())
        if (engine::Transform* found = transform().Find(markPath))
            mark_ = engine::Ref<engine::SceneObject>(&found->sceneObject());
    engine::SceneObject* mark = mark_.Get();
    // Taken once, before OnLateUpdate first rescales the mark; a later reading would take a
    // shrunken size for the full one.
    if (mark && !scaleTaken_) {
        fullScale_ = mark->transform().localScale();
        scaleTaken_ = true;
    }
    return mark;
}

void WarningBubble::OnStart() {
    if (engine::SceneObject* mark = Mark()) mark->SetActive(false);
}

bool WarningBubble::markShown() const {
    const engine::SceneObject* mark = mark_.Get();
    return mark && mark->activeSelf();
}

void WarningBubble::OnLateUpdate() {
    engine::SceneObject* mark = Mark();
    if (!mark) return;
    const auto* animator = sceneObject().GetComponent<engine::Animator>();
    engine::AnimatorStateInfo& state = state_;
    if (animator)
        animator->GetCurrentAnimatorStateInfo(0, state);
    else
        state = engine::AnimatorStateInfo{};
    float size = 0;
    if (state.name == "Mark Shown")
        size = 1;
    else if (state.name == "Mark Appearing")
        size = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    else if (state.name == "Mark Disappearing")
        size = 1 - std::clamp(state.normalizedTime, 0.0f, 1.0f);
    const bool show =
        state.name == "Mark Shown" || state.name == "Mark Appearing" || state.name == "Mark Disappearing";
    if (mark->activeSelf() != show) mark->SetActive(show);
    if (!show) return;
    // A growing mark starts from a sliver, so it is on the screen from its first frame.
    const float s = std::max(size, 0.2f);
    // Halfway through appearing the mark has half its width and height; at a tenth it is held at
    // 0.2. Depth keeps its full scale.
    mark->transform().SetLocalScale({fullScale_.x * s, fullScale_.y * s, fullScale_.z});
    mark->transform().SetPositionAndRotation(transform().position() + offset, engine::Quaternion::identity());
}

}  // namespace Zintar
