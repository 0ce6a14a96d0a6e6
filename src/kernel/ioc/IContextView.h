#pragma once
// The context-view role: a scene component that holds a context. Views that
// find no context of their own join the context of the nearest holder above
// them in the scene tree.
namespace ioc {
class Context;
}

namespace Zintar {

class IContextView {
public:
    virtual ~IContextView() = default;
    // The held context; nullptr before it is made and after it has ended.
    virtual ioc::Context* context() const = 0;
};

}  // namespace Zintar
