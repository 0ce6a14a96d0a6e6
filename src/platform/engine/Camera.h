#pragma once
// Cameras as data: projection settings, placement from the object's
// transform, viewport and screen points to world points, a target texture,
// and render requests that are recorded rather than drawn.
#include <cstdint>
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Vector3.h"

namespace engine {

// A component on a camera's object that post-processes the camera's image:
// called by Camera::Render with the rendered image and where the result goes
// (none: the screen). A receiver that draws nothing leaves the destination as it was.
class IRenderImageReceiver {
public:
    virtual ~IRenderImageReceiver() = default;
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
};

class Camera final : public CopyableComponent<Camera> {
public:
    Camera() = default;
    // A copy has the original's settings and has rendered nothing.
    Camera(const Camera& other);

    // The first enabled camera, on an object active in the hierarchy, whose
    // object is tagged "MainCamera", in the order the cameras were created;
    // none when there is none. Walks the cameras only, not the scene.
    static Camera* main();

    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, in degrees, for perspective
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    std::int32_t cullingMask = -1;
    // Layers whose objects take touch events through this camera; 0: none.
    std::int32_t eventMask = -1;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    // Where Render draws; none: the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // Every setting above taken from the other camera (placement is the transform's).
    void CopyFrom(const Camera& other);

    // The target texture's size, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // A viewport point ((0, 0) lower left, (1, 1) upper right; z the distance
    // in front of the camera along its view direction) in world space.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // A screen point in pixels (z the distance in front of the camera) in world space.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // Renders once: the camera's image goes through the enabled
    // IRenderImageReceiver components of its object, in component order, into
    // the target texture (or the screen). Works on a disabled camera too.
    void Render();
    // Render requests so far.
    int renderCount() const { return renderCount_; }

protected:
    void OnCreate() override;

private:
    int renderCount_ = 0;
};

// Hears the scene's audio for the camera it sits with; only its switch matters here.
class AudioListener final : public CopyableComponent<AudioListener> {};

}  // namespace engine
