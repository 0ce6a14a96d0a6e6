#pragma once
// A marker component of the currency displays of a scene; no members or behaviour.
#include "platform/engine/Component.h"

namespace Zintar {

class Currencies : public engine::CopyableComponent<Currencies> {};

}  // namespace Zintar
