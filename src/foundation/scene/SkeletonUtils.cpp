#include "foundation/scene/SkeletonUtils.h"

#include "foundation/scene/TransformExtensions.h"

namespace Zintar {

// Writes the node's own line first and then recurses into its children in index order, so parents
// precede their descendants.
std::string SkeletonUtils::PrintSkeleton(const std::string& tab, engine::Transform& root) {
    std::string text = tab + " " + root.sceneObject().name() + "\n";
    for (engine::Transform* child : TransformExtensions::GetChildren(root))
        text += PrintSkeleton(tab + "\t", *child);
    return text;
}

}  // namespace Zintar
