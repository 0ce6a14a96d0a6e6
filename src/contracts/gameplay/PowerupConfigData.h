#pragma once
// The power-ups of a level, as outfit effects name them.

namespace Zintar {

class PowerupConfigData {
public:
    enum class Type { NONE = 0, INVISIBILITY = 1, PIBBO = 2, PLUSHK = 3, TIMEFREEZE = 4, PIZZA = 5, DUSKO = 6 };
};

}  // namespace Zintar
