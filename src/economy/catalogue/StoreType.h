#pragma once
// The app stores a product id can belong to; All is the id for every store.
#include <string>

namespace Zintar {

enum class StoreType { All = 0, Amazon = 1, Google = 2, iOS = 3 };

// The member's name; for a value without a member, its number.
std::string ToString(StoreType store);

}  // namespace Zintar
