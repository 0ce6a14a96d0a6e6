#include "contracts/vexa/NullVexaCoreInitializer.h"

namespace Zintar {

promise::Promise<void> NullVexaCoreInitializer::Init() {
    // A second Init must not settle the promise twice.
    if (initPromise_.IsPending()) initPromise_.Resolve();
    return initPromise_;
}

}  // namespace Zintar
