#pragma once
// The region a camera may show, by its four edges in world units. Of left
// and right the x and z are read, of top and bottom the y and z (z is the
// depth of that edge).
#include "platform/engine/Vector3.h"

namespace Zintar {

struct Edges {
    engine::Vector3 left;
    engine::Vector3 right;
    engine::Vector3 top;
    engine::Vector3 bottom;
};

}  // namespace Zintar
