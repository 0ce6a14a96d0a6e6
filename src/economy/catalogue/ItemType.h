#pragma once
// The kinds of catalogue rows.
#include <string>

namespace Zintar {

// Item: an inventory item (power-up level, costume, token, door, marker).
// Currency: a currency pack; granting it credits the currency its
// itemTypeKey names. Reward: granting it claims the reward its itemTypeKey
// names. PackCost: holds the price of a pack group; never granted itself.
enum class ItemType { Item = 0, Currency = 1, Reward = 2, PackCost = 3 };

// The member's name; for a value without a member, its number.
std::string ToString(ItemType type);

}  // namespace Zintar
