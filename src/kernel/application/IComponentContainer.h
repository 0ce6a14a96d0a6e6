#pragma once
// Anything whose scene object's components can be fetched by type.
#include "platform/engine/SceneObject.h"

namespace Zintar {

class IComponentContainer {
public:
    virtual ~IComponentContainer() = default;

    // The first component of type T (or implementing T) on the container's object; nullptr when none.
    template <class T>
    T* GetComponent() const {
        return ContainerObject().GetComponent<T>();
    }

protected:
    virtual engine::SceneObject& ContainerObject() const = 0;
};

}  // namespace Zintar
