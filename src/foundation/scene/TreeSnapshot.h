#pragma once
// A frozen description of a subtree, asked by child name. Built once from
// the live tree; later changes to the tree are not reflected (apart from the
// root's object and name, which are read live). Among same-name siblings the
// last one wins, so nodes below an earlier same-name sibling are not in it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/DefaultingDictionary.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class TreeSnapshot {
public:
    explicit TreeSnapshot(engine::Transform& root);

    // The root transform; nullptr once its object is destroyed.
    engine::Transform* Root() const;
    // The root's object, read live; nullptr once destroyed.
    engine::SceneObject* SceneObject() const { return root_.Get(); }
    // The root's object name, read live; empty once destroyed.
    std::string Name() const;

    // The child snapshots, in the order their names first occurred.
    std::vector<const TreeSnapshot*> Children() const;
    // The child snapshot of that name; nullptr when there is none.
    const TreeSnapshot* operator[](const std::string& name) const;

    bool Contains(const engine::Transform* transform) const;
    bool Contains(std::string_view nodeName) const;

    // The tab, a blank, root's name and a line feed; then each child of
    // root, in Children order, printed with one more tab.
    static std::string Print(const std::string& tab, const TreeSnapshot& root);
    std::string ToString() const { return Print("", *this); }

private:
    void AddNodes(const TreeSnapshot& snapshot);

    engine::Ref<engine::SceneObject> root_;
    const engine::Transform* rootTransform_;
    DefaultingDictionary<std::string, std::shared_ptr<TreeSnapshot>> children_{nullptr};
    // The keys of children_ in the order they first occurred.
    std::vector<std::string> childOrder_;
    DefaultingDictionary<const engine::Transform*, const engine::Transform*> allNodes_{nullptr};
    DefaultingDictionary<std::string, std::string> allNodeNames_{std::string()};
};

}  // namespace Zintar
