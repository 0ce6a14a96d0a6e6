#include "foundation/scene/TreeSnapshot.h"

#include <algorithm>

#include "foundation/collections/EnumerableExtensions.h"
#include "foundation/scene/TransformExtensions.h"

namespace Zintar {

TreeSnapshot::TreeSnapshot(engine::Transform& root) : _root(&root.sceneObject()), _rootTransform(&root) {
    const auto children = TransformExtensions::GetChildren(root).ToVector();
    _children = EnumerableExtensions::ToDefaultingDictionary(
        children, [](engine::Transform* child) { return child->sceneObject().name(); },
        [](engine::Transform* child) { return std::make_shared<TreeSnapshot>(*child); },
        std::shared_ptr<TreeSnapshot>());
    for (engine::Transform* child : children) {
        std::string name = child->sceneObject().name();
        if (std::find(_childOrder.begin(), _childOrder.end(), name) == _childOrder.end())
            _childOrder.push_back(std::move(name));
    }
    AddNodes(*this);
}

void TreeSnapshot::AddNodes(const TreeSnapshot& snapshot) {
    _allNodes.Set(snapshot._rootTransform, snapshot._rootTransform);
    const std::string name = snapshot.Name();
    _allNodeNames.Set(name, name);
    for (const std::string& childName : snapshot._childOrder) AddNodes(*snapshot._children.Get(childName));
}

engine::Transform* TreeSnapshot::Root() const {
    engine::SceneObject* root = _root.Get();
    return root ? &root->transform() : nullptr;
}

std::string TreeSnapshot::Name() const {
    engine::SceneObject* root = _root.Get();
    return root ? root->name() : std::string();
}

std::vector<const TreeSnapshot*> TreeSnapshot::Children() const {
    std::vector<const TreeSnapshot*> out;
    for (const std::string& name : _childOrder) out.push_back(_children.Get(name).get());
    return out;
}

const TreeSnapshot* TreeSnapshot::operator[](const std::string& name) const {
    return _children.Get(name).get();
}

bool TreeSnapshot::Contains(const engine::Transform* transform) const {
    return transform && _allNodes.contains(transform);
}

bool TreeSnapshot::Contains(std::string_view nodeName) const {
    return _allNodeNames.contains(std::string(nodeName));
}

std::string TreeSnapshot::Print(const std::string& tab, const TreeSnapshot& root) {
    std::string text = tab + " " + root.Name() + "\n";
    for (const TreeSnapshot* child : root.Children()) text += Print(tab + "\t", *child);
    return text;
}

}  // namespace Zintar
