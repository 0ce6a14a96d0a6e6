/*
 * Makes the notice components available by name and supplies the small helper that connects the
 * buy notice to its status text. Register has to run before a template that uses these names is
 * built. The helper gets its path from the template's settings and uses it when it is created.
 */
#include "popups/notices/NoticeComponentTypes.h"

#include <memory>
#include <string>

#include "platform/engine/ResourceFiles.h"
#include "popups/frame/ButtonCall.h"
#include "popups/notices/ModalBuyNotificationPopup.h"
#include "popups/notices/ModalPopupGatesList.h"
#include "popups/notices/ModalPopupQuitApp.h"
#include "popups/notices/ModalPopupRestoringPurchases.h"
#include "popups/notices/ModalPopupRewardNotification.h"

namespace Zintar {

namespace {

// The buy notice finds its status text once its template's children exist.
class BuyStatusLink final : public engine::CopyableComponent<BuyStatusLink> {
public:
    std::string path;
    BuyStatusLink() = default;
    // The path is copied as text, so a clone searches below its own transform and needs no
    // remapping.
    BuyStatusLink(const BuyStatusLink& other) : CopyableComponent(other), path(other.path) {}

protected:
    void OnCreate() override {
        auto* view = GetComponent<ModalBuyNotificationPopup>();
        auto* found = transform().Find(path);
        // A status text that is already set wins. If the view or the child is missing, the
        // reference stays as it was.
        if (view && found && !view->buyStatus.Get()) view->buyStatus = found->sceneObject().GetComponent<engine::Text>();
    }
};

}  // namespace

void NoticeComponentTypes::Register() {
    using engine::ComponentSettings;
    using engine::ComponentTypes;
    ComponentTypes::Register<AppModalView>("AppModalView");
    ButtonCall::RegisterComponentType();
    ComponentTypes::Register<ModalBuyNotificationPopup>("ModalBuyNotificationPopup");
    // This type needs a factory of its own because its path must be read from the settings before
    // OnCreate looks it up.
    ComponentTypes::Register("BuyStatusLink", [](const ComponentSettings& s) {
        auto link = std::make_shared<BuyStatusLink>();
        s.Read("status", link->path);
        return link;
    });
    ComponentTypes::Register<ModalPopupRestoringPurchases>("ModalPopupRestoringPurchases");
    ComponentTypes::Register<ModalPopupRewardNotification>("ModalPopupRewardNotification");
    ComponentTypes::Register<ModalPopupQuitApp>("ModalPopupQuitApp");
    ComponentTypes::Register<ModalPopupGatesList>("ModalPopupGatesList");
}

}  // namespace Zintar
