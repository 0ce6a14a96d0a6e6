#pragma once
// The SDK's native campaign: cross-promotion drawn by the native side over a
// rectangle of the game's UI ("homeScreen"), or a promotional video that the
// game plays with the engine's video player in such a rectangle. The facade
// picks its platform variant at construction (editor, iPhone, Android; any
// other platform throws) and keeps the video players of the scene by location.
//
// Rules:
//   - Both ShowLocation forms, HideLocation and IsReady go to the variant;
//     OnShown, OnHide and OnClick are logged ("VexaNativeCampaign::OnShown: "
//     + id, ...) and go to the variant.
//   - GetVideoProperties logs the variant's text and answers it parsed when it
//     is a JSON object; none for no text, text that is not JSON, or another value.
//   - Show plays the location's registered player (editor mode on the editor
//     variant) and reports OnShown when the player has a video id; Hide stops
//     it and reports OnHide. Without a player both warn and answer false.
//   - One player per location: a second AddVideoPlayer for it is refused.
//   - The rectangle form converts the rectangle (Android, iPhone): x and y of
//     its world position on the screen in percent, y from the top; width and
//     height scaled by the root canvas's scale, in percent of the screen;
//     angle the negated z rotation. No rectangle or camera: an error, false.
//   - Android: the Java campaign object comes from the service manager's
//     getNativeCampaign() when first needed; without it each call logs its
//     error and answers false or none. Show answers false (the native side
//     plays no engine video); Hide is HideLocation.
//   - Editor: the number form false, the rectangle form true, HideLocation
//     true, no properties, IsReady false; the reports do nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "vexa/core/AndroidServiceObject.h"
#include "vexa/core/IVexaService.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace Zintar::Plugins::Vexa {

class VexaNativeCampaignVideoPlayer;

// A platform variant: both interfaces, and the rectangle form.
class NativeCampaignPlatform : public IVexaNativeCampaign, public IVexaNativeCampaignInternal {
public:
    virtual bool ShowLocation(const std::string& location, engine::RectTransform* rectTransform, engine::Camera* camera);
    using IVexaNativeCampaign::ShowLocation;
    bool Show(const std::string&) override { return false; }
    void vexaStartedEvent() override {}
};

// The rectangle in screen percentages; none (and the error logged) without a rectangle or camera.
struct CampaignRect {
    double x = 0, y = 0, width = 0, height = 0, angle = 0;
};
std::optional<CampaignRect> ConvertCampaignRect(const std::string& location, engine::RectTransform* rectTransform,
                                                engine::Camera* camera);

class EditorVexaNativeCampaign final : public NativeCampaignPlatform {
public:
    bool ShowLocation(const std::string&, engine::RectTransform*, engine::Camera*) override { return true; }
    bool ShowLocation(const std::string&, double, double, double, double, double) override { return false; }
    bool HideLocation(const std::string&) override { return true; }
    bool Hide(const std::string&) override { return false; }
    bool IsReady(const std::string&) override { return false; }
    std::optional<std::string> GetVideoProperties(const std::string&) override { return std::nullopt; }
    void OnShown(const std::string&, const std::string&) override {}
    void OnHide(const std::string&) override {}
    void OnClick(const std::string&) override {}
};

class IPhoneVexaNativeCampaign final : public NativeCampaignPlatform {
public:
    bool ShowLocation(const std::string& location, double x, double y, double w, double h, double angle) override;
    bool HideLocation(const std::string& location) override;
    bool Hide(const std::string& location) override { return HideLocation(location); }
    bool IsReady(const std::string& location) override;
    std::optional<std::string> GetVideoProperties(const std::string& location) override;
    void OnShown(const std::string& videoId, const std::string& location) override;
    void OnHide(const std::string& videoId) override;
    void OnClick(const std::string& videoId) override;
};

class AndroidVexaNativeCampaign final : public NativeCampaignPlatform {
public:
    explicit AndroidVexaNativeCampaign(IVexaServiceManager* platform);
    bool ShowLocation(const std::string& location, double x, double y, double w, double h, double angle) override;
    bool HideLocation(const std::string& location) override;
    bool Hide(const std::string& location) override { return HideLocation(location); }
    bool IsReady(const std::string& location) override;
    std::optional<std::string> GetVideoProperties(const std::string& location) override;
    void OnShown(const std::string& videoId, const std::string& location) override;
    void OnHide(const std::string& videoId) override;
    void OnClick(const std::string& videoId) override;

private:
    std::shared_ptr<native::JavaObject> Object(const std::string& missingLog);
    AndroidServiceObject object_;
};

class VexaNativeCampaign final : public IVexaNativeCampaign {
public:
    explicit VexaNativeCampaign(IVexaServiceManager& manager);

    bool ShowLocation(const std::string& location, engine::RectTransform* rectTransform, engine::Camera* camera);
    bool ShowLocation(const std::string& location, double xPosition, double yPosition, double width, double height,
                      double angle) override;
    bool Show(const std::string& location) override;
    bool HideLocation(const std::string& location) override;
    bool Hide(const std::string& location) override;
    bool IsReady(const std::string& location) override;
    void vexaStartedEvent() override {}

    std::optional<nlohmann::json> GetVideoProperties(const std::string& location);
    void OnShown(const std::string& videoId, const std::string& location);
    void OnHide(const std::string& videoId);
    void OnClick(const std::string& videoId);

    // False when the location has a player already.
    bool AddVideoPlayer(const std::string& location, VexaNativeCampaignVideoPlayer* player);
    void RemoveVideoPlayer(const std::string& location);
    VexaNativeCampaignVideoPlayer* VideoPlayer(const std::string& location) const;

    NativeCampaignPlatform& Implementation() const { return *impl_; }
    bool IsEditor() const { return editor_; }

private:
    std::unique_ptr<NativeCampaignPlatform> impl_;
    std::map<std::string, VexaNativeCampaignVideoPlayer*> players_;
    bool editor_ = false;
};

}  // namespace Zintar::Plugins::Vexa
