#include "contracts/popups/NullRateUsService.h"

#include "platform/engine/Debug.h"

namespace Zintar {

bool NullRateUsService::ShouldShowRateUs() {
    engine::Debug::Log("NullRateUsService : ShouldShowRateUs");
    return false;
}

void NullRateUsService::Show() { engine::Debug::Log("NullRateUsService : Show"); }

}  // namespace Zintar
