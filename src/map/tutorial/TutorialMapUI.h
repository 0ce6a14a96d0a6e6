#pragma once
// The map's tutorial layer over the HUD: one message at a time in a speech
// balloon over a dark overlay, a pointing hand and pulsing arrows, and the
// taught button brought to the front. The map steps are decided once from
// the first unstarred station's global index; the corridor steps, the
// corridor button step and the locked-buttons message are asked for by the
// map controller and the corridor's HUD overlay.
//
// A message asked for while another shows or closes is dropped; the step's
// other effects (analytics, pointers, records) still happen. Events are
// available to teach when the timed events' service (optional) has one open.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/map/IEventButtonDisplay.h"
#include "contracts/map/MapSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "economy/levels/MapStateModel.h"
#include "foundation/scene/Pulsar.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/sound/SoundManager.h"
#include "social/events/EventSystemService.h"

namespace Zintar {

class TutorialMapUI final : public engine::CopyableComponent<TutorialMapUI, GameView>, public IEventButtonDisplay {
public:
    static constexpr int EVENT_LEVEL_HIDE = 10;
    static constexpr int UNLOCK_ME_SHOP_BUTTONS = 3;
    static constexpr int MapShopTutorialLevelIndex = 4;
    static constexpr int MapShowSelectHeroPopupIndex = 5;
    static constexpr int MapCharSelTutorialLevelIndex = 7;
    static constexpr int MapGoToCorridorTutorialLevelIndex = 10;

    TutorialMapUI() = default;
    TutorialMapUI(const TutorialMapUI& other);

    // Scene references.
    engine::Ref<engine::SceneObject> EnergyObject, MessageButton, SettingsButton, EventButton, DailyRewardButton,
        MeButton, ShopButton, GoToCorridorButton;
    engine::Ref<engine::Button> RemovePopupButton;
    engine::Ref<engine::Text> baloonText;
    engine::Ref<engine::SceneObject> tutorialHand;
    engine::Ref<Pulsar> tutorialArrowShop, tutorialArrowEvents, tutorialArrowLifes;
    engine::Ref<engine::SceneObject> headAndBaloon;
    std::vector<engine::Ref<engine::SceneObject>> tutorialPostionHolders;
    engine::Ref<engine::Animator> TutorialMapAnimator, TutorialDuskoAnimator;
    engine::Ref<engine::SceneObject> tutorialDarkOverlay;
    engine::Ref<engine::SceneObject> shopTutorialPosHolder, characterSelTutorialPosHolder,
        goToCorridorTutorialPosHolder;
    std::vector<engine::Ref<Pulsar>> allTutorialosArrows;

    // Scene descriptions name the references by path below the scene's root
    // object ("Map/Hud/Shop"), keyed by field name; "tutorialPostionHolders"
    // and "allTutorialosArrows" take lists of paths. Resolved at creation into
    // the references that are still empty; a path that names nothing is logged.
    std::map<std::string, std::string> sceneLinks;
    std::vector<std::string> positionHolderLinks, arrowLinks;
    void ResolveSceneLinks();

    // State.
    bool eventsAreDisabled = true;
    bool allowFadeInPopup = true;
    int tutorialLevelIndex = 0;
    bool isShopUpgradeTutShown = false;

    // Injected.
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<SoundManager> soundManager;                 // optional
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional
    std::shared_ptr<EventSystemService> eventSystemService;      // optional
    std::shared_ptr<NewStuffUnlocked> newStuffUnlocked;
    std::shared_ptr<MysteryBoxTutorialBought> mysteryBoxTutorialBought;
    std::shared_ptr<PowerupUpgradedFirstTimeInShop> powerupUpgradedFirstTimeInShop;
    std::shared_ptr<TutorialMapAnimInFinised> tutorialMapAnimInFinised;
    std::shared_ptr<TutorialMapAnimOutFinised> tutorialMapAnimOutFinised;
    std::shared_ptr<FinishTutorialMapStep> finishTutorialMapStep;

    void Inject(ioc::Injector& in) override;

    void ManageTutorialUI(int levelIndex);
    void ShowTutorialMessage(const std::string& message);
    void SetHeadAndBaloonPosOnHolder(const std::string& holderName, engine::SceneObject* element = nullptr);
    void StartGoToCorridorTutorial();
    void StartTutorialCheckNextDoorInCorridor();
    void StartTutorialClickOnFirstDoorInCorridor();
    void TutorialMessageUnlockButtons();
    // The event entry view's request; kept while events are disabled (before level 10 outside
    // debug builds, or before the map has decided) and applied once they are enabled.
    void DisplayEventButton(bool display) override;
    // The lives step, 1.5 seconds after the call.
    void ShowLivesOnMapTutorial();
    void OnClickHandlerRemovePopup();
    void OnClosePopup();
    void FadeOutTutorialPointers();

    // Whether a timed event can be joined now; none without the events' service.
    bool EventsAvailable() const { return eventSystemService && eventSystemService->HaveAvailableEvents(); }

    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void PointHand(engine::SceneObject* marker, float degrees);
    void TutorialStepStart(const std::string& step);
    void OnAnimInFinished();
    void OnAnimOutFinished();
    void OnFinishStep();
    void OnNewStuff(std::string) {}
    void ShowLivesStep();
    bool listening_ = false;
    std::optional<int> pendingLevelIndex_;
    std::optional<bool> requestedEventButton_;
};

}  // namespace Zintar
