/*
 * Fills a list with one row for each open ask or gift request addressed to the player, and carries
 * out what the row buttons ask for. ShowMessages clones a template per request and gives the row
 * its ids and a reference back to the list, so a click on a row becomes a call on the list.
 * Accepting or sending claims the request first, then removes the row, syncs and dispatches the
 * refresh signal. Picture urls and avatar images sit in two vectors that share an index, by which
 * the loader's callback finds its image. The select-all toggle and the row toggles set each other,
 * and two flags keep that from looping.
 */
#include "map/messages/MessagesListView.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Routine.h"
#include "platform/ioc/InjectionBinder.h"
#include "popups/frame/ListRows.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {

using ListRows::DestroyChildren;
using ListRows::Place;
using ListRows::SetShown;

// Takes a Ref because the scroll view may be destroyed during the one-frame wait; the position is
// then left alone. Inertia, switched off by CheckPrizesScroll, comes back only after the list has
// been stopped and moved to the top.
engine::Routine ScrollToTopNextFrame(engine::Ref<engine::ScrollRect> scroll) {
    co_yield nullptr;
    if (auto* s = scroll.Get()) {
        s->StopMovement();
        s->verticalNormalizedPosition = 1;
        s->inertia = true;
    }
}

}  // namespace

// --- MessageAndPrizeItem -----------------------------------------------------

MessageAndPrizeItem::MessageAndPrizeItem(const MessageAndPrizeItem& other)
    : CopyableComponent(other),
      id(other.id),
      senderId(other.senderId),
      avatar(other.avatar),
      title(other.title),
      messageText(other.messageText),
      toggle(other.toggle),
      messagesListView(other.messagesListView),
      sceneLinks(other.sceneLinks) {}

// messagesListView has no link here: ShowMessages sets it on each row it creates.
void MessageAndPrizeItem::OnCreate() {
    sceneLinks.Link(*this, "avatar", avatar);
    sceneLinks.Link(*this, "title", title);
    sceneLinks.Link(*this, "messageText", messageText);
    sceneLinks.Link(*this, "toggle", toggle);
}

// A clone starts with the template's references. Remapping points them at the clone's own objects;
// without it, every row would write its text and picture into the template.
void MessageAndPrizeItem::RemapReferences(const engine::CloneMap& map) {
    map.Remap(avatar);
    map.Remap(title);
    map.Remap(messageText);
    map.Remap(toggle);
    map.Remap(messagesListView);
}

// Scene clicks find their handler by these strings, so a method can be renamed but its string must
// keep matching the scene. The table is built on the first call and shared by all rows.
const engine::MessageTable* MessageAndPrizeItem::Messages() const {
    using I = MessageAndPrizeItem;
    static const engine::MessageTable table = engine::MessageTable()
                                                  .Add("OnClickHandlerAcceptEnergy", &I::OnClickHandlerAcceptEnergy)
                                                  .Add("OnClickHandlerSendEnergy", &I::OnClickHandlerSendEnergy)
                                                  .Add("OnClickHandlerSelectClicked", &I::OnClickHandlerSelectClicked)
                                                  .Add("OnClickHandlerOpenMessage", &I::OnClickHandlerOpenMessage);
    return &table;
}

// The row holds no logic of its own: the list claims the request by this id and then removes this
// row. Without a list the click does nothing.
void MessageAndPrizeItem::OnClickHandlerAcceptEnergy() {
    if (auto* list = messagesListView.Get()) list->AcceptEnergy(id);
}

void MessageAndPrizeItem::OnClickHandlerSendEnergy() {
    if (auto* list = messagesListView.Get()) list->SendEnergy(id, senderId);
}

void MessageAndPrizeItem::OnClickHandlerSelectClicked() {
    if (auto* list = messagesListView.Get()) list->OnRowSelectClicked();
}

void MessageAndPrizeItem::OnClickHandlerOpenMessage() {
    if (auto* list = messagesListView.Get()) list->OpenMessage();
}

// A row without a toggle counts as not ticked, so it keeps select-all off.
bool MessageAndPrizeItem::ticked() const {
    auto* t = toggle.Get();
    return t && t->isOn();
}

// --- MessagesListView --------------------------------------------------------

MessagesListView::MessagesListView(const MessagesListView& other)
    : CopyableComponent(other),
      selectAllToggle(other.selectAllToggle),
      sendButtonEnabled(other.sendButtonEnabled),
      sendButtonDisabled(other.sendButtonDisabled),
      parentMessages(other.parentMessages),
      parentPrizes(other.parentPrizes),
      askRowTemplate(other.askRowTemplate),
      giftRowTemplate(other.giftRowTemplate),
      eventEndPrizeRowTemplate(other.eventEndPrizeRowTemplate),
      giftPrizeRowTemplate(other.giftPrizeRowTemplate),
      scrollRect(other.scrollRect),
      sceneLinks(other.sceneLinks) {}

// The links are resolved before the base class runs its own creation, so whatever that starts
// already finds the references.
void MessagesListView::OnCreate() {
    sceneLinks.Link(*this, "selectAllToggle", selectAllToggle);
    sceneLinks.Link(*this, "sendButtonEnabled", sendButtonEnabled);
    sceneLinks.Link(*this, "sendButtonDisabled", sendButtonDisabled);
    sceneLinks.Link(*this, "parentMessages", parentMessages);
    sceneLinks.Link(*this, "parentPrizes", parentPrizes);
    sceneLinks.Link(*this, "askRowTemplate", askRowTemplate);
    sceneLinks.Link(*this, "giftRowTemplate", giftRowTemplate);
    sceneLinks.Link(*this, "eventEndPrizeRowTemplate", eventEndPrizeRowTemplate);
    sceneLinks.Link(*this, "giftPrizeRowTemplate", giftPrizeRowTemplate);
    sceneLinks.Link(*this, "scrollRect", scrollRect);
    GameView::OnCreate();
}

// requestStateModel and relationshipStateModel are used without a null check and must be bound;
// most of the others are tested before use, and their step is skipped when absent.
void MessagesListView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(requestStateModel);
    in.Into(relationshipStateModel);
    in.Into(requestsManager);
    in.Into(pictureLoadingManager);
    in.Into(energySystemService);
    in.Into(syncService);
    in.Into(playerInfoService);
    in.Into(modalityManager);
    in.Into(refreshMessagesUI);
    in.Into(requestReceivedSignal);
    in.Into(readMessagePopupModalStarted);
    in.Into(soundManager);
}

// A new scene reference has to be added in three places: the copy constructor, the links in
// OnCreate and here.
void MessagesListView::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(selectAllToggle);
    map.Remap(sendButtonEnabled);
    map.Remap(sendButtonDisabled);
    map.Remap(parentMessages);
    map.Remap(parentPrizes);
    map.Remap(askRowTemplate);
    map.Remap(giftRowTemplate);
    map.Remap(eventEndPrizeRowTemplate);
    map.Remap(giftPrizeRowTemplate);
    map.Remap(scrollRect);
}

const engine::MessageTable* MessagesListView::Messages() const {
    // Starts from the base table so that GameView's handlers stay reachable by name.
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerSelectAll", &MessagesListView::OnClickHandlerSelectAll)
                                                  .Add("OnClickHandlerSend", &MessagesListView::OnClickHandlerSend);
    return &table;
}

// Returns null when there is no template or the clone lacks its component. In the second case the
// clone is destroyed, so no stray row is left behind.
MessageAndPrizeItem* MessagesListView::CreateRow(const engine::Ref<engine::SceneObject>& rowTemplate) {
    auto* original = rowTemplate.Get();
    if (!original) return nullptr;
    auto* row = engine::Instantiate(*original);
    // A clone takes over the template's active state, and the template may be hidden in the scene.
    row->SetActive(true);
    auto* item = row->GetComponent<MessageAndPrizeItem>();
    if (!item) {
        engine::Debug::LogError("MessagesListView: the row template " + original->name() + " has no MessageAndPrizeItem");
        engine::Destroy(row);
        return nullptr;
    }
    return item;
}

// Rebuilds the list from nothing. The vectors are cleared together because entry i of imageUrls
// and entry i of imageObjects must belong to the same row.
void MessagesListView::ShowMessages() {
    imageUrls.clear();
    imageObjects.clear();
    messageElementsList.clear();
    DestroyChildren(parentMessages);

    try {
        const std::string player = playerInfoService ? playerInfoService->PlayerId() : std::string();
        for (const auto& request : requestStateModel->GetAllSharedState()) {
            // Statuses are compared by their order: Claimed and everything after it counts as
            // closed.
            if (request.receiver != player || request.status >= Social::RequestStatus::Claimed) continue;
            const bool ask = request.type == Social::RequestType::askFor;
            MessageAndPrizeItem* item = nullptr;
            if (ask || request.type == Social::RequestType::gift) item = CreateRow(ask ? askRowTemplate : giftRowTemplate);
            if (item) {
                const auto sender = relationshipStateModel->GetSharedStateItem(request.sender);
                if (!sender) engine::Debug::Log("Cannot get FriendName " + request.sender);
                const std::string text = sender ? sender->name + (ask ? AskText : GiftText) : std::string();
                // An unknown sender still adds an entry, an empty one, to keep the indexes
                // aligned. With three rows and the second sender unknown, index 2 still means the
                // third row's avatar.
                imageUrls.push_back(sender ? relationshipStateModel->GetFriendImage(request.sender) : std::string());
                item->id = request.id;
                item->senderId = request.sender;
                item->messagesListView = this;
                if (auto* t = item->messageText.Get()) t->text = text;
                messageElementsList.emplace_back(item);
                imageObjects.push_back(item->avatar);
                if (auto* parent = parentMessages.Get()) Place(item->sceneObject(), *parent);
            }
            // Stands outside the row block, so a request that got no row is marked as well. Only
            // Sent ones are marked, so showing the list again does not repeat it for those already
            // past that status.
            if (request.status == Social::RequestStatus::Sent) requestStateModel->MarkReceivedRequest(request.id);
        }
        if (requestReceivedSignal) requestReceivedSignal->Dispatch({});
    } catch (const std::exception&) {
        // Rows built before the exception stay, and the code below still asks for their pictures.
        engine::Debug::Log("Cannot get AllSharedState");
    }

    if (pictureLoadingManager) {
        // Loading can outlast this view, so the callback holds a Ref and does nothing once the
        // view is gone.
        engine::Ref<MessagesListView> self(this);
        pictureLoadingManager->LoadImages(imageUrls, [self](std::shared_ptr<engine::Sprite> sprite, int index) {
            if (auto* view = self.Get()) view->PictureLoaderCallback(std::move(sprite), index);
        });
    }
    HideSendButton();
    if (auto* scroll = scrollRect.Get()) scroll->verticalNormalizedPosition = 1;
}

void MessagesListView::PictureLoaderCallback(std::shared_ptr<engine::Sprite> sprite, int index) {
    // A failed picture arrives as null and leaves the row's existing image in place.
    if (!sprite || index < 0 || index >= static_cast<int>(imageObjects.size())) return;
    if (auto* image = imageObjects[static_cast<std::size_t>(index)].Get()) image->sprite = std::move(sprite);
}

void MessagesListView::ShowPrizes() {
    DestroyChildren(parentPrizes);
    prizeElementsList.clear();
    HideSendButton();
    if (auto* scroll = scrollRect.Get()) scroll->verticalNormalizedPosition = 1;
    // Lets the next CheckPrizesScroll scroll to the top once more.
    prizesScrollSet = false;
}

// Acts once after each ShowPrizes; further calls return at the flag until the prizes are shown
// again.
void MessagesListView::CheckPrizesScroll() {
    if (prizesScrollSet) return;
    if (auto* scroll = scrollRect.Get()) {
        scroll->inertia = false;
        StartCoroutine(ScrollToTopNextFrame(engine::Ref<engine::ScrollRect>(scroll)));
    }
    prizesScrollSet = true;
}

// Returns true only when this call made the claim. The callers give energy or send a gift only on
// true, so a second tap on a request already claimed brings nothing more.
bool MessagesListView::ClaimOpen(const std::string& requestId) {
    const auto request = requestStateModel->GetAppRequestData(requestId);
    if (!request || request->status >= Social::RequestStatus::Claimed) return false;
    requestStateModel->ClaimReceivedRequest(requestId);
    return true;
}

// Also drops rows whose object is already gone. imageObjects is left at its length on purpose of
// the index: after removing B from A, B, C, a picture arriving for index 2 still reaches C.
void MessagesListView::RemoveRows(const std::string& requestId) {
    std::vector<engine::Ref<MessageAndPrizeItem>> kept;
    for (const auto& row : messageElementsList) {
        auto* item = row.Get();
        if (item && item->id == requestId) engine::Destroy(&item->sceneObject());
        else if (item)
            kept.push_back(row);
    }
    messageElementsList = std::move(kept);
}

// The row goes even when the claim is refused, which clears rows whose request was closed
// elsewhere. Syncing comes after the claim and the charge so that it covers both.
void MessagesListView::AcceptEnergy(const std::string& requestId) {
    if (ClaimOpen(requestId) && energySystemService) energySystemService->ChargeEnergy(1, false);
    RemoveRows(requestId);
    if (syncService) syncService->SyncData();
    if (refreshMessagesUI) refreshMessagesUI->Dispatch();
}

// Follows the same order as AcceptEnergy, but a successful claim is answered with a gift request
// to the sender instead of a charge.
void MessagesListView::SendEnergy(const std::string& requestId, const std::string& senderId) {
    if (ClaimOpen(requestId) && requestsManager) requestsManager->SendRequest({senderId}, Social::RequestType::gift);
    RemoveRows(requestId);
    if (syncService) syncService->SyncData();
    if (refreshMessagesUI) refreshMessagesUI->Dispatch();
}

void MessagesListView::OnRowSelectClicked() {
    PopupFrame::PlayTap(soundManager.get());
    SetAllToggleCheck();
}

// Setting the toggle can call OnClickHandlerSelectAll through its change event. The flag makes
// that handler return early; otherwise clearing select-all because one row was unticked would
// untick all the rows.
void MessagesListView::SetSelectAll(bool on) {
    auto* toggle = selectAllToggle.Get();
    if (!toggle) return;
    selectAllChanging = true;
    toggle->SetIsOn(on);
    selectAllChanging = false;
}

void MessagesListView::SetAllToggleCheck() {
    // Select-all is setting the rows itself; judging them halfway through would see a mix.
    if (checkingActive) return;
    SetSelectAll(false);
    // The empty test is needed because all_of is true for an empty list. With three rows, two
    // ticks leave select-all off and the third turns it on.
    const bool all = !messageElementsList.empty() &&
                     std::all_of(messageElementsList.begin(), messageElementsList.end(),
                                 [](const auto& row) { return row.Get() && row.Get()->ticked(); });
    if (all) SetSelectAll(true);
    HideSendButton();
}

void MessagesListView::OnClickHandlerSelectAll() {
    PopupFrame::PlayTap(soundManager.get());
    if (selectAllChanging) return;
    const bool on = selectAllToggle.Get() && selectAllToggle.Get()->isOn();
    // Each SetIsOn may come back through OnRowSelectClicked. Without the flag, ticking the first
    // of three rows would find two unticked and switch select-all off in mid-loop.
    checkingActive = true;
    for (const auto& row : messageElementsList)
        if (auto* item = row.Get())
            if (auto* toggle = item->toggle.Get()) toggle->SetIsOn(on);
    checkingActive = false;
    HideSendButton();
}

void MessagesListView::CheckSendButton(int) { HideSendButton(); }

void MessagesListView::OnClickHandlerSend() { PopupFrame::PlayTap(soundManager.get()); }

void MessagesListView::OpenMessage() {
    PopupFrame::Open(modalityManager.get(), PopupPaths::ReadMessage, IModalMaskType::Masked, true, true,
                     readMessagePopupModalStarted);
    PopupFrame::PlayTap(soundManager.get());
}

// Hides both variants together, so no send button is visible after the list is shown or a tick
// changes.
void MessagesListView::HideSendButton() {
    SetShown(sendButtonEnabled, false);
    SetShown(sendButtonDisabled, false);
}

}  // namespace Zintar
