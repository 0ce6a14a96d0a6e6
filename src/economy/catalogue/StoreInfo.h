#pragma once
// The store the running game buys from.
#include "economy/catalogue/StoreType.h"

namespace Zintar {

class StoreInfo {
public:
    // Google on Android, iOS on every other platform.
    static StoreType CurrentStoreType();
};

}  // namespace Zintar
