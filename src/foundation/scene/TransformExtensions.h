#pragma once
// Operations over transform trees: walks, searches, paths and copying local
// placement. The walks are lazy (see Sequence.h): they read the tree as they
// step, so changes made between steps are seen, and a node destroyed before
// the walk reaches it is skipped. Elements are valid for the current call.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/scene/Sequence.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class TransformExtensions {
public:
    // The topmost ancestor; the transform itself when it has no parent.
    static engine::Transform& GetRoot(engine::Transform& transform);

    // The direct children, index 0 upward; each step reads the child count again.
    static Sequence<engine::Transform*> GetChildren(engine::Transform& transform);

    // The transform itself when its object's name is `name` (exact);
    // otherwise, when recursive, the first match searching child 0, 1, ...
    // depth first (plain pre-order); nullptr when nothing matches.
    static engine::Transform* FindNode(engine::Transform& transform, std::string_view name, bool recursive);

    // The chain from the root down to the transform, one name a line, each
    // line indented by one more tab than the one above.
    static std::string GetPath(engine::Transform& transform);

    // The transform and all its descendants, a node before its descendants,
    // walked with a stack: siblings come out last child first (R, B, A, A1
    // for R with children A, B and A with child A1). Children are read when
    // the walk moves past their parent.
    static Sequence<engine::Transform*> SelectSubtree(engine::Transform& transform);
    // The same walk as SelectSubtree.
    static Sequence<engine::Transform*> DFS(engine::Transform& transform);

    // Every component of type T on each node, nodes in the order of
    // SelectSubtree, components in the engine's order.
    template <class T>
    static Sequence<T*> GetComponentnsInSubtree(engine::Transform& transform);

    // Asks the engine to destroy every direct child's object (at the end of
    // the frame, so they are still listed right after the call). Returns the
    // transform.
    static engine::Transform& RemoveAllChildren(engine::Transform& transform);

    // Copies local position, rotation and scale from `other` onto
    // `transform`, node by node; the children of a pair are visited only when
    // both have the same number of children.
    static void AlignLocalTo(engine::Transform& transform, engine::Transform& other);

private:
    // The pre-order walk's state; yields the next node, nullptr at the end.
    class Walk {
    public:
        explicit Walk(engine::Transform& start) : start_(&start.sceneObject()) {}
        engine::SceneObject* Next();

    private:
        engine::Ref<engine::SceneObject> start_;
        bool started_ = false;
        std::vector<engine::Ref<engine::SceneObject>> stack_;
        engine::Ref<engine::SceneObject> last_;
    };
};

template <class T>
Sequence<T*> TransformExtensions::GetComponentnsInSubtree(engine::Transform& transform) {
    engine::Ref<engine::SceneObject> start = &transform.sceneObject();
    return Sequence<T*>::FromSteps([start] {
        return
            [walk = start ? std::make_shared<Walk>(start->transform()) : nullptr,
             pending = std::vector<engine::Ref<T>>(), next = std::size_t{0}]() mutable -> std::optional<T*> {
                if (!walk) return std::nullopt;
                for (;;) {
                    while (next < pending.size()) {
                        if (T* component = pending[next++].Get()) return component;
                    }
                    engine::SceneObject* node = walk->Next();
                    if (!node) return std::nullopt;
                    pending.clear();
                    next = 0;
                    for (T* component : node->GetComponents<T>()) pending.emplace_back(component);
                }
            };
    });
}

}  // namespace Zintar
