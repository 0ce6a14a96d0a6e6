/*
 * Builds the tour by recursion, appending the parent again after each child returns: R with leaves
 * A and B gives R, A, R, B, R.
 */
#include "foundation/scene/TreeUtils.h"

namespace Zintar {

std::vector<engine::Transform*> TreeUtils::GetEulerianPath(engine::Transform& root) {
    std::vector<engine::Transform*> path;
    EulerTour(path, root);
    return path;
}

void TreeUtils::EulerTour(std::vector<engine::Transform*>& path, engine::Transform& root) {
    path.push_back(&root);
    for (int i = 0; i < root.childCount(); ++i) {
        EulerTour(path, *root.GetChild(i));
        path.push_back(&root);
    }
}

}  // namespace Zintar
