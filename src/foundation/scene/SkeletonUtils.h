#pragma once
// Text of a live transform tree, one indented line per node (same-name
// siblings each listed).
#include <string>

#include "platform/engine/Transform.h"

namespace Zintar {

class SkeletonUtils {
public:
    static std::string PrintSkeleton(engine::Transform& root) { return PrintSkeleton("", root); }
    // The tab, a blank, the root's name and a line feed, then each child with one more tab.
    static std::string PrintSkeleton(const std::string& tab, engine::Transform& root);
};

}  // namespace Zintar
