#pragma once
// The server player id, as the rest of the game reads it: the stored
// preference "playerId" ("0" when there is none, meaning no server player yet).
#include <cstdint>
#include <string>

namespace Zintar {

class PlayerInfoService {
public:
    std::string PlayerId() const;
    // PlayerId read as a decimal integer; 0 for a text that is not one (logged).
    std::int64_t NumericalPlayerId() const;
};

}  // namespace Zintar
