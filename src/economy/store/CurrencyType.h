#pragma once
// How the store is asked to pay for an item.
#include <string>

namespace Zintar {

// AutoDetect: the item's costs when it has any, else its in-app product.
// VirtualCurrency: the item's costs. HardCurrency: its in-app product.
enum class CurrencyType : int { AutoDetect = 0, VirtualCurrency = 1, HardCurrency = 2 };

// The member's name; for a value without a member, its number.
std::string ToString(CurrencyType type);

}  // namespace Zintar
