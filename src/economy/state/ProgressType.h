#pragma once
// The four fields of the progress row that restrictions name by these member
// names ("maxLevel", "rank", "xp", "topScore").
#include <string>

namespace Zintar {

enum class ProgressType { maxLevel = 0, rank = 1, xp = 2, topScore = 3 };

// The member's name; for a value without a member, its number.
std::string ToString(ProgressType type);

}  // namespace Zintar
