#pragma once
// Visits every node of a subtree exactly once, in plain pre-order (a node,
// then child 0's subtree, child 1's, ...). The visitor's result does not
// steer the walk.
#include <functional>

#include "platform/engine/Transform.h"

namespace Zintar {

class TreeVisitor {
public:
    static void Visit(engine::Transform& node, const std::function<bool(engine::Transform&)>& visitor);
};

}  // namespace Zintar
