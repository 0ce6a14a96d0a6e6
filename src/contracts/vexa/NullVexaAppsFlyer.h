#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "contracts/vexa/IAppsFlyer.h"

namespace Zintar {

class NullVexaAppsFlyer final : public IAppsFlyer {};

}  // namespace Zintar
