#pragma once
// One item of a reward transaction, as handed to analytics.
#include <string>

namespace Zintar {

class TransactionItemData {
public:
    int itemAmount = 0;
    std::string itemName;
    std::string itemType;

    TransactionItemData() = default;
    TransactionItemData(int amount, std::string name, std::string type);

    // "[TransactionItemData] Amount: {0} Name: {1} Type: {2}"
    std::string ToString() const;
};

}  // namespace Zintar
