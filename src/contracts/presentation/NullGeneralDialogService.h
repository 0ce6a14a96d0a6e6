#pragma once
// The general dialog where none is configured: nothing is shown and no
// button can ever be pressed; each refused dialog is reported as a warning.
#include "core/services/NullService.h"
#include "contracts/presentation/IGeneralDialogService.h"

namespace Zintar {

class NullGeneralDialogService final : public NullService, public IGeneralDialogService {
public:
    // Returns none.
    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool isOverriding, bool isCloseOnOutSideTap,
                                       bool stacking) override;
};

}  // namespace Zintar
