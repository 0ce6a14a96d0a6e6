#pragma once
// The inbox: two tabs, messages and prizes, whose lists are the messages list
// view's. Every start rebuilds both lists and opens the messages tab (the last
// tab is forgotten); the first frame opens it too. The select-all control
// stays hidden in both tabs and the list keeps its send button hidden.
//
// Rules:
// - Started by MessagesPopupModalStarted (heard from creation); closed by
//   MessagesPopupAnimationOutFinished (heard from the first frame), which the
//   relay raises at the end of the out animation.
// - Close and the back button play MenuClose and set "AnimationOut"; the back
//   button is answered.
// - Opening the prizes tab lets the list reset its scroll to the top once per
//   start; later switches keep the scroll.
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "map/messages/MessagesListView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "popups/frame/SceneLinks.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalPopupMessage final : public engine::CopyableComponent<ModalPopupMessage, BaseModalView> {
public:
    enum class MessagesTabs { MESSAGE = 0, PRIZES = 1 };

    std::shared_ptr<MessagesPopupModalStarted> messagesPopupModalStarted;
    std::shared_ptr<MessagesPopupAnimationInFinished> messagesPopupAnimationInFinished;
    std::shared_ptr<MessagesPopupAnimationOutFinished> messagesPopupAnimationOutFinished;
    std::shared_ptr<SoundManager> soundManager;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::SceneObject> contentMessage;
    engine::Ref<engine::SceneObject> contentPrizes;
    engine::Ref<engine::SceneObject> tabMessagesEnabled;
    engine::Ref<engine::SceneObject> tabMessagesDisabled;
    engine::Ref<engine::SceneObject> tabPrizesEnabled;
    engine::Ref<engine::SceneObject> tabPrizesDisabled;
    engine::Ref<engine::SceneObject> checkAll;
    engine::Ref<engine::SceneObject> sendButton;
    engine::Ref<engine::Animator> animator;
    engine::Ref<MessagesListView> messagesListView;
    // The references above by path (scene data).
    SceneLinks sceneLinks;

    ModalPopupMessage() = default;
    ModalPopupMessage(const ModalPopupMessage& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerClose();
    void OnClickHandlerMessages();
    void OnClickHandlerPrizes();
    void EnableTab(MessagesTabs tab);

    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnStarted();
    void OnInFinished() {}
    void OnOutFinished();
    void ShowContent(bool messages);
    bool started_ = false, listening_ = false;
};

}  // namespace Zintar
