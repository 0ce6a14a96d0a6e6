#pragma once
// The animator of a panel inside a screen that is not a managed popup: the
// template's UI events open and close it, optionally with a mask and by
// hiding the HUD while it is up. Joins the main context at creation to
// receive its signal.
#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/View.h"
#include "contracts/presentation/ModalSignals.h"

namespace Zintar {

class InnerPopUpOpenClose : public engine::CopyableComponent<InnerPopUpOpenClose>, public ioc::View {
public:
    engine::Ref<engine::SceneObject> maskObject;
    bool hideHudElements = false;
    std::shared_ptr<InnerPopUpHideHudElementsSignal> hideHudElementsSignal;

    InnerPopUpOpenClose() = default;
    InnerPopUpOpenClose(const InnerPopUpOpenClose& other)
        : CopyableComponent(other), ioc::View(other), maskObject(other.maskObject),
          hideHudElements(other.hideHudElements) {}

    void Inject(ioc::Injector& in) override;

    void OpenPanel();
    void ClosePanel();

    // "OpenPanel" and "ClosePanel" for the template's UI events.
    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Animator> animator_;
};

}  // namespace Zintar
