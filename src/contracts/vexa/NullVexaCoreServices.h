#pragma once
#include "contracts/vexa/IVexaCoreServices.h"

namespace Zintar {

// Without the SDK nothing consumes the back press.
class NullVexaCoreServices final : public IVexaCoreServices {
public:
    bool OnBackPressed() override { return false; }
};

}  // namespace Zintar
