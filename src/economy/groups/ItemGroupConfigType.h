#pragma once
// The kinds of item groups.
#include <string>

namespace Zintar {

// Pack: the items are sold together (a larger pack costs what its PackCost
// item costs). Upgrades: the items are successive levels; the one in use is
// the current level.
enum class ItemGroupConfigType { Pack = 0, Upgrades = 1 };

// The member's name; for a value without a member, its number.
std::string ToString(ItemGroupConfigType type);

}  // namespace Zintar
