/*
 * Answers the game's rate-us questions by passing them to the SDK service that Init picks up. Each
 * call tests that pointer, so the SDK manager must exist before Init runs for any of them to have
 * an effect.
 */
#include "popups/rateus/RateUsService.h"

#include "vexa/core/VexaMgr.h"

namespace Zintar {

void RateUsService::Init() {
    if (auto* mgr = Plugins::Vexa::VexaMgr::Existing()) vexaRateUs = mgr->GetRateUs();
}

bool RateUsService::SmallSatisfactionPointReached() {
    return vexaRateUs && vexaRateUs->SmallSatisfactionPointReached();
}

bool RateUsService::LargeSatisfactionPointReached() {
    return vexaRateUs && vexaRateUs->LargeSatisfactionPointReached();
}

bool RateUsService::ShouldShowRateUs() { return serviceActive && vexaRateUs && vexaRateUs->ShouldShowRateUs(); }

// serviceActive is not consulted here: it holds back only ShouldShowRateUs.
void RateUsService::Show() {
    if (vexaRateUs) vexaRateUs->Show(0);
}

void RateUsService::DialogResultEvent(RateUsDialogResult result, bool neverShow) {
    if (!vexaRateUs) return;
    if (result == RateUsDialogResult::Rate) vexaRateUs->Show(0);
    if (neverShow) vexaRateUs->NeverShow();
}

}  // namespace Zintar
