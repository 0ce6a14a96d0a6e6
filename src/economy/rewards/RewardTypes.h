#pragma once
// How the entries of a reward schedule follow one another, and the unit of its delays.
#include <string>

namespace Zintar {

enum class RewardType { Advent = 0, Consecutive = 1, NonConsecutive = 2, Random = 3, MysteryBox = 4 };
enum class DelayType { Hours = 0, Days = 1, Minutes = 2, None = 3 };

// The member's name; for a value without a member, its number.
std::string ToString(RewardType type);
std::string ToString(DelayType type);

}  // namespace Zintar
