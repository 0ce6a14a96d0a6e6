#pragma once
// The two currency enumerations. Their member names are the keys of currency
// elements in stored data, so letters and case matter: "SOFT" (coins) and
// "HARD" from Currency, "energy" (lives) from CurrenciesType; "SOFT" and
// "soft" are different keys.
#include <string>

namespace Zintar {

enum class Currency { Tests = 0, SOFT = 1, HARD = 2 };
enum class CurrenciesType { energy = 0, hard = 1, soft = 2 };

// The member's name; an unnamed value throws std::invalid_argument.
std::string ToString(Currency currency);
std::string ToString(CurrenciesType currency);

}  // namespace Zintar
