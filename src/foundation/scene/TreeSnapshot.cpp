/*
 * Builds a name-keyed description of a transform tree by recursion. The constructor makes a
 * snapshot for each direct child, whose own constructor does the same one level down, and AddNodes
 * then flattens the result into the lookups behind Contains. Children and Print follow
 * childOrder_, while operator[] goes straight to children_.
 */
#include "foundation/scene/TreeSnapshot.h"

#include <algorithm>

#include "foundation/collections/EnumerableExtensions.h"
#include "foundation/scene/TransformExtensions.h"

namespace Zintar {

TreeSnapshot::TreeSnapshot(engine::Transform& root) : root_(&root.sceneObject()), rootTransform_(&root) {
    const auto children = TransformExtensions::GetChildren(root).ToVector();
    children_ = EnumerableExtensions::ToDefaultingDictionary(
        children, [](engine::Transform* child) { return child->sceneObject().name(); },
        [](engine::Transform* child) { return std::make_shared<TreeSnapshot>(*child); },
        std::shared_ptr<TreeSnapshot>());
    // Repeated names are listed once, at their first position, to match the dictionary's single
    // entry: children A, B, A give the order A, B, and "A" leads to the third child.
    for (engine::Transform* child : children) {
        std::string name = child->sceneObject().name();
        if (std::find(childOrder_.begin(), childOrder_.end(), name) == childOrder_.end())
            childOrder_.push_back(std::move(name));
    }
    // Must come last, because AddNodes walks childOrder_ and children_.
    AddNodes(*this);
}

void TreeSnapshot::AddNodes(const TreeSnapshot& snapshot) {
    // The address serves only as a key, so Contains still answers true for a node destroyed since.
    allNodes_.Set(snapshot.rootTransform_, snapshot.rootTransform_);
    const std::string name = snapshot.Name();
    allNodeNames_.Set(name, name);
    for (const std::string& childName : snapshot.childOrder_) AddNodes(*snapshot.children_.Get(childName));
}

engine::Transform* TreeSnapshot::Root() const {
    engine::SceneObject* root = root_.Get();
    return root ? &root->transform() : nullptr;
}

std::string TreeSnapshot::Name() const {
    engine::SceneObject* root = root_.Get();
    return root ? root->name() : std::string();
}

std::vector<const TreeSnapshot*> TreeSnapshot::Children() const {
    std::vector<const TreeSnapshot*> out;
    for (const std::string& name : childOrder_) out.push_back(children_.Get(name).get());
    return out;
}

const TreeSnapshot* TreeSnapshot::operator[](const std::string& name) const {
    return children_.Get(name).get();
}

bool TreeSnapshot::Contains(const engine::Transform* transform) const {
    return transform && allNodes_.contains(transform);
}

bool TreeSnapshot::Contains(std::string_view nodeName) const {
    return allNodeNames_.contains(std::string(nodeName));
}

std::string TreeSnapshot::Print(const std::string& tab, const TreeSnapshot& root) {
    std::string text = tab + " " + root.Name() + "\n";
    for (const TreeSnapshot* child : root.Children()) text += Print(tab + "\t", *child);
    return text;
}

}  // namespace Zintar
