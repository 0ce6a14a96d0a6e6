#pragma once
// A value by ratio, for easing and progress shapes.
namespace Zintar {

class ICurve {
public:
    virtual ~ICurve() = default;
    virtual float Get(float ratio) const = 0;
};

}  // namespace Zintar
