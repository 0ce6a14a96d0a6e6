#pragma once
// The framework's generic message box.
#include <memory>

#include "core/services/IService.h"
#include "contracts/presentation/GeneralDialogData.h"
#include "contracts/presentation/IModalHandle.h"

namespace Zintar {

class IGeneralDialogService : public virtual IService {
public:
    // Opens the dialog with the data; isCloseOnOutSideTap gives the popup its
    // mask kind. The handle of the popup, or none when nothing was shown.
    virtual std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool isOverriding,
                                               bool isCloseOnOutSideTap, bool stacking) = 0;
};

}  // namespace Zintar
