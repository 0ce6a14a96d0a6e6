#pragma once
// The popup manager: exactly one popup in front (the current one), a stack of
// popups behind it and a queue of popups waiting for a free screen; every
// popup is placed under the kernel's popup canvas, and the canvas's mask is
// shown behind the popups while any is open. Opening, closing and releasing
// belong to the handles and their views; the manager only follows each
// opened handle's close-complete event.
#include <memory>
#include <string>
#include <vector>

#include "core/services/ComponentService.h"
#include "contracts/presentation/IModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"

namespace Zintar {

class ModalityManager : public engine::CopyableComponent<ModalityManager, ComponentService>, public IModalityManager {
public:
    ModalityManager() = default;
    // A copy (the kernel template's) starts empty and uninitialised.
    ModalityManager(const ModalityManager& other) : CopyableComponent(other) {}
    ~ModalityManager() override;

    // Always returns the handle passed in; a null handle is refused (std::invalid_argument).
    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding,
                                      bool isStacking) override;
    bool IsModalPresent() const override { return current_ != nullptr; }
    std::string ModalName() const override { return current_ ? current_->Name() : std::string(); }
    // Closes the current popup only, then empties the stack and the queue.
    void CloseAllModals() override;

    // For inspection: the stack (last is the top) and the queue (first is next).
    const std::vector<std::shared_ptr<IModalHandle>>& SustainedModals() const { return sustainedModals_; }
    const std::vector<std::shared_ptr<IModalHandle>>& QueueModals() const { return queueModals_; }
    std::shared_ptr<IModalHandle> Current() const { return current_; }
    engine::SceneObject* ModalsParent() const { return modalsParent_.Get(); }

protected:
    engine::Routine InitService(IServiceResolver& resolver) override;

private:
    struct Listened {
        std::shared_ptr<IModalHandle> handle;
        HandlerId id;
    };

    void Open(std::shared_ptr<IModalHandle> modal);
    void OnCloseComplete(IModalHandle& closedHandle);
    void OnMaskClickEvent();
    void HideMask();

    std::vector<std::shared_ptr<IModalHandle>> queueModals_;
    std::vector<std::shared_ptr<IModalHandle>> sustainedModals_;
    std::shared_ptr<IModalHandle> current_;
    IModalsCanvas* modalsCanvas_ = nullptr;
    engine::Ref<engine::Component> modalsCanvasComponent_;
    engine::Ref<engine::SceneObject> modalsParent_;
    HandlerId maskClickId_ = 0;
    // The close-complete subscriptions of opened handles, so a handle
    // released by its close is held until the manager is done with it.
    std::vector<Listened> listened_;
};

}  // namespace Zintar
