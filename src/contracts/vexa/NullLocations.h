#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "contracts/vexa/ILocationManager.h"

namespace Zintar {

class NullLocations final : public ILocationManager {};

}  // namespace Zintar
