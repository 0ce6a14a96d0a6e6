#pragma once
// An ICurve over an engine animation curve.
#include "foundation/scene/ICurve.h"
#include "platform/engine/AnimationCurve.h"

namespace Zintar {

class EngineCurve final : public ICurve {
public:
    explicit EngineCurve(engine::AnimationCurve animationCurve)
        : animationCurve_(std::move(animationCurve)) {}
    // The curve's value at the ratio.
    float Get(float ratio) const override { return animationCurve_.Evaluate(ratio); }

private:
    engine::AnimationCurve animationCurve_;
};

}  // namespace Zintar
