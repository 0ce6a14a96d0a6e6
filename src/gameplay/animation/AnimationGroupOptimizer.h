#pragma once
// Groups of animated objects of the level's room. When the scene starts it,
// the optimizer registers with the level controller (when there is one).
// `Toggle` walks the groups and changes nothing; it has no per-frame work.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Zintar {

struct AnimationGroupToggleData {
    std::shared_ptr<const engine::AnimationClip> animationClip;
    engine::Ref<engine::SceneObject> animationGroup;
};

class AnimationGroupOptimizer final : public engine::CopyableComponent<AnimationGroupOptimizer> {
public:
    // Set in the scene; empty by default.
    std::vector<AnimationGroupToggleData> animations;
    std::vector<engine::Ref<engine::SceneObject>> alwaysVisible;

    void Toggle(const std::string& animationName);

protected:
    void OnStart() override;
};

}  // namespace Zintar
