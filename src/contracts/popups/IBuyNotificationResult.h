#pragma once
// What the map's animation relay reads of the buy-notification view on its
// object when the notice's out animation ends: the result it showed and the
// currency that was lacking (empty when none).
#include <string>

#include "contracts/economy/BuyItemResultCode.h"

namespace Zintar {

class IBuyNotificationResult {
public:
    virtual ~IBuyNotificationResult() = default;
    virtual BuyItemResultCode ResultCode() const = 0;
    virtual std::string InsufficientCurrencyType() const = 0;
};

}  // namespace Zintar
