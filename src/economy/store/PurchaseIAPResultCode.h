#pragma once
// How billing ended one in-app purchase.
#include <string>

namespace Zintar {

enum class PurchaseIAPResultCode : int { Success = 0, Cancelled = 1, Failed = 2 };

// The member's name; for a value without a member, its number.
std::string ToString(PurchaseIAPResultCode code);

}  // namespace Zintar
