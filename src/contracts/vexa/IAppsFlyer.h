#pragma once
// The attribution service as the game sees it: purchase revenue.
#include <string>

namespace Zintar {

class IAppsFlyer {
public:
    virtual ~IAppsFlyer() = default;
    virtual void ReportPurchase(const std::string& price, const std::string& currency) = 0;
};

}  // namespace Zintar
