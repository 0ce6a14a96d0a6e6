/*
 * Builds a list of friends with tick boxes and keeps the select-all box, the send button and the
 * outgoing ask in line with the ticks. A build clears the old rows, takes slots from
 * GetAskForLivesElement, starts the picture loading, closes the list with an invite and then ticks
 * the boxes. The ticks live only in the toggles: select-all, the button faces and the send step
 * read them through elementsList. imageUrls and imageObjects are filled in the same order, so a
 * picture's index finds its avatar. checkingActive and selectAllChanging mute the click handlers
 * while the code itself sets boxes.
 */
#include "map/friends/AskForLivesView.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/ioc/InjectionBinder.h"
#include "popups/frame/ListRows.h"

namespace Zintar {

namespace {

using ListRows::DestroyChildren;
using ListRows::Place;
using ListRows::SetShown;

}  // namespace

// --- AskForLivesElement ------------------------------------------------------

AskForLivesElement::AskForLivesElement(const AskForLivesElement& other)
    : CopyableComponent(other),
      ID(other.ID),
      avatar(other.avatar),
      name(other.name),
      toggle(other.toggle),
      viewScript(other.viewScript),
      sceneLinks(other.sceneLinks) {}

// viewScript is mapped as well: a slot cloned together with its list must report to the cloned
// list, not to the original one.
void AskForLivesElement::RemapReferences(const engine::CloneMap& map) {
    map.Remap(avatar);
    map.Remap(name);
    map.Remap(toggle);
    map.Remap(viewScript);
}

const engine::MessageTable* AskForLivesElement::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable().Add("OnClickHandlerSelectClicked", &AskForLivesElement::OnClickHandlerSelectClicked);
    return &table;
}

void AskForLivesElement::OnCreate() {
    sceneLinks.Link(*this, "avatar", avatar);
    sceneLinks.Link(*this, "name", name);
    sceneLinks.Link(*this, "toggle", toggle);
    SetEnabled(false);
    // The box is cleared without a notification, so creating a slot does not run the list's click
    // handling; the build ticks it later.
    if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
}

// The owner is set when the list hands the slot out; a slot without one ignores the click.
void AskForLivesElement::OnClickHandlerSelectClicked() {
    if (auto* view = viewScript.Get()) view->SetAllToggleCheck();
}

// A slot without a toggle counts as not ticked, so it is left out of a send and keeps the
// select-all box clear.
bool AskForLivesElement::ticked() const {
    auto* t = toggle.Get();
    return t && t->isOn();
}

// --- AskForLivesView ---------------------------------------------------------

AskForLivesView::AskForLivesView(const AskForLivesView& other)
    : CopyableComponent(other),
      parent(other.parent),
      rowTemplate(other.rowTemplate),
      connectedPanel(other.connectedPanel),
      notConnectedPanel(other.notConnectedPanel),
      selectAllToggle(other.selectAllToggle),
      sendButtonEnabled(other.sendButtonEnabled),
      sendButtonDisabled(other.sendButtonDisabled),
      prefabFBInviteElement(other.prefabFBInviteElement),
      prefabFBInviteFriends(other.prefabFBInviteFriends),
      sceneLinks(other.sceneLinks) {}

void AskForLivesView::OnCreate() {
    sceneLinks.Link(*this, "parent", parent);
    sceneLinks.Link(*this, "rowTemplate", rowTemplate);
    sceneLinks.Link(*this, "connectedPanel", connectedPanel);
    sceneLinks.Link(*this, "notConnectedPanel", notConnectedPanel);
    sceneLinks.Link(*this, "selectAllToggle", selectAllToggle);
    sceneLinks.Link(*this, "sendButtonEnabled", sendButtonEnabled);
    sceneLinks.Link(*this, "sendButtonDisabled", sendButtonDisabled);
    sceneLinks.Link(*this, "prefabFBInviteElement", prefabFBInviteElement);
    sceneLinks.Link(*this, "prefabFBInviteFriends", prefabFBInviteFriends);
    GameView::OnCreate();
}

void AskForLivesView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(socialNetworkService);
    in.Into(relationshipStateModel);
    in.Into(socialStateModel);
    in.Into(pictureLoadingManager);
    in.Into(requestsManager);
    in.Into(networkCheck);
    in.Into(askForLivesPopupAnimationOutFinished);
    in.Into(socialNetworkLoginCompletedSignal);
}

// The row lists and availableElement are not mapped because the copy constructor does not take
// them over; a copied view starts empty and needs its own build.
void AskForLivesView::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(parent);
    map.Remap(rowTemplate);
    map.Remap(connectedPanel);
    map.Remap(notConnectedPanel);
    map.Remap(selectAllToggle);
    map.Remap(sendButtonEnabled);
    map.Remap(sendButtonDisabled);
    map.Remap(prefabFBInviteElement);
    map.Remap(prefabFBInviteFriends);
}

const engine::MessageTable* AskForLivesView::Messages() const {
    // The table starts from the base view's entries, so messages handled there still resolve for
    // this class.
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerSelectAll", &AskForLivesView::OnClickHandlerSelectAll)
                                                  .Add("OnClickHandlerSend", &AskForLivesView::OnClickHandlerSend);
    return &table;
}

void AskForLivesView::OnDestroyed() {
    // The signal was given this view as its listener, so a view destroyed while waiting for a
    // login has to withdraw first.
    if (loginListening_ && socialNetworkLoginCompletedSignal)
        socialNetworkLoginCompletedSignal->RemoveListener(this, &AskForLivesView::OnSocialLoginCompleted);
    loginListening_ = false;
    GameView::OnDestroyed();
}

void AskForLivesView::CheckLoginAndShowleaderboard() {
    if (LoggedIn()) {
        SetShown(connectedPanel, true);
        SetShown(notConnectedPanel, false);
        ShowAskForLivesList();
        return;
    }
    SetShown(connectedPanel, false);
    SetShown(notConnectedPanel, true);
    if (!socialNetworkLoginCompletedSignal) return;
    // Removing before adding keeps one registration when the list is opened repeatedly while still
    // logged out.
    socialNetworkLoginCompletedSignal->RemoveListener(this, &AskForLivesView::OnSocialLoginCompleted);
    socialNetworkLoginCompletedSignal->AddListener(this, &AskForLivesView::OnSocialLoginCompleted);
    loginListening_ = true;
}

// Rebuilds from nothing, so it may be called again at any time, but relationshipStateModel must be
// injected. Called while logged out, it makes no friend rows and shows just the full-width invite.
void AskForLivesView::ShowAskForLivesList() {
    DestroyChildren(parent);
    std::vector<std::string> friends;
    for (const auto& row : relationshipStateModel->GetAllSharedState()) friends.push_back(row.id);
    const std::string player = socialStateModel ? socialStateModel->GetPlayerId() : std::string();
    imageUrls.clear();
    imageObjects.clear();
    elementsList.clear();
    // The free slot of the last build's row goes with that row.
    availableElement = nullptr;

    AskForLivesElement* last = nullptr;
    if (LoggedIn()) {
        for (const auto& id : friends) {
            if (id == player) continue;
            // The url is stored before the slot is known. If no slot can be made, there is one url
            // more than avatars, and the range check in PictureLoaderCallback drops that picture.
            imageUrls.push_back(relationshipStateModel->GetFriendImage(id));
            auto* slot = GetAskForLivesElement();
            if (!slot) break;
            if (auto* text = slot->name.Get()) text->text = relationshipStateModel->GetFriendName(id);
            imageObjects.push_back(slot->avatar);
            slot->ID = id;
            elementsList.emplace_back(slot);
            last = slot;
            auto* row = slot->GetComponentInParent<TwoFriendsElementControl>(true);
            // A row is placed once, when its first slot is filled. With friends A, B and C, A and
            // C each place a row, while B lands in the row A has already placed.
            if (row && row->friend1.Get() == slot)
                if (auto* p = parent.Get()) Place(row->sceneObject(), *p);
        }
    }

    if (pictureLoadingManager) {
        // Pictures can arrive after the view is gone, so the callback holds a Ref and checks it
        // instead of keeping a bare pointer.
        engine::Ref<AskForLivesView> self(this);
        pictureLoadingManager->LoadImages(imageUrls, [self](std::shared_ptr<engine::Sprite> sprite, int index) {
            if (auto* view = self.Get()) view->PictureLoaderCallback(std::move(sprite), index);
        });
    }

    // Slots are handed out in pairs, so after an odd count the last one is the first of its row
    // and its neighbour is free. Three friends fill row one and half of row two, where the tile
    // goes; with four, both rows are full and the invite gets its own.
    if (elementsList.size() % 2 == 1) ReplaceFriend2WithFBInvite(last);
    else
        AddFBInviteElement();

    // Each SetIsOn reports back through the slot to SetAllToggleCheck. The flag turns those calls
    // into no-ops, and one check after the loop does the work; it must be cleared first, or that
    // check would return at once too.
    checkingActive = true;
    for (const auto& slot : elementsList)
        if (auto* s = slot.Get())
            if (auto* t = s->toggle.Get()) t->SetIsOn(true);
    checkingActive = false;
    SetAllToggleCheck();
    CheckToDisableSendButton();
}

// Calls alternate: one creates a row, returns its first slot and parks the second in
// availableElement; the next returns the parked slot. Null means that no usable row could be made,
// and the build stops there.
AskForLivesElement* AskForLivesView::GetAskForLivesElement() {
    if (auto* waiting = availableElement.Get()) {
        waiting->sceneObject().SetActive(true);
        availableElement = nullptr;
        waiting->viewScript = this;
        return waiting;
    }
    auto* original = rowTemplate.Get();
    if (!original) return nullptr;
    auto* copy = engine::Instantiate(*original);
    copy->SetActive(true);
    auto* row = copy->GetComponent<TwoFriendsElementControl>();
    auto* first = row ? row->friend1.Get() : nullptr;
    if (!first) {
        engine::Debug::LogError("AskForLivesView: the row template " + original->name() + " has no first friend slot");
        // The faulty copy is removed so that no empty row stays behind.
        engine::Destroy(copy);
        return nullptr;
    }
    // The second slot stays hidden until a friend needs it. If the row has none, availableElement
    // is empty and the next friend starts a new row.
    availableElement = row->friend2;
    if (auto* second = row->friend2.Get()) second->sceneObject().SetActive(false);
    first->viewScript = this;
    return first;
}

void AskForLivesView::AddFBInviteElement() {
    auto* original = prefabFBInviteElement.Get();
    auto* p = parent.Get();
    if (!original || !p) return;
    auto* invite = engine::Instantiate(*original);
    invite->SetActive(true);
    Place(*invite, *p);
}

// Expects the last slot handed out. Without a second slot or a tile prefab the row stays as it is,
// with its free half hidden.
void AskForLivesView::ReplaceFriend2WithFBInvite(AskForLivesElement* firstSlot) {
    auto* row = firstSlot ? firstSlot->GetComponentInParent<TwoFriendsElementControl>(true) : nullptr;
    auto* second = row ? row->friend2.Get() : nullptr;
    auto* original = prefabFBInviteFriends.Get();
    if (!second || !original) return;
    second->sceneObject().SetActive(false);
    auto* tile = engine::Instantiate(*original);
    tile->SetActive(true);
    auto& t = tile->transform();
    // The tile does not keep its world placement; position, rotation and scale are then set
    // relative to the row, with the position taken from the hidden slot.
    t.SetParent(&row->transform(), false);
    t.SetLocalPosition(second->transform().localPosition());
    t.SetLocalRotation(engine::Quaternion::identity());
    t.SetLocalScale(engine::Vector3::one());
    t.SetAsLastSibling();
    // The slot is taken by the tile.
    if (availableElement.Get() == second) availableElement = nullptr;
}

void AskForLivesView::SetSelectAll(bool on) {
    auto* toggle = selectAllToggle.Get();
    if (!toggle) return;
    // Setting the box runs OnClickHandlerSelectAll, which copies its state to every friend.
    // Without the flag, unticking B among A, B and C would clear the select-all box and with it
    // the ticks of A and C.
    selectAllChanging = true;
    toggle->SetIsOn(on);
    selectAllChanging = false;
}

void AskForLivesView::SetAllToggleCheck() {
    if (checkingActive) return;
    SetSelectAll(false);
    // all_of is true for an empty list, so emptiness is tested separately. A slot that no longer
    // exists counts as not ticked.
    const bool all = !elementsList.empty() && std::all_of(elementsList.begin(), elementsList.end(), [](const auto& slot) {
                         return slot.Get() && slot.Get()->ticked();
                     });
    if (all) SetSelectAll(true);
    CheckToDisableSendButton();
}

void AskForLivesView::OnClickHandlerSelectAll() {
    if (selectAllChanging) return;
    // The wanted state is read once, before any friend's box changes; a missing select-all toggle
    // counts as off.
    const bool on = selectAllToggle.Get() && selectAllToggle.Get()->isOn();
    checkingActive = true;
    for (const auto& slot : elementsList)
        if (auto* s = slot.Get())
            if (auto* t = s->toggle.Get()) t->SetIsOn(on);
    checkingActive = false;
    // The slots' own reports were muted in the loop, so the button is refreshed here. The
    // select-all box needs no update, as it already shows what was chosen.
    CheckToDisableSendButton();
}

void AskForLivesView::CheckToDisableSendButton() {
    const bool any = std::any_of(elementsList.begin(), elementsList.end(),
                                 [](const auto& slot) { return slot.Get() && slot.Get()->ticked(); });
    if (any) EnableSendButton();
    else
        DisableSendButton();
}

void AskForLivesView::EnableSendButton() {
    SetShown(sendButtonEnabled, true);
    SetShown(sendButtonDisabled, false);
}

void AskForLivesView::DisableSendButton() {
    SetShown(sendButtonEnabled, false);
    SetShown(sendButtonDisabled, true);
}

// Only announces the closing; nothing in this view is hidden here.
void AskForLivesView::CloseThePopup() {
    if (askForLivesPopupAnimationOutFinished) askForLivesPopupAnimationOutFinished->Dispatch();
}

void AskForLivesView::OnClickHandlerSend() {
    try {
        // A missing network check is treated as being offline.
        if (!networkCheck || !networkCheck->HasInternetConnection()) {
            engine::Debug::Log("Mogwin: No internet connection!!");
            CloseThePopup();
            return;
        }
        std::vector<std::string> ids;
        for (const auto& slot : elementsList) {
            auto* s = slot.Get();
            if (!s || !s->ticked()) continue;
            engine::Debug::Log("AskForLivesView: asking " + s->ID);
            ids.push_back(s->ID);
        }
        // A positive result leaves the popup open as far as this view is concerned. With no box
        // ticked, the empty list is still passed on.
        if (requestsManager->SendRequest(ids, Social::RequestType::askFor) <= 0) CloseThePopup();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Exception while asking friends: ") + e.what());
        CloseThePopup();
    }
}

void AskForLivesView::PictureLoaderCallback(std::shared_ptr<engine::Sprite> sprite, int index) {
    // A failed load gives no sprite and leaves the avatar as it was. With five avatars, only
    // indices 0 to 4 are accepted.
    if (!sprite || index < 0 || index >= static_cast<int>(imageObjects.size())) return;
    if (auto* image = imageObjects[static_cast<std::size_t>(index)].Get()) image->sprite = std::move(sprite);
}

// Both arguments are ignored and the service is asked instead. The listener is dropped after a
// failed login too, so waiting starts again only with the next CheckLoginAndShowleaderboard. When
// that is called from here, the login is already confirmed, so it takes the connected branch and
// does not add the listener again.
void AskForLivesView::OnSocialLoginCompleted(bool, std::string) {
    if (sceneObject().activeInHierarchy() && LoggedIn()) CheckLoginAndShowleaderboard();
    if (socialNetworkLoginCompletedSignal)
        socialNetworkLoginCompletedSignal->RemoveListener(this, &AskForLivesView::OnSocialLoginCompleted);
    loginListening_ = false;
}

}  // namespace Zintar
