#pragma once
// The inbox's lists: the messages tab holds one row per friend request to the
// player that is still open (Sent or Received): an ask for a life, answered by
// sending a life back, or a gift of a life, accepted here. The prizes tab is a
// second list that is emptied and scrolled; no prize rows are made.
//
// Rules:
// - Building the messages tab marks every Sent request to the player Received
//   (whatever its type; only asks and gifts get rows), then raises
//   RequestReceivedSignal with no list so the map's counter recounts.
// - A friend the relationship table lacks gives a row with an empty text and
//   no picture, and the line "Cannot get FriendName <sender id>".
// - Accepting a gift claims it and charges one life without overcharge (none
//   while the lives are full); answering an ask claims it and sends one gift
//   request (none when the friend still has an open gift from the player).
//   Either way the rows of that request go, the model sync is asked to upload
//   and RefreshMessagesUI is raised. A request that is no longer open (a
//   second tap on a row already handled) only loses its rows: nothing is
//   granted or sent twice.
// - The send button is always hidden: every path ends by hiding both looks.
// - Row controls act only while the row has its owning list.
#include <memory>
#include <string>
#include <vector>

#include "contracts/map/MapSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/ISyncService.h"
#include "contracts/social/SocialSignals.h"
#include "economy/energy/EnergySystemService.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Image.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "popups/frame/SceneLinks.h"
#include "presentation/sound/SoundManager.h"
#include "server/preferences/PlayerInfoService.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/requests/RequestStateModel.h"
#include "social/requests/RequestsManager.h"
#include "social/views/PictureLoadingManager.h"

namespace Zintar {

class MessageAndPrizeItem;

class MessagesListView final : public engine::CopyableComponent<MessagesListView, GameView> {
public:
    static constexpr const char* AskText = " asks you to send a life!";
    static constexpr const char* GiftText = " sent you a life!";

    std::shared_ptr<RequestStateModel> requestStateModel;
    std::shared_ptr<RelationshipStateModel> relationshipStateModel;
    std::shared_ptr<RequestsManager> requestsManager;
    std::shared_ptr<PictureLoadingManager> pictureLoadingManager;
    std::shared_ptr<EnergySystemService> energySystemService;
    std::shared_ptr<ISyncService> syncService;
    std::shared_ptr<PlayerInfoService> playerInfoService;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<RefreshMessagesUI> refreshMessagesUI;
    std::shared_ptr<RequestReceivedSignal> requestReceivedSignal;
    std::shared_ptr<ReadMessagePopupModalStarted> readMessagePopupModalStarted;
    std::shared_ptr<SoundManager> soundManager;

    engine::Ref<engine::Toggle> selectAllToggle;
    engine::Ref<engine::SceneObject> sendButtonEnabled;
    engine::Ref<engine::SceneObject> sendButtonDisabled;
    engine::Ref<engine::SceneObject> parentMessages;
    engine::Ref<engine::SceneObject> parentPrizes;
    // Row templates (each carries a MessageAndPrizeItem); the two prize rows are not used.
    engine::Ref<engine::SceneObject> askRowTemplate;
    engine::Ref<engine::SceneObject> giftRowTemplate;
    engine::Ref<engine::SceneObject> eventEndPrizeRowTemplate;
    engine::Ref<engine::SceneObject> giftPrizeRowTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;

    std::vector<engine::Ref<MessageAndPrizeItem>> messageElementsList;
    std::vector<engine::Ref<MessageAndPrizeItem>> prizeElementsList;
    std::vector<std::string> imageUrls;
    std::vector<engine::Ref<engine::Image>> imageObjects;
    bool checkingActive = false;
    bool selectAllChanging = false;
    bool prizesScrollSet = false;
    // The scene references by path (scene data).
    SceneLinks sceneLinks;

    MessagesListView() = default;
    MessagesListView(const MessagesListView& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void ShowMessages();
    void ShowPrizes();
    void SetAllToggleCheck();
    // The tab is not read.
    void CheckSendButton(int tab = 0);
    void CheckPrizesScroll();

    void OnClickHandlerSelectAll();
    void OnClickHandlerSend();

    // Row actions, by request id.
    void AcceptEnergy(const std::string& requestId);
    void SendEnergy(const std::string& requestId, const std::string& senderId);
    void OnRowSelectClicked();
    void OpenMessage();

    // Called by the picture loader: the sprite goes to avatar `index` of the newest build.
    void PictureLoaderCallback(std::shared_ptr<engine::Sprite> sprite, int index);

protected:
    void OnCreate() override;

private:
    MessageAndPrizeItem* CreateRow(const engine::Ref<engine::SceneObject>& rowTemplate);
    bool ClaimOpen(const std::string& requestId);
    void RemoveRows(const std::string& requestId);
    void HideSendButton();
    void SetSelectAll(bool on);
};

// One row of the inbox; its controls call the owning list.
class MessageAndPrizeItem final : public engine::CopyableComponent<MessageAndPrizeItem> {
public:
    std::string id;
    std::string senderId;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<MessagesListView> messagesListView;
    SceneLinks sceneLinks;

    MessageAndPrizeItem() = default;
    MessageAndPrizeItem(const MessageAndPrizeItem& other);

    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerAcceptEnergy();
    void OnClickHandlerSendEnergy();
    void OnClickHandlerSelectClicked();
    void OnClickHandlerOpenMessage();

    bool ticked() const;

protected:
    void OnCreate() override;
};

}  // namespace Zintar
