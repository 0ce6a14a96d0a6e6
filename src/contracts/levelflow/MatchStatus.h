#pragma once
// How a match stands or how it ended.
#include <cstdint>

namespace Zintar {

enum class MatchStatus : std::int32_t { Lost = 0, Pause = 1, Playing = 2, Ready = 3, Won = 4 };

}  // namespace Zintar
