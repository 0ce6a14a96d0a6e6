#pragma once
// The end of a restore, remembered for the restore button.
#include "kernel/ioc/GameCommand.h"

namespace Zintar {

// Remembers, on every PurchasesRestoredSignal and whatever its success flag,
// that a restore has ended: the preference "restoredPurchases" = 1.
class PurchasesRestoredCommand final : public GameCommand {
public:
    void Execute() override;
};

}  // namespace Zintar
