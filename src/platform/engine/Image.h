#pragma once
// The UI image: a sprite with a tint, optionally drawn partly filled.
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace engine {

class Image final : public CopyableComponent<Image> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Which way a radial fill runs.
    bool fillClockwise = true;
    int fillOrigin = 0;
    // Whether a pointer stops at this image (a pin or badge drawn over a
    // button lets the click through to it when false).
    bool raycastTarget = true;

    // The filled part, 0..1.
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN is taken as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
