#pragma once
// The popup manager as the kernel hands it out: one current popup, the rest
// stacked or queued.
#include <memory>
#include <string>

#include "core/services/IService.h"
#include "contracts/presentation/IModalHandle.h"

namespace Zintar {

class IModalityManager : public virtual IService {
public:
    // Shows or queues the popup; returns the handle passed in.
    virtual std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding,
                                              bool isStacking) = 0;
    // True while a current popup exists.
    virtual bool IsModalPresent() const = 0;
    // The current popup's name; empty when none.
    virtual std::string ModalName() const = 0;
    virtual void CloseAllModals() = 0;
};

}  // namespace Zintar
