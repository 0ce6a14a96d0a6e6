#pragma once
// The friends list of the ask-for-lives popup: logged in to the social
// network, every friend (the player's own id left out) two to a row, each with
// a tick box, all ticked after a build; a select-all box and a send button
// that asks every ticked friend for a life. Not logged in, the not-connected
// panel shows and the view waits for one login.
//
// Rules:
// - The list closes with an invite: an odd count puts a half-width invite tile
//   in the free slot of the last row; an even count (also none) adds a
//   full-width invite row.
// - The select-all box is ticked exactly when there are friends and all are
//   ticked; the send button shows its enabled face exactly when at least one
//   friend is ticked. The view's own changes of the boxes do not feed back.
// - Send: offline, "Mogwin: No internet connection!!" and the popup closes
//   (AskForLivesPopupAnimationOutFinished) with nothing sent; online, one ask
//   per ticked friend without an ask pending, and the popup closes at once
//   when no new ask was made. A failure on the way is logged and closes it.
// - A login heard while the view's object is not active in the scene only
//   stops the listening.
#include <memory>
#include <string>
#include <vector>

#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "kernel/ioc/GameView.h"
#include "levelflow/popups/ModalPopupAskForLives.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "popups/frame/SceneLinks.h"
#include "server/reachability/NetworkCheck.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/requests/RequestsManager.h"
#include "social/state/SocialStateModel.h"
#include "social/views/PictureLoadingManager.h"

namespace Zintar {

// What a friend slot calls on its list when its tick box changes.
class AskForLivesSlotOwner {
public:
    virtual ~AskForLivesSlotOwner() = default;
    virtual void SetAllToggleCheck() = 0;
};

// One friend slot of a row.
class AskForLivesElement final : public engine::CopyableComponent<AskForLivesElement> {
public:
    std::string ID;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<AskForLivesSlotOwner> viewScript;
    SceneLinks sceneLinks;

    AskForLivesElement() = default;
    AskForLivesElement(const AskForLivesElement& other);

    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    // The slot's tick box changed.
    void OnClickHandlerSelectClicked();
    bool ticked() const;

protected:
    void OnCreate() override;
};

// A row of two friend slots.
class TwoFriendsElementControl final : public engine::CopyableComponent<TwoFriendsElementControl> {
public:
    engine::Ref<AskForLivesElement> friend1;
    engine::Ref<AskForLivesElement> friend2;
    SceneLinks sceneLinks;

    TwoFriendsElementControl() = default;
    TwoFriendsElementControl(const TwoFriendsElementControl& other)
        : CopyableComponent(other), friend1(other.friend1), friend2(other.friend2), sceneLinks(other.sceneLinks) {}

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(friend1);
        map.Remap(friend2);
    }

protected:
    void OnCreate() override {
        sceneLinks.Link(*this, "friend1", friend1);
        sceneLinks.Link(*this, "friend2", friend2);
        SetEnabled(false);
    }
};

class AskForLivesView final : public engine::CopyableComponent<AskForLivesView, GameView>,
                              public AskForLivesList,
                              public AskForLivesSlotOwner {
public:
    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<RelationshipStateModel> relationshipStateModel;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<PictureLoadingManager> pictureLoadingManager;
    std::shared_ptr<RequestsManager> requestsManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<AskForLivesPopupAnimationOutFinished> askForLivesPopupAnimationOutFinished;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> socialNetworkLoginCompletedSignal;

    engine::Ref<engine::SceneObject> parent;
    // A row of two slots (carries a TwoFriendsElementControl).
    engine::Ref<engine::SceneObject> rowTemplate;
    engine::Ref<engine::SceneObject> connectedPanel;
    engine::Ref<engine::SceneObject> notConnectedPanel;
    engine::Ref<engine::Toggle> selectAllToggle;
    engine::Ref<engine::SceneObject> sendButtonEnabled;
    engine::Ref<engine::SceneObject> sendButtonDisabled;
    engine::Ref<engine::SceneObject> prefabFBInviteElement;
    engine::Ref<engine::SceneObject> prefabFBInviteFriends;

    std::vector<std::string> imageUrls;
    std::vector<engine::Ref<engine::Image>> imageObjects;
    engine::Ref<AskForLivesElement> availableElement;
    std::vector<engine::Ref<AskForLivesElement>> elementsList;
    bool checkingActive = false;
    bool selectAllChanging = false;
    // The scene references by path (scene data).
    SceneLinks sceneLinks;

    AskForLivesView() = default;
    AskForLivesView(const AskForLivesView& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void CheckLoginAndShowleaderboard() override;
    void ShowAskForLivesList();
    // The next free friend slot: the waiting second slot of the last row, else the first of a new row.
    AskForLivesElement* GetAskForLivesElement();
    void AddFBInviteElement();
    void ReplaceFriend2WithFBInvite(AskForLivesElement* firstSlot);
    void SetAllToggleCheck() override;
    void OnClickHandlerSelectAll();
    void CheckToDisableSendButton();
    void EnableSendButton();
    void DisableSendButton();
    void OnClickHandlerSend();
    void PictureLoaderCallback(std::shared_ptr<engine::Sprite> sprite, int index);
    void OnSocialLoginCompleted(bool isLoggedIn, std::string userId);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    bool LoggedIn() const { return socialNetworkService && socialNetworkService->IsLoggedIn(); }
    void CloseThePopup();
    void SetSelectAll(bool on);
    bool loginListening_ = false;
};

}  // namespace Zintar
