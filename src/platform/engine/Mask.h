#pragma once
// A UI mask: what lies below its object in the hierarchy is shown only
// inside the object's rectangle (as the window draws it, and only there does
// it take clicks). The object's own image is drawn when `showMaskGraphic`;
// nested masks and scroll views clip to what they share.
#include "platform/engine/Component.h"

namespace engine {

class Mask final : public CopyableComponent<Mask> {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
