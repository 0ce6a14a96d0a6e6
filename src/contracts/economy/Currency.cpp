/*
 * Maps each enumerator to its exact key text through a switch, one overload per enumeration.
 */
#include "contracts/economy/Currency.h"

#include <stdexcept>

namespace Zintar {

std::string ToString(Currency currency) {
    switch (currency) {
        case Currency::Tests: return "Tests";
        case Currency::SOFT: return "SOFT";
        case Currency::HARD: return "HARD";
    }
    // Reached only by a number cast to the enumeration: 7 throws "Currency has no member 7", so no
    // made-up key can reach stored data.
    throw std::invalid_argument("Currency has no member " + std::to_string(static_cast<int>(currency)));
}

std::string ToString(CurrenciesType currency) {
    switch (currency) {
        case CurrenciesType::energy: return "energy";
        case CurrenciesType::hard: return "hard";
        case CurrenciesType::soft: return "soft";
    }
    throw std::invalid_argument("CurrenciesType has no member " + std::to_string(static_cast<int>(currency)));
}

}  // namespace Zintar
