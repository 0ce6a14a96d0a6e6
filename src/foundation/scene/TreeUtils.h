#pragma once
// Euler tours of transform trees: a node, then for each child in order the
// child's tour followed by the node again. A tree of n nodes gives 2n - 1
// entries, beginning and ending with the root.
#include <vector>

#include "platform/engine/Transform.h"

namespace Zintar {

class TreeUtils {
public:
    static std::vector<engine::Transform*> GetEulerianPath(engine::Transform& root);
    // Appends the tour of the subtree under root to the path.
    static void EulerTour(std::vector<engine::Transform*>& path, engine::Transform& root);
};

}  // namespace Zintar
