/*
 * Reads and writes the last charge time on the loaded energy row, testing data_ before each access
 * because the row may be absent.
 */
#include "economy/energy/EnergyStateModel.h"

namespace Zintar {

std::string EnergyStateModel::LastChargeTime() const {
    return data_ ? data_->lastChargeTime : std::string(EnergyStateData::ZeroDateText);
}

bool EnergyStateModel::LastChargeTime(const std::string& value) {
    if (!data_) {
        logger.LogError(class_, "cannot set the last charge time to " + value + ", the energy row could not be read");
        return false;
    }
    data_->lastChargeTime = value;
    return Save();
}

}  // namespace Zintar
