#pragma once
// Copying whole subtrees.
#include "platform/engine/Transform.h"

namespace Zintar {

class TreeOperations {
public:
    // A copy of the transform's object with its whole subtree, as a root at
    // the source's world placement (the engine names it "<name>(Clone)"
    // unless keepName gives it the source's name). nullptr for nullptr.
    static engine::Transform* Clone(engine::Transform* transform, bool keepName);
};

}  // namespace Zintar
