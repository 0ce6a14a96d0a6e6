#pragma once
// A group setting over a UI subtree: its alpha, whether its elements take
// input (interactable) and whether clicks reach them (blocksRaycasts).
//
// The groups that govern an object are the enabled canvas groups on it and on
// its ancestors, up to and including the nearest object whose group has
// ignoreParentGroups; an element is interactable (or reachable) only when
// every governing group says so.
#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup final : public CopyableComponent<CanvasGroup> {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN is taken as 0.
    void SetAlpha(float alpha);

    // Whether the governing groups let the object's elements take input.
    static bool GroupsAllowInteraction(const SceneObject& object);
    // Whether the governing groups let clicks reach the object.
    static bool GroupsAllowRaycasts(const SceneObject& object);

private:
    float alpha_ = 1;
};

}  // namespace engine
