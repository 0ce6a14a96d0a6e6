/*
 * Plays a panel's open and close triggers on its Animator and, where they are set, switches a mask
 * and tells the HUD to hide or return. UI events reach OpenPanel and ClosePanel by name through
 * the message table, which extends the base component's own. Each of the three steps is skipped by
 * itself when its target is absent, so a panel without a mask still animates.
 */
#include "presentation/modals/InnerPopUpOpenClose.h"

#include "kernel/ioc/IocRoot.h"
#include "kernel/ioc/KernelAccess.h"
#include "platform/engine/MessageTable.h"
#include "platform/ioc/Context.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void InnerPopUpOpenClose::Inject(ioc::Injector& in) { in.Into(hideHudElementsSignal); }

void InnerPopUpOpenClose::OpenPanel() {
    if (auto* animator = animator_.Get()) animator->SetTrigger("openPanel");
    if (auto* mask = maskObject.Get()) mask->SetActive(true);
    if (hideHudElements && hideHudElementsSignal) hideHudElementsSignal->Dispatch(true);
}

void InnerPopUpOpenClose::ClosePanel() {
    if (auto* animator = animator_.Get()) animator->SetTrigger("closePanel");
    if (auto* mask = maskObject.Get()) mask->SetActive(false);
    if (hideHudElements && hideHudElementsSignal) hideHudElementsSignal->Dispatch(false);
}

const engine::MessageTable* InnerPopUpOpenClose::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(Component::Messages())
                                                  .Add("OpenPanel", &InnerPopUpOpenClose::OpenPanel)
                                                  .Add("ClosePanel", &InnerPopUpOpenClose::ClosePanel);
    return &table;
}

void InnerPopUpOpenClose::RemapReferences(const engine::CloneMap& map) {
    // A copied panel must switch the mask of its own copy, not the one it was cloned from.
    if (auto* mask = maskObject.Get()) maskObject = map.Find(mask);
}

void InnerPopUpOpenClose::OnCreate() {
    animator_ = GetComponent<engine::Animator>();
    // Keeps a view that has already joined a context from being added twice.
    if (IsRegisteredWithContext()) return;
    if (IocRoot* root = KernelAccess::FindIocRoot()) {
        if (ioc::Context* main = root->context()) main->AddView(*this);
    }
}

}  // namespace Zintar
