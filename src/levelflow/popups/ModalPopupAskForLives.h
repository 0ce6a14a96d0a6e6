#pragma once
// The ask-for-lives popup: the friends list from which the player asks for
// lives. Its started signal shows the list (or the log-in invitation) and
// slides it in; close and the back button slide it out and ask the model
// sync to upload; its out-finished signal (the relay at the end of the slide-
// out, or the list right after sending) closes it.
//
// The friends list is the map's view; it is reached through AskForLivesList,
// the interface that view implements (a scene component of its own kind).
#include <memory>

#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/server/ISyncService.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class AskForLivesList {
public:
    virtual ~AskForLivesList() = default;
    // The friends to ask when logged in to the social network, else the log-in invitation.
    virtual void CheckLoginAndShowleaderboard() = 0;
};

class ModalPopupAskForLives final : public engine::CopyableComponent<ModalPopupAskForLives, BaseModalView> {
public:
    std::shared_ptr<AskForLivesPopupModalStarted> askForLivesPopupModalStarted;
    std::shared_ptr<AskForLivesPopupAnimationOutFinished> askForLivesPopupAnimationOutFinished;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<ISyncService> syncService;

    engine::Ref<AskForLivesList> askForLivesView;
    engine::Ref<engine::Animator> animator;

    ModalPopupAskForLives() = default;
    ModalPopupAskForLives(const ModalPopupAskForLives& other)
        : CopyableComponent(other), askForLivesView(other.askForLivesView), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnAskForLivesPopupModalStarted();
    void OnAskForLivesPopupAnimationOutFinished();
    void OnClickHandlerClose();
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Trigger(const char* name);
};

}  // namespace Zintar
