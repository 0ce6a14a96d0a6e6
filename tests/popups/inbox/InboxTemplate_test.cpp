// The inbox as scene data builds it: the registered types read their
// references as paths below their objects, also in the row copies the list
// makes from its templates, and the popup made from the template lists the
// requests at its start.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "../../map/messages/InboxWorld.h"
#include "kernel/ioc/IContextView.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/ResourceFiles.h"
#include "popups/inbox/InboxComponentTypes.h"
#include "popups/inbox/ModalPopupMessage.h"

namespace Zintar::testing {
namespace {

// Holds the test's context for the views created below it, as the game's root does.
class ContextHolder final : public engine::CopyableComponent<ContextHolder>, public IContextView {
public:
    // Borrowed pointer that the test sets to the fixture's context; it has to be filled before the
    // popup is instantiated below this object.
    ioc::Context* held = nullptr;
    ContextHolder() = default;
    // Hands the same context pointer to a copy, so copying the object neither duplicates nor takes
    // over the context.
    ContextHolder(const ContextHolder& other) : CopyableComponent(other), held(other.held) {}
    ioc::Context* context() const override { return held; }
};

// A row template: the row's references by path below it.
const char* RowDescription(const char* name) {
    // The returned pointer leads into this one static string, so the next call overwrites the
    // text. A caller must use or parse the result before asking for another row, as the test does
    // with AskRow and then GiftRow.
    static std::string text;
    // The name is spliced in without escaping, so it must hold no quotes or backslashes. The three
    // links start at the row itself, which is why the text is reached as Body/Text.
    text = std::string(R"({"name": ")") + name + R"(", "active": false,
        "components": [{"type": "MessageAndPrizeItem",
                        "settings": {"links": {"avatar": "Avatar", "messageText": "Body/Text", "toggle": "Tick"}}}],
        "children": [{"name": "Avatar", "components": [{"type": "Image"}]},
                     {"name": "Body", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
                     {"name": "Tick", "components": [{"type": "Toggle"}]}]})";
    return text.c_str();
}

// Builds the popup from JSON alone, checks the links in an instantiated copy, then sends the start
// signal and checks the rows made from the two row templates.
TEST_F(InboxWorld, TheInboxTemplateLinksItsReferencesByPathAndListsTheRequestsAtItsStart) {
    Request("a1", "ann", "me", RequestType::askFor, RequestStatus::Sent);
    Request("g1", "bob", "me", RequestType::gift, RequestStatus::Received);
    Start();
    Signal<MessagesPopupModalStarted>();
    Signal<MessagesPopupAnimationInFinished>();
    Signal<MessagesPopupAnimationOutFinished>();
    // The JSON names its components by type string, so the types are registered before the
    // template is loaded.
    engine::MediaComponentTypes::Register();
    engine::ComponentTypes::Register<AppModalView>("AppModalView");
    engine::ComponentTypes::Register<engine::ScrollRect>("ScrollRect");
    InboxComponentTypes::Register();

    // Each link path starts at the object that carries the component: "Scroll/Messages" starts at
    // MessagePopup, while "Rows" starts at List. No child is called "Nowhere", so that link has to
    // end as a null reference with a warning.
    auto popupTemplate = nlohmann::json::parse(R"({
        "name": "MessagePopup",
        "components": [
            {"type": "AppModalView"},
            {"type": "ModalPopupMessage", "settings": {"links": {
                "scrollRect": "Scroll", "contentMessage": "Scroll/Messages", "contentPrizes": "Scroll/Prizes",
                "tabMessagesEnabled": "Tabs/MessagesOn", "tabMessagesDisabled": "Tabs/MessagesOff",
                "tabPrizesEnabled": "Tabs/PrizesOn", "tabPrizesDisabled": "Tabs/PrizesOff",
                "checkAll": "CheckAll", "messagesListView": "List"}}}],
        "children": [
            {"name": "Scroll", "components": [{"type": "ScrollRect"}],
             "children": [{"name": "Messages", "components": [{"type": "RectTransform"}]},
                          {"name": "Prizes", "components": [{"type": "RectTransform"}]}]},
            {"name": "Tabs", "children": [{"name": "MessagesOn"}, {"name": "MessagesOff"},
                                          {"name": "PrizesOn"}, {"name": "PrizesOff"}]},
            {"name": "CheckAll"},
            {"name": "List",
             "components": [{"type": "MessagesListView", "settings": {"links": {
                 "parentMessages": "Rows", "parentPrizes": "Prizes", "askRowTemplate": "AskRow",
                 "giftRowTemplate": "GiftRow", "selectAllToggle": "SelectAll", "sendButtonEnabled": "Nowhere"}}}],
             "children": [{"name": "Rows"}, {"name": "Prizes"},
                          {"name": "SelectAll", "components": [{"type": "Toggle"}]}]}]})");
    // Index 3 is List, after Scroll, Tabs and CheckAll. This is a reference into popupTemplate, so
    // the two rows pushed below become part of it and must be in place before the template is
    // added.
    auto& listChildren = popupTemplate["children"][3]["children"];
    listChildren.push_back(nlohmann::json::parse(RowDescription("AskRow")));
    listChildren.push_back(nlohmann::json::parse(RowDescription("GiftRow")));
    engine::ResourceFiles::AddTemplate("Prefabs/Popup/Map/MessagePopup", popupTemplate);

    auto* root = engine::SceneObject::Create("GameRoot");
    // Set before Instantiate puts the copy under this root, so the views created there find a
    // context above them.
    root->AddComponent<ContextHolder>()->held = &context;
    // Capturing starts before the template is loaded and copied, so the warning about the
    // unresolved link is caught.
    engine::LogCapture log;
    auto* original = engine::ResourceFiles::LoadTemplate("Prefabs/Popup/Map/MessagePopup");
    ASSERT_NE(original, nullptr);
    auto* copy = engine::Instantiate(*original, &root->transform());
    Frame();
    auto* popup = copy->GetComponent<ModalPopupMessage>();
    ASSERT_NE(popup, nullptr);
    auto* list = popup->messagesListView.Get();
    ASSERT_NE(list, nullptr);
    // The expected objects are looked up in the copy, so a link that still pointed into the
    // original would fail here.
    EXPECT_EQ(popup->scrollRect.Get(), copy->transform().Find("Scroll")->sceneObject().GetComponent<engine::ScrollRect>());
    EXPECT_EQ(&popup->contentMessage.Get()->transform(), copy->transform().Find("Scroll/Messages"));
    EXPECT_EQ(&list->parentMessages.Get()->transform(), copy->transform().Find("List/Rows"));
    EXPECT_EQ(list->sendButtonEnabled.Get(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "no object at Nowhere"));

    popup->ModalView()->Open();
    Signal<MessagesPopupModalStarted>()->Dispatch();
    Frame();
    // One askFor and one gift request give two rows, and the checks below expect the askFor row
    // first.
    ASSERT_EQ(list->messageElementsList.size(), 2u);
    auto* ask = list->messageElementsList[0].Get();
    EXPECT_EQ(ask->messageText.Get()->text, "Ann asks you to send a life!");
    EXPECT_EQ(&ask->messageText.Get()->transform(), ask->transform().Find("Body/Text")) << "linked in the row's own copy";
    EXPECT_EQ(&ask->transform().parent()->sceneObject(), list->parentMessages.Get());
    EXPECT_EQ(list->messageElementsList[1].Get()->messageText.Get()->text, "Bob sent you a life!");
    // The open tab shows its "Disabled" look and hides its "Enabled" one, so these two values are
    // the reverse of what the names suggest.
    EXPECT_FALSE(popup->tabMessagesEnabled.Get()->activeSelf());
    EXPECT_TRUE(popup->tabMessagesDisabled.Get()->activeSelf());
    ASSERT_NE(popup->scrollRect.Get()->content.Get(), nullptr);
    EXPECT_EQ(&popup->scrollRect.Get()->content.Get()->sceneObject(), popup->contentMessage.Get());
}

}  // namespace
}  // namespace Zintar::testing
