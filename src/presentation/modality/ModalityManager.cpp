#include "presentation/modality/ModalityManager.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "kernel/application/GameApplication.h"
#include "kernel/tasks/EnumerableAction.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

namespace {

void RemoveFrom(std::vector<std::shared_ptr<IModalHandle>>& list, const IModalHandle* handle) {
    list.erase(std::remove_if(list.begin(), list.end(), [handle](const auto& h) { return h.get() == handle; }),
               list.end());
}

// The first canvas below the object, depth first in child order.
engine::SceneObject* FindCanvasBelow(engine::SceneObject& object) {
    auto& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::SceneObject& child = t.GetChild(i)->sceneObject();
        if (child.GetComponent<engine::Canvas>() != nullptr) return &child;
        if (auto* found = FindCanvasBelow(child)) return found;
    }
    return nullptr;
}

}  // namespace

ModalityManager::~ModalityManager() {
    for (auto& l : listened_) l.handle->UnsubscribeCloseCompleteEvent(l.id);
    if (_modalsCanvasComponent.Get() && _modalsCanvas) _modalsCanvas->UnsubscribeMaskClickEvent(maskClickId_);
}

std::shared_ptr<IModalHandle> ModalityManager::Add(std::shared_ptr<IModalHandle> handle, bool isOverriding,
                                                   bool isStacking) {
    if (!handle) throw std::invalid_argument("ModalityManager::Add: the handle is null");
    if (_current != nullptr && !isStacking && !isOverriding) {
        _queueModals.push_back(handle);
        return handle;
    }
    if (_current != nullptr && isStacking && isOverriding) {
        _sustainedModals.push_back(_current);
    } else {
        // Moving a closing popup behind completes its close, which promotes
        // the next one; only a popup that stays current is pushed, so the
        // stack never holds a closed handle.
        while (_current != nullptr) {
            auto behind = _current;
            behind->MoveToBackground();
            if (_current == behind) {
                _sustainedModals.push_back(behind);
                break;
            }
        }
        if (_current == nullptr && _modalsCanvasComponent.Get() && handle->MaskType() != IModalMaskType::NonMasked)
            _modalsCanvas->ShowMask();
    }
    Open(handle);
    return handle;
}

void ModalityManager::Open(std::shared_ptr<IModalHandle> modal) {
    _current = modal;
    modal->Parent(_modalsParent.Get());
    HandlerId id = modal->SubscribeCloseCompleteEvent([this](IModalHandle& h) { OnCloseComplete(h); });
    listened_.push_back({modal, id});
    modal->Open();
}

void ModalityManager::OnCloseComplete(IModalHandle& closedHandle) {
    // Keep the handle alive while it is taken out of every list.
    std::shared_ptr<IModalHandle> keep;
    for (auto it = listened_.begin(); it != listened_.end(); ++it) {
        if (it->handle.get() == &closedHandle) {
            keep = it->handle;
            closedHandle.UnsubscribeCloseCompleteEvent(it->id);
            listened_.erase(it);
            break;
        }
    }
    closedHandle.Destroy();
    if (_current.get() != &closedHandle) {
        RemoveFrom(_sustainedModals, &closedHandle);
        RemoveFrom(_queueModals, &closedHandle);
        return;
    }
    _current = nullptr;
    if (!_sustainedModals.empty()) {
        _current = _sustainedModals.back();
        _sustainedModals.pop_back();
        _current->RetunToForeground();
    } else if (!_queueModals.empty()) {
        auto next = _queueModals.front();
        _queueModals.erase(_queueModals.begin());
        Open(next);
    } else {
        HideMask();
    }
}

void ModalityManager::HideMask() {
    if (_modalsCanvasComponent.Get() && _modalsCanvas) _modalsCanvas->HideMask();
}

void ModalityManager::OnMaskClickEvent() {
    if (_current && _current->MaskType() == IModalMaskType::CloseOnOutSideTap) _current->Close();
}

void ModalityManager::CloseAllModals() {
    if (_current == nullptr) return;
    auto current = _current;
    current->Close();
    _sustainedModals.clear();
    _queueModals.clear();
}

engine::Routine ModalityManager::InitService(IServiceResolver& resolver) {
    (void)resolver;
    // A second initialisation replaces the first one's canvas subscription.
    if (_modalsCanvasComponent.Get() && _modalsCanvas) _modalsCanvas->UnsubscribeMaskClickEvent(maskClickId_);
    _modalsCanvas = nullptr;
    _modalsCanvasComponent = nullptr;
    maskClickId_ = 0;
    engine::SceneObject* parent = nullptr;
    if (auto* kernel = dynamic_cast<engine::Component*>(GameApplication::Instance()))
        parent = FindCanvasBelow(kernel->sceneObject());
    _modalsParent = parent;
    if (parent != nullptr) {
        _modalsCanvas = SceneObjectExtensions::GetComponentOrInterface<IModalsCanvas>(*parent);
        _modalsCanvasComponent = dynamic_cast<engine::Component*>(_modalsCanvas);
        if (_modalsCanvas) {
            engine::Ref<ModalityManager> self(this);
            maskClickId_ = _modalsCanvas->SubscribeMaskClickEvent([self] {
                if (auto* manager = self.Get()) manager->OnMaskClickEvent();
            });
        }
    } else {
        CoreLogger::LogError("ModalsService", "cannot find parent canvas in scene");
    }
    return EnumerableAction::NullAction();
}

}  // namespace Zintar
