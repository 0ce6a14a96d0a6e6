/*
 * Walks transform trees upward to the root and downward over children or whole subtrees. The lazy
 * sequences hold references to scene objects rather than raw transforms, and check them at each
 * step, so an object destroyed during enumeration ends or shortens the sequence. SelectSubtree and
 * DFS share the Walk stepper, while FindNode recurses and AlignLocalTo keeps two stacks in step.
 */
#include "foundation/scene/TransformExtensions.h"

#include <memory>

namespace Zintar {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;

engine::Transform& TransformExtensions::GetRoot(Transform& transform) {
    Transform* node = &transform;
    while (node->parent()) node = node->parent();
    return *node;
}

Sequence<Transform*> TransformExtensions::GetChildren(Transform& transform) {
    Ref<SceneObject> parent = &transform.sceneObject();
    return Sequence<Transform*>::FromSteps([parent] {
        return [parent, index = 0]() mutable -> std::optional<Transform*> {
            SceneObject* p = parent.Get();
            // The child count is read anew at each step, so children appended during the
            // enumeration are still reached, while removing one already passed shifts the next out
            // of view.
            if (!p || index >= p->transform().childCount()) return std::nullopt;
            return p->transform().GetChild(index++);
        };
    });
}

Transform* TransformExtensions::FindNode(Transform& transform, std::string_view name, bool recursive) {
    if (transform.sceneObject().name() == name) return &transform;
    if (!recursive) return nullptr;
    // Depth first in index order: with duplicate names, a match deep under the first child wins
    // over the second child itself.
    for (int i = 0; i < transform.childCount(); ++i)
        if (Transform* found = FindNode(*transform.GetChild(i), name, true)) return found;
    return nullptr;
}

std::string TransformExtensions::GetPath(Transform& transform) {
    std::vector<Transform*> chain;
    for (Transform* node = &transform; node; node = node->parent()) chain.push_back(node);
    std::string text;
    std::string indentation;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        text += indentation + (*it)->name() + "\n";
        indentation += '\t';
    }
    return text;
}

// Children of the node returned last are stacked only on the following call, so changes the caller
// makes to them in between are seen. If that node was destroyed meanwhile, its children are not
// visited. The stack takes the highest index first: a root with children A and B yields root, B,
// A.
SceneObject* TransformExtensions::Walk::Next() {
    if (!started_) {
        started_ = true;
        if (start_) stack_.push_back(start_);
    } else if (SceneObject* last = last_.Get()) {
        Transform& t = last->transform();
        for (int i = 0; i < t.childCount(); ++i) stack_.emplace_back(&t.GetChild(i)->sceneObject());
    }
    last_.Reset();
    while (!stack_.empty()) {
        Ref<SceneObject> node = stack_.back();
        stack_.pop_back();
        if (SceneObject* live = node.Get()) {
            last_ = node;
            return live;
        }
    }
    return nullptr;
}

Sequence<Transform*> TransformExtensions::SelectSubtree(Transform& transform) {
    Ref<SceneObject> start = &transform.sceneObject();
    return Sequence<Transform*>::FromSteps([start] {
        // Each enumeration builds its own Walk, and a start object destroyed beforehand gives an
        // empty sequence.
        return [walk = start ? std::make_shared<Walk>(start->transform())
                             : nullptr]() -> std::optional<Transform*> {
            SceneObject* node = walk ? walk->Next() : nullptr;
            if (!node) return std::nullopt;
            return &node->transform();
        };
    });
}

Sequence<Transform*> TransformExtensions::DFS(Transform& transform) {
    return SelectSubtree(transform);
}

Transform& TransformExtensions::RemoveAllChildren(Transform& transform) {
    // Counting upward relies on Destroy leaving the child list unchanged during the loop; if a
    // child left at once, the next would slide into its index and be skipped.
    for (int i = 0; i < transform.childCount(); ++i) engine::Destroy(&transform.GetChild(i)->sceneObject());
    return transform;
}

void TransformExtensions::AlignLocalTo(Transform& transform, Transform& other) {
    std::vector<Transform*> targets{&transform};
    std::vector<Transform*> sources{&other};
    while (!targets.empty()) {
        Transform* target = targets.back();
        Transform* source = sources.back();
        targets.pop_back();
        sources.pop_back();
        target->SetLocalPosition(source->localPosition());
        target->SetLocalRotation(source->localRotation());
        target->SetLocalScale(source->localScale());
        // Children are paired by index, not by name. When the counts differ, the node itself is
        // already aligned but everything below it keeps its placement.
        if (target->childCount() != source->childCount()) continue;
        for (int i = 0; i < target->childCount(); ++i) {
            targets.push_back(target->GetChild(i));
            sources.push_back(source->GetChild(i));
        }
    }
}

}  // namespace Zintar
