#pragma once
// How a corridor door was opened (DoorsController::UnlockingType).

namespace Zintar {

enum class UnlockingType : int {
    GRADUATING_CAPS = 0,
    IAP = 1,
};

}  // namespace Zintar
