#pragma once
// The energy row as a player-state model: one property, the last charge time.
// Writing it saves the whole row at once (marking it for the next sync).
#include <string>

#include "data/models/StateModel.h"
#include "economy/energy/EnergyStateData.h"

namespace Zintar {

class EnergyStateModel final : public StateModel<EnergyStateData> {
public:
    using StateModel::StateModel;

    // The stored text; the zero date while the row could not be read.
    std::string LastChargeTime() const;
    // Stores the text and saves the row; false when the save failed (the
    // value stays in memory) or the row could not be read (nothing changes,
    // so an unreadable row is never overwritten).
    bool LastChargeTime(const std::string& value);
};

}  // namespace Zintar
