#pragma once
// Touch and pointer questions about the UI and the world.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class TouchUtils final : public engine::CopyableComponent<TouchUtils> {
public:
    // Whether the default pointer, or else the finger of any current touch,
    // is over a UI element. A failure asking the event system (there is none,
    // for one) is logged as an error and answered false.
    static bool IsTouchingCanvas();

    // The world point under the first current touch (iOS and Android) or the
    // mouse (elsewhere), at a distance of the camera's |z| in front of it.
    // Throws std::logic_error on a phone with no touch down.
    static engine::Vector3 TouchPointToWorldPoint(engine::Camera& contentCamera);
};

}  // namespace Zintar
