#pragma once
// Bound when the configured service bindings name no provider: offers nothing.
#include "vexa/interfaces/IShareService.h"

namespace Zintar {

class NullShareServiceProvider final : public IShareService {};

}  // namespace Zintar
