/*
 * Answers pointer questions by asking the event system about the UI and by projecting a screen
 * position through a camera into the world.
 */
#include "foundation/scene/TouchUtils.h"

#include <cmath>
#include <stdexcept>

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Application.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"

namespace Zintar {

namespace {

bool IsPhone(engine::RuntimePlatform platform) {
    return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace

bool TouchUtils::IsTouchingCanvas() {
    try {
        engine::EventSystem* events = engine::EventSystem::current();
        // Thrown to the handler below, so a missing event system is logged and answered like any
        // other failure.
        if (!events) throw engine::MissingReferenceError("there is no current event system");
        if (events->IsPointerOverGameObject()) return true;
        for (const engine::Touch& touch : engine::Input::touches())
            if (events->IsPointerOverGameObject(touch.fingerId)) return true;
        return false;
    } catch (const std::exception& e) {
        CoreLogger::LogError(e.what());
        return false;
    }
}

engine::Vector3 TouchUtils::TouchPointToWorldPoint(engine::Camera& contentCamera) {
    engine::Vector3 screen;
    if (IsPhone(engine::Application::platform())) {
        if (engine::Input::touchCount() == 0)
            throw std::logic_error("TouchUtils.TouchPointToWorldPoint: no touch is down");
        const engine::Vector2 position = engine::Input::GetTouch(0).position;
        screen = {position.x, position.y, 0};
    } else {
        screen = engine::Input::mousePosition();
    }
    // ScreenToWorldPoint reads z as the distance from the camera. For a camera at z -10 looking
    // straight along +z, the depth 10 puts the result on the plane z = 0.
    screen.z = std::abs(contentCamera.transform().position().z);
    return contentCamera.ScreenToWorldPoint(screen);
}

}  // namespace Zintar
