/*
 * Turns dialog data into a popup handle and hands it to the modality manager, which InitService
 * fetches from the resolver. Until then Show logs an error and returns null.
 */
#include "presentation/dialog/GeneralDialogService.h"

#include "core/services/IServiceResolver.h"
#include "platform/engine/Debug.h"
#include "presentation/modality/AppModalHandle.h"

namespace Zintar {

std::shared_ptr<IModalHandle> GeneralDialogService::Show(const GeneralDialogData& data, bool isOverriding,
                                                         bool isCloseOnOutSideTap, bool stacking) {
    if (!modalityManager_) {
        engine::Debug::LogError("GeneralDialogService: not initialised, the dialog '" + data.title + "' is not shown");
        return nullptr;
    }
    auto handle = std::make_shared<AppModalHandle<GeneralDialogData>>(std::string(DialogPath), data);
    // Set before Add, so the manager receives the handle with its mask already chosen: a tap
    // outside closes the dialog only when the caller asked for it.
    handle->MaskType(isCloseOnOutSideTap ? IModalMaskType::CloseOnOutSideTap : IModalMaskType::Masked);
    return modalityManager_->Add(handle, isOverriding, stacking);
}

engine::Routine GeneralDialogService::InitService(IServiceResolver& resolver) {
    modalityManager_ = resolver.Get<IModalityManager>();
    return ComponentService::InitService(resolver);
}

}  // namespace Zintar
