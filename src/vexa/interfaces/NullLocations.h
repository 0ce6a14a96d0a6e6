#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "vexa/interfaces/ILocationManager.h"

namespace Zintar {

class NullLocations final : public ILocationManager {};

}  // namespace Zintar
