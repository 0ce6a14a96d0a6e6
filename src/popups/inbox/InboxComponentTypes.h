#pragma once
// The component types the inbox's scene data names, each with its references
// as "links" (popups/frame/SceneLinks.h): "ModalPopupMessage",
// "MessagesListView", "MessageAndPrizeItem" and "ModalPopupReadMessage" (its
// animator is found on its own object).
namespace Zintar {

struct InboxComponentTypes {
    static void Register();
};

}  // namespace Zintar
