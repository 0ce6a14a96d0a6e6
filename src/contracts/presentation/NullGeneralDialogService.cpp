/*
 * Turns a dialog request down by logging a warning that carries the dialog's title and returning
 * an empty handle, so a caller has to test the handle before using it.
 */
#include "contracts/presentation/NullGeneralDialogService.h"

#include "platform/engine/Debug.h"

namespace Zintar {

std::shared_ptr<IModalHandle> NullGeneralDialogService::Show(const GeneralDialogData& data, bool isOverriding,
                                                             bool isCloseOnOutSideTap, bool stacking) {
    (void)isOverriding;
    (void)isCloseOnOutSideTap;
    (void)stacking;
    engine::Debug::LogWarning("NullGeneralDialogService: no dialog service is installed; the dialog '" + data.title +
                              "' is not shown");
    return nullptr;
}

}  // namespace Zintar
