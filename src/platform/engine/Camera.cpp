/*
 * Keeps a list of created cameras, converts view points to world points and passes rendered images
 * through the receivers on the camera's object. OnCreate fills the list, and main() prunes and
 * searches it. The target texture, or else the screen, gives the pixel size; that size feeds
 * aspect(), which ViewportToWorldPoint needs, and ScreenToWorldPoint only rescales its input
 * before calling it.
 */
#include "platform/engine/Camera.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/Graphics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

namespace engine {

// CopyFrom leaves out renderCount_, so the copy counts from 0. The copy joins the camera list only
// when its own OnCreate runs.
Camera::Camera(const Camera& other) : CopyableComponent<Camera>(other) {
    CopyFrom(other);
}

namespace {

struct LiveCamera {
    std::weak_ptr<Object> weak;
    Camera* camera;
};

// Every camera created, in order; expired ones are dropped as main() meets them.
std::vector<LiveCamera>& Cameras() {
    static std::vector<LiveCamera> cameras;
    return cameras;
}

}  // namespace

void Camera::OnCreate() { Cameras().push_back({weak_from_this(), this}); }

Camera* Camera::main() {
    auto& cameras = Cameras();
    // The expiry test must come first: once the weak pointer has expired, the raw pointer beside
    // it dangles and must not be read.
    std::erase_if(cameras, [](const LiveCamera& c) { return c.weak.expired() || !c.camera->IsAlive(); });
    for (const LiveCamera& c : cameras) {
        if (!c.camera->enabled()) continue;
        const SceneObject& o = c.camera->sceneObject();
        if (o.activeInHierarchy() && o.CompareTag("MainCamera")) return c.camera;
    }
    return nullptr;
}

void Camera::CopyFrom(const Camera& other) {
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    depth = other.depth;
    cullingMask = other.cullingMask;
    eventMask = other.eventMask;
    backgroundColor = other.backgroundColor;
    targetTexture = other.targetTexture;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Degrees times pi / 360 is half the angle in radians. With a field of view of 60 and z = 10,
    // that is 10 * tan(30 degrees), about 5.77. An orthographic view has the same height at every
    // z.
    const float halfHeight =
        orthographic ? orthographicSize
                     : viewport.z * std::tan(fieldOfView * static_cast<float>(std::numbers::pi) / 360.0f);
    const float halfWidth = halfHeight * aspect();
    // Maps 0..1 to -1..1 around the view's centre: x = 0.5 gives 0, x = 1 gives +halfWidth.
    const Vector3 local{(2 * viewport.x - 1) * halfWidth, (2 * viewport.y - 1) * halfHeight, viewport.z};
    // A camera's view ignores its scale: only position and rotation place it.
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

void Camera::Render() {
    ++renderCount_;
    std::vector<IRenderImageReceiver*> receivers;
    for (Component* c : sceneObject().GetAllComponents())
        if (auto* r = dynamic_cast<IRenderImageReceiver*>(c); r && c->enabled()) receivers.push_back(r);
    const RenderTexture::Draw rendered{name(), nullptr, nullptr};
    // Without receivers no intermediate image is needed, so the request is recorded straight on
    // the target.
    if (receivers.empty()) {
        (targetTexture ? *targetTexture : *Graphics::screen()).Record(rendered);
        return;
    }
    auto image = std::make_shared<RenderTexture>(pixelWidth(), pixelHeight(), 24);
    image->Record(rendered);
    // With two receivers, the first writes a temporary texture, which the second reads as its
    // source while writing the target. The last destination is null when the camera draws to the
    // screen.
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        // Each receiver's result feeds the next; the last one writes the target.
        auto out = i + 1 == receivers.size()
                       ? targetTexture
                       : std::make_shared<RenderTexture>(pixelWidth(), pixelHeight(), 24);
        receivers[i]->OnRenderImage(image, out);
        image = out;
    }
}

}  // namespace engine
