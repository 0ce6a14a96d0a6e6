/*
 * Shows and hides campaign content by location, in one of two ways. ShowLocation and HideLocation
 * ask the platform variant for a native view, after turning a scene rectangle into percentages of
 * the camera's pixel size where one is given. Show and Hide instead drive a video player of the
 * scene, which must have been registered for that location first, and then report its video id to
 * the same platform variant. Android calls pass through a common wrapper that answers with a
 * fallback when the Java object is absent or the call throws.
 */
#include "vexa/campaign/VexaNativeCampaign.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/native/IosVexaLibrary.h"
#include "vexa/campaign/VexaNativeCampaignVideoPlayer.h"

namespace Zintar::Plugins::Vexa {
namespace {

// A world point in screen pixels through the camera (the inverse of ScreenToWorldPoint).
engine::Vector2 WorldToScreen(const engine::Camera& camera, engine::Vector3 world) {
    const engine::Transform& t = camera.transform();
    // Subtracting the position and then undoing the rotation puts the point in camera space, so
    // local.z is the depth along the view axis that the perspective case needs.
    const engine::Vector3 local = engine::Quaternion::Inverse(t.rotation()) * (world - t.position());
    // Half the visible height at the point's depth. The field of view is in degrees, and pi / 360
    // both halves it and converts it to radians: 60 degrees at depth 10 gives 10 * tan(30
    // degrees), about 5.77.
    const float halfHeight = camera.orthographic
                                 ? camera.orthographicSize
                                 : local.z * std::tan(camera.fieldOfView * static_cast<float>(std::numbers::pi) / 360.0f);
    const float halfWidth = halfHeight * camera.aspect();
    // Maps -halfWidth..halfWidth to 0..1, so local.x 2.5 with halfWidth 5 gives 0.75. Points
    // outside the view are not clamped. A zero extent, as at depth 0 in perspective, gives the
    // centre instead of a division by zero.
    const float vx = halfWidth != 0 ? (local.x / halfWidth + 1) / 2 : 0.5f;
    const float vy = halfHeight != 0 ? (local.y / halfHeight + 1) / 2 : 0.5f;
    return {vx * static_cast<float>(camera.pixelWidth()), vy * static_cast<float>(camera.pixelHeight())};
}

// The scale of the outermost canvas above the rectangle (1 without one).
float RootCanvasScale(const engine::RectTransform& rect) {
    // The walk starts at the rectangle itself and goes on to the root, overwriting the scale at
    // each canvas, so the last one found wins. Only the x scale is read, and the caller applies it
    // to width and height alike.
    float scale = 1;
    for (engine::Transform* t = &rect.transform(); t != nullptr; t = t->parent())
        if (t->sceneObject().GetComponent<engine::Canvas>() != nullptr) scale = t->localScale().x;
    return scale;
}

// Tests for null first because building a std::string from a null pointer is undefined; null stays
// distinct from an empty text.
std::optional<std::string> Text(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

// Gives position and size as percentages of the camera's pixel size. For a 1000 x 2000 camera, a
// point at (500, 1500) becomes x 50, y 25, and a 300 x 100 rectangle under a canvas scale of 2
// becomes 60 x 10. The position comes from the transform, while rect() supplies only the size.
std::optional<CampaignRect> ConvertCampaignRect(const std::string& location, engine::RectTransform* rectTransform,
                                                engine::Camera* camera) {
    if (rectTransform == nullptr || camera == nullptr) {
        engine::Debug::LogError("VexaNativeCampaign::ShowLocation: rectTransform/camera is null. Will not display location - " +
                                location);
        return std::nullopt;
    }
    const engine::Vector2 p = WorldToScreen(*camera, rectTransform->transform().position());
    const double s = RootCanvasScale(*rectTransform);
    const double w = camera->pixelWidth();
    const double h = camera->pixelHeight();
    const engine::Rect r = rectTransform->rect();
    CampaignRect out;
    out.x = p.x / w * 100;
    // Screen y grows upwards here and the result counts from the top, hence the subtraction from
    // 100.
    out.y = 100 - p.y / h * 100;
    out.width = r.width * s / w * 100;
    out.height = r.height * s / h * 100;
    // The sign is reversed to go with the flipped y axis: a z angle of 30 gives -30.
    out.angle = -rectTransform->transform().eulerAngles().z;
    return out;
}

// A null rectangle or camera ends here with false, so the numeric overload, which does the
// platform's work, runs only with converted values.
bool NativeCampaignPlatform::ShowLocation(const std::string& location, engine::RectTransform* rectTransform,
                                          engine::Camera* camera) {
    const auto rect = ConvertCampaignRect(location, rectTransform, camera);
    if (!rect) return false;
    return ShowLocation(location, rect->x, rect->y, rect->width, rect->height, rect->angle);
}

// ---- iPhone ----

bool IPhoneVexaNativeCampaign::ShowLocation(const std::string& location, double x, double y, double w, double h,
                                            double angle) {
    return native::ios::vexaNativeCampaignShowLocation(location, x, y, w, h, angle);
}
bool IPhoneVexaNativeCampaign::HideLocation(const std::string& location) {
    return native::ios::vexaNativeCampaignHideLocation(location);
}
bool IPhoneVexaNativeCampaign::IsReady(const std::string& location) {
    return native::ios::vexaNativeCampaignIsLocationReady(location);
}
std::optional<std::string> IPhoneVexaNativeCampaign::GetVideoProperties(const std::string& location) {
    return Text(native::ios::vexaNativeCampaignGetLocationProperties(location));
}
void IPhoneVexaNativeCampaign::OnShown(const std::string& videoId, const std::string& location) {
    native::ios::vexaNativeCampaignOnShown(videoId, location);
}
void IPhoneVexaNativeCampaign::OnHide(const std::string& videoId) { native::ios::vexaNativeCampaignOnHidden(videoId); }
void IPhoneVexaNativeCampaign::OnClick(const std::string& videoId) { native::ios::vexaNativeCampaignOnClicked(videoId); }

// ---- Android ----

AndroidVexaNativeCampaign::AndroidVexaNativeCampaign(IVexaServiceManager* platform)
    : object_(platform, "getNativeCampaign", "AndroidVexaNativeCampaign") {}

// Logs the caller's own text and still returns the null, which CallJava turns into the fallback
// answer.
std::shared_ptr<native::JavaObject> AndroidVexaNativeCampaign::Object(const std::string& missingLog) {
    auto object = object_.Get();
    if (!object) engine::Debug::LogError(missingLog);
    return object;
}

namespace {

const char* const NullObject = "AndroidVexaNativeCampaign:: _nativeCampaignObject is null";

// Reading happens inside the try, so an answer that cannot be converted gives the fallback just as
// a failed call does. Answer is deduced from both fallback and read, so the two must agree
// exactly; that is why GetVideoProperties passes an empty std::optional<std::string> and not
// std::nullopt.
template <class Answer>
Answer CallJava(const std::shared_ptr<native::JavaObject>& object, const char* method, native::JavaArgs args,
                Answer fallback, Answer (*read)(const native::JavaValue&)) {
    if (!object) return fallback;
    try {
        return read(object->Call(method, std::move(args)));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaNativeCampaign::") + method + ": " + e.what());
        return fallback;
    }
}

// The null test comes first so that a null Java answer counts as false without being converted.
bool ReadBool(const native::JavaValue& v) { return !v.IsNull() && v.AsBool(); }
std::optional<std::string> ReadText(const native::JavaValue& v) { return v.AsString(); }
// Lets calls whose result does not matter use the same wrapper; their callers drop the bool.
bool Ignore(const native::JavaValue&) { return true; }

}  // namespace

bool AndroidVexaNativeCampaign::ShowLocation(const std::string& location, double x, double y, double w, double h,
                                             double angle) {
    return CallJava(Object(NullObject), "showLocation", {location, x, y, w, h, angle}, false, ReadBool);
}
bool AndroidVexaNativeCampaign::HideLocation(const std::string& location) {
    return CallJava(Object(NullObject), "hideLocation", {location}, false, ReadBool);
}
bool AndroidVexaNativeCampaign::IsReady(const std::string& location) {
    return CallJava(Object("AndroidVexaNativeCampaign::IsReady: _nativeCampaignObject is null"), "isReady", {location},
                    false, ReadBool);
}
std::optional<std::string> AndroidVexaNativeCampaign::GetVideoProperties(const std::string& location) {
    return CallJava(Object("AndroidVexaNativeCampaign::GetVideoProperties: _nativeCampaignObject is null"),
                    "getProperties", {location}, std::optional<std::string>(), ReadText);
}
void AndroidVexaNativeCampaign::OnShown(const std::string& videoId, const std::string& location) {
    CallJava(Object("AndroidVexaNativeCampaign::OnShown: _nativeCampaignObject is null"), "onShown",
             {videoId, location}, false, Ignore);
}
void AndroidVexaNativeCampaign::OnHide(const std::string& videoId) {
    CallJava(Object("AndroidVexaNativeCampaign::OnHide: _nativeCampaignObject is null"), "onHidden", {videoId}, false,
             Ignore);
}
void AndroidVexaNativeCampaign::OnClick(const std::string& videoId) {
    CallJava(Object("AndroidVexaNativeCampaign::OnClick: _nativeCampaignObject is null"), "onClicked", {videoId}, false,
             Ignore);
}

// ---- facade ----

VexaNativeCampaign::VexaNativeCampaign(IVexaServiceManager& manager) {
    // Each case sets impl_ or the constructor throws, so the methods below use it unchecked. A new
    // platform needs a case here.
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux:
            impl_ = std::make_unique<EditorVexaNativeCampaign>();
            // Read by Show, which hands it to the player's Play.
            editor_ = true;
            break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IPhoneVexaNativeCampaign>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaNativeCampaign>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaNativeCampaign.");
    }
}

bool VexaNativeCampaign::ShowLocation(const std::string& location, engine::RectTransform* rectTransform,
                                      engine::Camera* camera) {
    return impl_->ShowLocation(location, rectTransform, camera);
}
// The numbers go through unconverted, so callers must supply what ConvertCampaignRect would
// produce: percentages with y counted from the top.
bool VexaNativeCampaign::ShowLocation(const std::string& location, double x, double y, double w, double h,
                                      double angle) {
    return impl_->ShowLocation(location, x, y, w, h, angle);
}
bool VexaNativeCampaign::HideLocation(const std::string& location) { return impl_->HideLocation(location); }
bool VexaNativeCampaign::IsReady(const std::string& location) { return impl_->IsReady(location); }

void VexaNativeCampaign::OnShown(const std::string& videoId, const std::string& location) {
    engine::Debug::Log("VexaNativeCampaign::OnShown: " + videoId);
    impl_->OnShown(videoId, location);
}
void VexaNativeCampaign::OnHide(const std::string& videoId) {
    engine::Debug::Log("VexaNativeCampaign::OnHide: " + videoId);
    impl_->OnHide(videoId);
}
void VexaNativeCampaign::OnClick(const std::string& videoId) {
    engine::Debug::Log("VexaNativeCampaign::OnClick: " + videoId);
    impl_->OnClick(videoId);
}

std::optional<nlohmann::json> VexaNativeCampaign::GetVideoProperties(const std::string& location) {
    const std::optional<std::string> text = impl_->GetVideoProperties(location);
    engine::Debug::Log("VexaNativeCampaign::GetVideoProperties: location - " + location + " properties - " +
                       text.value_or("null"));
    if (!text) return std::nullopt;
    // With exceptions switched off, malformed text yields a discarded value, which is_object()
    // rejects along with valid JSON of another kind. "{" and "[1]" both give nullopt, while "{}"
    // gives an empty object.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

// emplace keeps an existing entry, so the first player registered for a location stays and a
// second one gets false.
bool VexaNativeCampaign::AddVideoPlayer(const std::string& location, VexaNativeCampaignVideoPlayer* player) {
    return players_.emplace(location, player).second;
}
// Erases by location without checking which player is stored, so only the player whose
// AddVideoPlayer returned true should be removed this way. An unknown location is ignored.
void VexaNativeCampaign::RemoveVideoPlayer(const std::string& location) { players_.erase(location); }
VexaNativeCampaignVideoPlayer* VexaNativeCampaign::VideoPlayer(const std::string& location) const {
    const auto it = players_.find(location);
    return it == players_.end() ? nullptr : it->second;
}

bool VexaNativeCampaign::Show(const std::string& location) {
    VexaNativeCampaignVideoPlayer* player = VideoPlayer(location);
    if (player == nullptr) {
        engine::Debug::LogWarning("VexaNativeCampaign::Show: " + location +
                                  " there is no video player for this location in the scene.");
        return false;
    }
    engine::Debug::Log("VexaNativeCampaign::Show: " + location + " will be played with the engine's video player");
    if (!player->Play(editor_)) {
        engine::Debug::LogWarning("VexaNativeCampaign::Show:videoPlayer " + player->name() +
                                  " returned false, so returning false.");
        return false;
    }
    // Reported only once Play has succeeded. A player with an empty video id still plays and
    // returns true, but nothing is reported.
    if (!player->VideoId().empty()) OnShown(player->VideoId(), location);
    return true;
}

bool VexaNativeCampaign::Hide(const std::string& location) {
    VexaNativeCampaignVideoPlayer* player = VideoPlayer(location);
    if (player == nullptr) {
        engine::Debug::LogWarning("VexaNativeCampaign::Hide: " + location +
                                  " there is no video player for this location in the scene.");
        return false;
    }
    engine::Debug::Log("VexaNativeCampaign::Hide: " + location + " the engine's video player will stop");
    player->Stop();
    // The id is read after Stop, so Stop must leave it in place for the hide to be reported. True
    // means that a registered player was told to stop, not that a video was running.
    if (!player->VideoId().empty()) OnHide(player->VideoId());
    return true;
}

}  // namespace Zintar::Plugins::Vexa
