/*
 * Decides what an added popup does to the one in front: wait in the queue, be laid over it, or
 * push it behind first. A popup that opens becomes current and gets a close-complete subscription,
 * and that event drives the rest: the finished popup is destroyed, then the top of the stack
 * resumes, else the head of the queue opens, else the mask is hidden. InitService finds the canvas
 * that parents the popups; without it the mask steps are skipped.
 */
#include "presentation/modality/ModalityManager.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "kernel/application/GameApplication.h"
#include "core/tasks/EnumerableAction.h"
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
    // The handlers capture a plain this, so a handle that outlives the manager must not keep them.
    for (auto& l : listened_) l.handle->UnsubscribeCloseCompleteEvent(l.id);
    if (modalsCanvasComponent_.Get() && modalsCanvas_) modalsCanvas_->UnsubscribeMaskClickEvent(maskClickId_);
}

// With A in front, neither flag queues the new popup, both flags stack A without moving it to the
// background, and one flag alone moves A behind before stacking it. With nothing in front the
// flags make no difference and the popup opens at once.
std::shared_ptr<IModalHandle> ModalityManager::Add(std::shared_ptr<IModalHandle> handle, bool isOverriding,
                                                   bool isStacking) {
    if (!handle) throw std::invalid_argument("ModalityManager::Add: the handle is null");
    if (current_ != nullptr && !isStacking && !isOverriding) {
        queueModals_.push_back(handle);
        return handle;
    }
    if (current_ != nullptr && isStacking && isOverriding) {
        sustainedModals_.push_back(current_);
    } else {
        // Moving a closing popup behind completes its close, which promotes
        // the next one; only a popup that stays current is pushed, so the
        // stack never holds a closed handle.
        while (current_ != nullptr) {
            // With A closing and B queued, the first pass completes A's close, which opens B
            // through OnCloseComplete; the second pass pushes B. The local copy keeps the handle
            // alive when that close clears current_.
            auto behind = current_;
            behind->MoveToBackground();
            if (current_ == behind) {
                sustainedModals_.push_back(behind);
                break;
            }
        }
        if (current_ == nullptr && modalsCanvasComponent_.Get() && handle->MaskType() != IModalMaskType::NonMasked)
            modalsCanvas_->ShowMask();
    }
    Open(handle);
    return handle;
}

void ModalityManager::Open(std::shared_ptr<IModalHandle> modal) {
    // current_ and the subscription are set before modal->Open(), so a close that completes inside
    // that call still reaches OnCloseComplete and is treated as the front popup's.
    current_ = modal;
    modal->Parent(modalsParent_.Get());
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
    if (current_.get() != &closedHandle) {
        RemoveFrom(sustainedModals_, &closedHandle);
        RemoveFrom(queueModals_, &closedHandle);
        return;
    }
    current_ = nullptr;
    // With stack [A, B] and queue [C], successive closes bring back B, then A, and then open C.
    // Stacked popups still have their subscription from their first opening, so they are resumed
    // rather than passed to Open().
    if (!sustainedModals_.empty()) {
        current_ = sustainedModals_.back();
        sustainedModals_.pop_back();
        current_->RetunToForeground();
    } else if (!queueModals_.empty()) {
        auto next = queueModals_.front();
        queueModals_.erase(queueModals_.begin());
        Open(next);
    } else {
        HideMask();
    }
}

void ModalityManager::HideMask() {
    if (modalsCanvasComponent_.Get() && modalsCanvas_) modalsCanvas_->HideMask();
}

void ModalityManager::OnMaskClickEvent() {
    if (current_ && current_->MaskType() == IModalMaskType::CloseOnOutSideTap) current_->Close();
}

void ModalityManager::CloseAllModals() {
    if (current_ == nullptr) return;
    auto current = current_;
    current->Close();
    sustainedModals_.clear();
    queueModals_.clear();
}

engine::Routine ModalityManager::InitService(IServiceResolver& resolver) {
    (void)resolver;
    // A second initialisation replaces the first one's canvas subscription.
    if (modalsCanvasComponent_.Get() && modalsCanvas_) modalsCanvas_->UnsubscribeMaskClickEvent(maskClickId_);
    modalsCanvas_ = nullptr;
    modalsCanvasComponent_ = nullptr;
    maskClickId_ = 0;
    engine::SceneObject* parent = nullptr;
    if (auto* kernel = dynamic_cast<engine::Component*>(GameApplication::Instance()))
        parent = FindCanvasBelow(kernel->sceneObject());
    modalsParent_ = parent;
    if (parent != nullptr) {
        modalsCanvas_ = SceneObjectExtensions::GetComponentOrInterface<IModalsCanvas>(*parent);
        // modalsCanvas_ is a raw interface pointer that cannot tell when its component is gone;
        // this Ref to the same component is tested before the pointer is used.
        modalsCanvasComponent_ = dynamic_cast<engine::Component*>(modalsCanvas_);
        if (modalsCanvas_) {
            engine::Ref<ModalityManager> self(this);
            maskClickId_ = modalsCanvas_->SubscribeMaskClickEvent([self] {
                if (auto* manager = self.Get()) manager->OnMaskClickEvent();
            });
        }
    } else {
        CoreLogger::LogError("ModalsService", "cannot find parent canvas in scene");
    }
    return EnumerableAction::NullAction();
}

}  // namespace Zintar
