/*
 * Registers the inbox components by the names scene data uses for them.
 */
#include "popups/inbox/InboxComponentTypes.h"

#include <memory>

#include "map/messages/MessagesListView.h"
#include "platform/engine/ResourceFiles.h"
#include "popups/inbox/ModalPopupMessage.h"
#include "popups/inbox/ModalPopupReadMessage.h"

namespace Zintar {

namespace {

// T needs a public sceneLinks member. The result of Read is ignored, so a component without links
// is still created; the paths are resolved later, in the component's own OnCreate.
template <class T>
std::shared_ptr<engine::Component> Linked(const engine::ComponentSettings& s) {
    auto component = std::make_shared<T>();
    component->sceneLinks.Read(s);
    return component;
}

}  // namespace

void InboxComponentTypes::Register() {
    using engine::ComponentTypes;
    ComponentTypes::Register("ModalPopupMessage", Linked<ModalPopupMessage>);
    ComponentTypes::Register("MessagesListView", Linked<MessagesListView>);
    ComponentTypes::Register("MessageAndPrizeItem", Linked<MessageAndPrizeItem>);
    // Registered without the Linked factory, so no links are read for it here.
    ComponentTypes::Register<ModalPopupReadMessage>("ModalPopupReadMessage");
}

}  // namespace Zintar
