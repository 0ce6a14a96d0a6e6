/*
 * Shifts an object up by the banner's height and back again, computing from the y recorded at
 * start. OnStart records that y, applies the current banner state and then listens to both banner
 * signals, which lead to the same UpdatePosition.
 */
#include "vexa/ads/AdjustToBannersHeightView.h"

#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void AdjustToBannersHeightView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(bannerAds);
    in.Into(bannerAdsShownSignal);
    in.Into(bannerAdsHiddenSignal);
}

void AdjustToBannersHeightView::OnStart() {
    GameView::OnStart();
    // A second pass would record an already shifted y as the original and add the listeners twice.
    if (started_) return;
    started_ = true;
    originalY_ = transform().position().y;
    LogPosition("original");
    // Covers a banner that was already showing before the listeners existed.
    UpdatePosition();
    if (bannerAdsShownSignal) shownId_ = bannerAdsShownSignal->AddListener([this] { UpdatePosition(); });
    if (bannerAdsHiddenSignal) hiddenId_ = bannerAdsHiddenSignal->AddListener([this] { UpdatePosition(); });
}

void AdjustToBannersHeightView::RemoveListeners() {
    if (bannerAdsShownSignal && shownId_) bannerAdsShownSignal->RemoveListener(shownId_);
    if (bannerAdsHiddenSignal && hiddenId_) bannerAdsHiddenSignal->RemoveListener(hiddenId_);
    shownId_ = hiddenId_ = {};
    GameView::RemoveListeners();
}

void AdjustToBannersHeightView::UpdatePosition() {
    LogPosition("before");
    engine::Vector3 position = transform().position();
    const bool showing = bannerAds && bannerAds->IsShowing();
    // Starts from the recorded y, not the current one, so repeated signals do not add up. With an
    // original y of 100, a share of 0.1 and a height of 1920, showing gives 292 however often it
    // is signalled, and hiding gives 100.
    position.y = originalY_ +
                 (showing ? bannerAds->GetAdHeightInPercentage() * static_cast<float>(engine::Screen::height()) : 0.0f);
    transform().SetPosition(position);
    LogPosition("after");
}

void AdjustToBannersHeightView::LogPosition(const char* stage) const {
    if (!engine::BuildInfo::isDebugBuild()) return;
    const engine::Vector3 p = transform().position();
    engine::Debug::Log("adjust to banner - " + sceneObject().name() + " ; position " + stage + " : (" +
                       std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")");
}

}  // namespace Zintar
