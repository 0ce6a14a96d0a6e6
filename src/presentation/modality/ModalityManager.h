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

#include "kernel/app/ComponentService.h"
#include "presentation/interfaces/IModalityManager.h"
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
    bool IsModalPresent() const override { return _current != nullptr; }
    std::string ModalName() const override { return _current ? _current->Name() : std::string(); }
    // Closes the current popup only, then empties the stack and the queue.
    void CloseAllModals() override;

    // For inspection: the stack (last is the top) and the queue (first is next).
    const std::vector<std::shared_ptr<IModalHandle>>& SustainedModals() const { return _sustainedModals; }
    const std::vector<std::shared_ptr<IModalHandle>>& QueueModals() const { return _queueModals; }
    std::shared_ptr<IModalHandle> Current() const { return _current; }
    engine::SceneObject* ModalsParent() const { return _modalsParent.Get(); }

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

    std::vector<std::shared_ptr<IModalHandle>> _queueModals;
    std::vector<std::shared_ptr<IModalHandle>> _sustainedModals;
    std::shared_ptr<IModalHandle> _current;
    IModalsCanvas* _modalsCanvas = nullptr;
    engine::Ref<engine::Component> _modalsCanvasComponent;
    engine::Ref<engine::SceneObject> _modalsParent;
    HandlerId maskClickId_ = 0;
    // The close-complete subscriptions of opened handles, so a handle
    // released by its close is held until the manager is done with it.
    std::vector<Listened> listened_;
};

}  // namespace Zintar
