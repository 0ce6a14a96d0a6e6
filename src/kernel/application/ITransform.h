#pragma once
// Anything that sits on a scene object and hands out that object's transform.
#include "platform/engine/Transform.h"

namespace Zintar {

class ITransform {
public:
    virtual ~ITransform() = default;
    virtual engine::Transform& Transform() const = 0;
};

}  // namespace Zintar
