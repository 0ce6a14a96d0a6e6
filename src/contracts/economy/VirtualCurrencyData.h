#pragma once
// One currency amount of a reward transaction, as handed to analytics.
#include <string>

namespace Zintar {

class VirtualCurrencyData {
public:
    int virtualCurrencyAmount = 0;
    std::string virtualCurrencyName;
    std::string virtualCurrencyType;

    VirtualCurrencyData() = default;
    VirtualCurrencyData(int amount, std::string name, std::string type);

    // "[VirtualCurrencyData] Amount: {0} Name: {1} Type: {2}"
    std::string ToString() const;
};

}  // namespace Zintar
