#pragma once
// Lowest common ancestors in one transform tree, read once at construction.
//
// Nodes are numbered in pre-order (the root 0, a node before its
// descendants), and the Euler tour lists node numbers. The ancestor of two
// nodes is the smallest number on the tour between their first visits, found
// by a linear scan (no range-minimum table). Nodes added to the tree later
// are outside the finder; a node destroyed since is answered as outside too.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "foundation/collections/DefaultingDictionary.h"
#include "foundation/scene/Sequence.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class LCAFinder {
public:
    struct NodeRegistry {
        engine::Transform* transform = nullptr;
        // Index in the tour of the node's first entry.
        std::int32_t firstVisitIndex = 0;
    };

    explicit LCAFinder(engine::Transform& root);

    // The transforms along the Euler tour. The finder must outlive the sequence.
    Sequence<engine::Transform*> EulerianPath() const;

    // The lowest common ancestor; nullptr when either is outside the tree (or nullptr).
    engine::Transform* FindLCA(engine::Transform* a, engine::Transform* b) const;
    // Folds the pairwise search over the nodes in order: nullptr for none, the
    // node itself for one (whether or not it is in the tree).
    engine::Transform* FindLCA(std::span<engine::Transform* const> nodes) const;
    engine::Transform* FindLCA(std::initializer_list<engine::Transform*> nodes) const {
        return FindLCA(std::span<engine::Transform* const>(nodes.begin(), nodes.size()));
    }
    engine::Transform* FindLCA() const { return nullptr; }

private:
    void Tour(std::int32_t number);
    // The node of that number while its object lives.
    engine::Transform* Node(std::int32_t number) const;

    engine::Transform* root_;
    std::vector<engine::Transform*> nodes_;
    // Liveness of each node, by number.
    std::vector<engine::Ref<engine::SceneObject>> objects_;
    std::vector<std::int32_t> eulerianPath_;
    DefaultingDictionary<const engine::Transform*, std::optional<NodeRegistry>> nodeIndex_{std::nullopt};
};

}  // namespace Zintar
