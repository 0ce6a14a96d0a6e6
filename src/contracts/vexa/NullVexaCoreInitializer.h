#pragma once
// No SDK to start: the promise is resolved at the first Init and handed out
// again, already resolved, by every later call.
#include "contracts/vexa/IVexaCoreInitializer.h"

namespace Zintar {

class NullVexaCoreInitializer final : public IVexaCoreInitializer {
public:
    promise::Promise<void> Init() override;
    bool Done() const { return true; }

private:
    promise::Promise<void> initPromise_;
};

}  // namespace Zintar
