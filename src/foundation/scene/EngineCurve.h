#pragma once
// An ICurve over an engine animation curve.
#include "foundation/scene/ICurve.h"
#include "platform/engine/AnimationCurve.h"

namespace Zintar {

class EngineCurve final : public ICurve {
public:
    explicit EngineCurve(engine::AnimationCurve animationCurve)
        : _animationCurve(std::move(animationCurve)) {}
    // The curve's value at the ratio.
    float Get(float ratio) const override { return _animationCurve.Evaluate(ratio); }

private:
    engine::AnimationCurve _animationCurve;
};

}  // namespace Zintar
