#pragma once
// The popup manager where none is configured: nothing is shown, and the
// screen always counts as taken, so callers that wait for a free screen stay idle.
#include "core/services/NullService.h"
#include "contracts/presentation/IModalityManager.h"

namespace Zintar {

class NullModalityManager final : public NullService, public IModalityManager {
public:
    // Returns the handle without opening, queueing or showing anything.
    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding,
                                      bool isStacking) override;
    bool IsModalPresent() const override { return true; }
    std::string ModalName() const override { return "NullModal"; }
    void CloseAllModals() override {}
};

}  // namespace Zintar
