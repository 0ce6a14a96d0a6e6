/*
 * Backs the framework rate-us popup. Its start records the display time through the state model,
 * and each button message reports one answer to the rate-us service. The handlers do not close the
 * popup themselves.
 */
#include "popups/rateus/RateUsView.h"

namespace Zintar {

void RateUsView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(rateUsService);
    in.Into(rateUsStateModel);
}

// A clone copies the toggle reference from its source; remapping points it at the clone's own
// toggle, so the answer is read from the right one.
void RateUsView::RemapReferences(const engine::CloneMap& map) {
    MainView::RemapReferences(map);
    map.Remap(neverShowToggle);
}

const engine::MessageTable* RateUsView::Messages() const {
    // Built once, on the first call, starting from the base view's table so that its messages are
    // still handled.
    static const engine::MessageTable table = engine::MessageTable(MainView::Messages())
                                                  .Add("OnCloseClicked", &RateUsView::OnCloseClicked)
                                                  .Add("OnLaterClicked", &RateUsView::OnLaterClicked)
                                                  .Add("OnRateClicked", &RateUsView::OnRateClicked);
    return &table;
}

void RateUsView::OnStart() {
    MainView::OnStart();
    if (rateUsStateModel) rateUsStateModel->LastDisplayed(RateUsStateData::Clock::now());
}

// A missing toggle counts as off.
bool RateUsView::Toggle() const {
    auto* toggle = neverShowToggle.Get();
    return toggle && toggle->isOn();
}

void RateUsView::OnCloseClicked() {
    if (rateUsService) rateUsService->DialogResultEvent(RateUsDialogResult::Close, Toggle());
}

void RateUsView::OnLaterClicked() {
    if (rateUsService) rateUsService->DialogResultEvent(RateUsDialogResult::Later, Toggle());
}

void RateUsView::OnRateClicked() {
    if (rateUsService) rateUsService->DialogResultEvent(RateUsDialogResult::Rate, true);
}

}  // namespace Zintar
