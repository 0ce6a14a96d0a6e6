/*
 * Clamps a group's alpha and answers both input questions with one walk towards the root that
 * differs only in the flag it tests.
 */
#include "platform/engine/CanvasGroup.h"

#include <cmath>

namespace engine {

namespace {

template <class Flag>
bool AllGroupsAllow(const SceneObject& object, Flag flag) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool last = false;
        for (const CanvasGroup* group : t->sceneObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!flag(*group)) return false;
            // The walk stops only after all groups on this object are checked, so another group
            // beside this one can still refuse.
            last = last || group->ignoreParentGroups;
        }
        if (last) break;
    }
    return true;
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    // NaN fails both range comparisons, so it needs its own test.
    if (std::isnan(alpha) || alpha < 0) alpha = 0;
    if (alpha > 1) alpha = 1;
    alpha_ = alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
    return AllGroupsAllow(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::GroupsAllowRaycasts(const SceneObject& object) {
    return AllGroupsAllow(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine
