#pragma once
// The SDK's general services over the SDK manager: the back press goes to
// the SDK's life cycle (false without the manager).
#include "contracts/vexa/IVexaCoreServices.h"

namespace Zintar {

class VexaCoreServices final : public IVexaCoreServices {
public:
    bool OnBackPressed() override;
};

}  // namespace Zintar
