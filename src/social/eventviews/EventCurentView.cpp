/*
 * Shows the event the player is registered in, with its banner. OnRegister must run before
 * OnStart: it fetches the current and available events, and OnStart chooses the first of each and
 * starts the banner load.
 */
#include "social/eventviews/EventCurentView.h"

#include "social/eventviews/BannerRoutine.h"

namespace Zintar {

void EventCurentView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(eventSystemService);
    in.IntoOptional(remoteImageService);
}

void EventCurentView::OnRegister() {
    MainView::OnRegister();
    currentEvents_ = eventSystemService->GetCurrentEvents();
    availableEvents_ = eventSystemService->GetAvailableEvents();
}

void EventCurentView::OnStart() {
    MainView::OnStart();
    if (!currentEvents_.empty()) chosenCurrent_ = currentEvents_.front();
    if (!availableEvents_.empty()) chosenAvailable_ = availableEvents_.front();
    // The banner comes from the available event's first asset, not from the player's row. No
    // event, no asset or no image service leaves the image as the layout set it.
    if (!chosenAvailable_ || chosenAvailable_->assets.empty() || !remoteImageService) return;
    const auto& url = chosenAvailable_->assets.front().value;
    // The asset's value may be absent as well as empty, and either way there is nothing to
    // download.
    if (!url || url->empty()) return;
    bannerLoad_ = remoteImageService->getCachedDownload(*url);
    StartCoroutine(SetBanner(bannerLoad_, engine::Ref<engine::RawImage>(bannerImage)));
}

void EventCurentView::Go() {
    if (!chosenCurrent_) return;
    [[maybe_unused]] const auto& levels = eventSystemService->eventConfigModel->GetLevels(chosenCurrent_->id);
}

const engine::MessageTable* EventCurentView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("Go", &EventCurentView::Go);
    return &table;
}

}  // namespace Zintar
