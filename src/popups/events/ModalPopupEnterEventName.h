#pragma once
// The enter-name popup of an event registration: it proposes a generated
// player name (a prefix and a suffix of the general parameters'
// comma-separated lists and a number from 100 to 999), and its accept button
// stores the name, registers the player to the event that was open when the
// popup appeared and, once registered, leaves the current-event popup as the
// only popup.
//
// Rules:
// - A plain view: it does not answer the back button. It hears its started
//   signal from its creation, its out-finished signal from its first frame.
// - The open events are read at creation and the event to join (the first
//   of them) on the first frame.
// - Accept registers only online, with a name that is not empty, not a single
//   blank and shorter than 100 characters, and with an event to join; in
//   every case the popup closes at once. A failed registration shows nothing.
//   The registration's answer is followed after the popup has gone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/popups/EventPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/InputField.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"
#include "social/events/EventSystemService.h"
#include "social/state/SocialStateModel.h"

namespace Zintar {

class ModalPopupEnterEventName final : public engine::CopyableComponent<ModalPopupEnterEventName, GameView> {
public:
    static constexpr const char* PrefixParameter = "EventPlayerNameGeneratorPrefix";
    static constexpr const char* SuffixParameter = "EventPlayerNameGeneratorSuffix";

    // Layout.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::InputField> inputField;

    // Injected.
    std::shared_ptr<EventEnterNamePopupModalStarted> eventEnterNamePopupModalStarted;
    std::shared_ptr<EventEnterNamePopupAnimationOutFinished> eventEnterNamePopupAnimationOutFinished;
    std::shared_ptr<CurrentEventPopupModalStarted> currentEventPopupModalStarted;
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<SoundManager> soundManager;  // optional
    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<IModalityManager> modalityManager;

    // The events open for registration when the popup was made, and the one to join.
    std::vector<EventConfigData> availableEventData;
    std::optional<EventConfigData> availableEventData_;

    ModalPopupEnterEventName() = default;
    ModalPopupEnterEventName(const ModalPopupEnterEventName& other)
        : CopyableComponent(other), animator(other.animator), inputField(other.inputField) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnEventEnterNamePopupModalStarted();
    void OnClick();
    void OnClickHandlerClose();
    void OnEventEnterNamePopupAnimationOutFinished();

protected:
    void OnRegister() override;
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Close();

    bool listening_ = false, listeningOut_ = false;
};

}  // namespace Zintar
