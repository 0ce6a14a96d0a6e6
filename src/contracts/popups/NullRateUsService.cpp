/*
 * Answers rate-us calls without keeping any state: the three queries log and return false, and the
 * remaining methods only log, so no call affects a later one.
 */
#include "contracts/popups/NullRateUsService.h"

#include "platform/engine/Debug.h"

namespace Zintar {

bool NullRateUsService::SmallSatisfactionPointReached() {
    engine::Debug::Log("NullRateUsService : SmallSatisfactionPointReached");
    return false;
}

bool NullRateUsService::LargeSatisfactionPointReached() {
    engine::Debug::Log("NullRateUsService : LargeSatisfactionPointReached");
    return false;
}

bool NullRateUsService::ShouldShowRateUs() {
    engine::Debug::Log("NullRateUsService : ShouldShowRateUs");
    return false;
}

void NullRateUsService::Show() { engine::Debug::Log("NullRateUsService : Show"); }

// Both arguments are dropped: even Rate opens no store page, and a never-show choice is not
// remembered.
void NullRateUsService::DialogResultEvent(RateUsDialogResult, bool) { engine::Debug::Log("Obsolete function call"); }

void NullRateUsService::SetActive(bool) { engine::Debug::Log("NullRateUsService : SetActive"); }

}  // namespace Zintar
