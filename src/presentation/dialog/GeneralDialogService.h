#pragma once
// The generic message box: wraps the data in a typed popup handle for
// "GamePopups/GenericDialog" and adds it to the popup manager.
#include <memory>

#include "core/services/ComponentService.h"
#include "contracts/presentation/IGeneralDialogService.h"
#include "contracts/presentation/IModalityManager.h"

namespace Zintar {

class GeneralDialogService : public engine::CopyableComponent<GeneralDialogService, ComponentService>,
                             public IGeneralDialogService {
public:
    static constexpr const char* DialogPath = "GamePopups/GenericDialog";

    GeneralDialogService() = default;
    GeneralDialogService(const GeneralDialogService& other) : CopyableComponent(other) {}

    // The handle the popup manager returns; none (with an error) before the
    // service has been initialised.
    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool isOverriding, bool isCloseOnOutSideTap,
                                       bool stacking) override;

protected:
    engine::Routine InitService(IServiceResolver& resolver) override;

private:
    std::shared_ptr<IModalityManager> modalityManager_;
};

}  // namespace Zintar
