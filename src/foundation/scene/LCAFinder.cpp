/*
 * Answers ancestor queries from tables that the constructor fills in one recursive walk. A node's
 * number indexes both nodes_ and objects_, so the two must grow together. FindLCA maps each
 * transform to its first place on the tour, checks that both objects still live, and scans the
 * stretch between them.
 */
#include "foundation/scene/LCAFinder.h"

#include <algorithm>
#include <limits>

namespace Zintar {

LCAFinder::LCAFinder(engine::Transform& root) : root_(&root) {
    nodes_.push_back(&root);
    objects_.emplace_back(&root.sceneObject());
    Tour(0);
}

// For a root with children A and B, where A has child C, the numbers are root 0, A 1, C 2, B 3 and
// the tour is 0 1 2 1 0 3 0.
void LCAFinder::Tour(std::int32_t number) {
    engine::Transform* node = nodes_[static_cast<std::size_t>(number)];
    nodeIndex_.Set(node, NodeRegistry{node, static_cast<std::int32_t>(eulerianPath_.size())});
    eulerianPath_.push_back(number);
    for (int i = 0; i < node->childCount(); ++i) {
        engine::Transform* child = node->GetChild(i);
        nodes_.push_back(child);
        objects_.emplace_back(&child->sceneObject());
        Tour(static_cast<std::int32_t>(nodes_.size()) - 1);
        eulerianPath_.push_back(number);
    }
}

engine::Transform* LCAFinder::Node(std::int32_t number) const {
    const auto index = static_cast<std::size_t>(number);
    return objects_[index] ? nodes_[index] : nullptr;
}

Sequence<engine::Transform*> LCAFinder::EulerianPath() const {
    return Sequence<engine::Transform*>::FromSteps([this] {
        return [this, index = std::size_t{0}]() mutable -> std::optional<engine::Transform*> {
            if (index >= eulerianPath_.size()) return std::nullopt;
            return nodes_[static_cast<std::size_t>(eulerianPath_[index++])];
        };
    });
}

engine::Transform* LCAFinder::FindLCA(engine::Transform* a, engine::Transform* b) const {
    const auto& first = nodeIndex_.Get(a);
    if (!first) return nullptr;
    const auto& second = nodeIndex_.Get(b);
    if (!second) return nullptr;
    // A destroyed node's address may since belong to another object.
    auto alive = [this](const NodeRegistry& r) {
        return Node(eulerianPath_[static_cast<std::size_t>(r.firstVisitIndex)]) != nullptr;
    };
    if (!alive(*first) || !alive(*second)) return nullptr;
    // Equal nodes must leave here, since their scan range would be empty and lowest would stay at
    // the maximum, which is no valid node number.
    if (a == b) return a;
    const std::int32_t lo = std::min(first->firstVisitIndex, second->firstVisitIndex);
    const std::int32_t hi = std::max(first->firstVisitIndex, second->firstVisitIndex);
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    // The entry at hi can be left out: it is the later node's first visit, and the entry before it
    // is that node's parent, whose number is smaller. In the tour 0 1 2 1 0 3 0, nodes 2 and 3 are
    // first visited at 2 and 5; entries 2 to 4 hold 2, 1, 0, so the root is the answer.
    for (std::int32_t i = lo; i < hi; ++i)
        if (eulerianPath_[static_cast<std::size_t>(i)] < lowest)
            lowest = eulerianPath_[static_cast<std::size_t>(i)];
    return Node(lowest);
}

engine::Transform* LCAFinder::FindLCA(std::span<engine::Transform* const> nodes) const {
    if (nodes.empty()) return nullptr;
    engine::Transform* result = nodes.front();
    // Once a step gives nullptr, the remaining steps give nullptr too.
    for (std::size_t i = 1; i < nodes.size(); ++i) result = FindLCA(result, nodes[i]);
    return result;
}

}  // namespace Zintar
