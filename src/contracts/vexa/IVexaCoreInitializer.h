#pragma once
// Starts the maker's SDK; the start-up sequence waits for the returned promise.
#include "platform/promise/Promise.h"

namespace Zintar {

class IVexaCoreInitializer {
public:
    virtual ~IVexaCoreInitializer() = default;
    // Resolved when the SDK is ready.
    virtual promise::Promise<void> Init() = 0;
};

}  // namespace Zintar
