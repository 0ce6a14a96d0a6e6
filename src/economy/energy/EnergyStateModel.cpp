#include "economy/energy/EnergyStateModel.h"

namespace Zintar {

std::string EnergyStateModel::LastChargeTime() const {
    return _data ? _data->lastChargeTime : std::string(EnergyStateData::ZeroDateText);
}

bool EnergyStateModel::LastChargeTime(const std::string& value) {
    if (!_data) {
        logger.LogError(_class, "cannot set the last charge time to " + value + ", the energy row could not be read");
        return false;
    }
    _data->lastChargeTime = value;
    return Save();
}

}  // namespace Zintar
