#pragma once
// Why a revive is offered (ModalPopupRevive::ReasonForRevive).

namespace Zintar {

enum class ReasonForRevive : int {
    CAUGHT = 0,
    LEVEL_TIME_OUT = 1,
    OBJECTIVE_FAILED = 2,
    UNDEFINED = 3,
};

}  // namespace Zintar
