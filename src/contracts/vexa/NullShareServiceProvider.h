#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "contracts/vexa/IShareService.h"

namespace Zintar {

class NullShareServiceProvider final : public IShareService {};

}  // namespace Zintar
