/*
 * Walks a subtree by recursion, calling the visitor before it reads the node's child count.
 */
#include "foundation/scene/TreeVisitor.h"

namespace Zintar {

void TreeVisitor::Visit(engine::Transform& node, const std::function<bool(engine::Transform&)>& visitor) {
    (void)visitor(node);
    for (int i = 0; i < node.childCount(); ++i) Visit(*node.GetChild(i), visitor);
}

}  // namespace Zintar
