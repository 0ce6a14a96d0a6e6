/*
 * Drives a demo scene in which two handlers show and hide a native campaign view and a separate
 * component spins an object. Each handler fetches the campaign through one shared helper, and a
 * null from it becomes a false answer before any campaign call is made.
 */
#include "vexa/campaign/NativeCampaignDemo.h"

#include "platform/engine/BuildInfo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "vexa/campaign/VexaNativeCampaign.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {
namespace {

std::shared_ptr<VexaNativeCampaign> Campaign() {
    if (!engine::BuildInfo::isDebugBuild()) {
        engine::Debug::LogWarning("NativeCampaignDemoScene: demos act in development builds only");
        return nullptr;
    }
    // The cast also gives null when the manager's campaign is of another type, so the handlers
    // need just the one null test.
    return std::dynamic_pointer_cast<VexaNativeCampaign>(VexaMgr::Instance().GetNativeCampaign());
}

}  // namespace

void NativeCampaignDemoScene::OnStart() {
    if (!engine::BuildInfo::isDebugBuild()) return;
    if (canvas) canvas->SetActive(true);
    VexaMgr::Instance().Setup(std::nullopt, std::nullopt);
}

std::string NativeCampaignDemoScene::Location() const {
    return locationInput && !locationInput->text.empty() ? locationInput->text : std::string("homeScreen");
}

bool NativeCampaignDemoScene::OnShowClicked() {
    auto campaign = Campaign();
    return campaign && campaign->ShowLocation(Location(), area.Get(), uiCamera.Get());
}

bool NativeCampaignDemoScene::OnHideClicked() {
    auto campaign = Campaign();
    return campaign && campaign->HideLocation(Location());
}

void NativeCampaignDemoSceneCubeRotator::OnUpdate() {
    const engine::Vector3 e = transform().localEulerAngles();
    // Scaling by frame time keeps the turn independent of frame rate: speed 2 and a 0.5 s frame
    // add 1 degree.
    transform().SetLocalEulerAngles({e.x, e.y + speed * engine::Time::deltaTime(), e.z});
}

}  // namespace Zintar::Plugins::Vexa
