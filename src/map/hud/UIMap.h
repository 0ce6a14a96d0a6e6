#pragma once
// The corridor's HUD overlay (an additive scene over the corridor): the HUD
// buttons and the popups they open, the two corridor arrows relayed to and
// from the corridor, the tutorial layer, the first restore of purchases on
// Android and the quit popup on request.
//
// Rules:
// - Every popup it opens is a new handle, mask Masked, flags (true, false),
//   started signal right after; the tracked ones (all but the restoring
//   notice) hide the root when their view opens and show it again when
//   they close.
// - The root is hidden while the shop, character selection, yearbook,
//   settings or unlock-door popup is up and when a scene change begins; the
//   last event wins.
// - A HUD button shows exactly when its name is unlocked in the map state;
//   the shop and character-selection buttons carry their call-to-action mark
//   while something is affordable for soft currency there.
// - The quit popup opens only when no popup is present.
// - Restoring purchases by the button is answered once per scene load and
//   only online; "PurchasesRestored" is stored as 1 only when a restore
//   succeeded, so a failed automatic restore is tried again next time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/levelflow/LoaderSignals.h"
#include "contracts/map/CorridorSignals.h"
#include "contracts/map/MapSignals.h"
#include "contracts/map/UIMapButtons.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/vexa/IBillingService.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/ioc/GameView.h"
#include "map/tutorial/TutorialMapUI.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class UIMap final : public engine::CopyableComponent<UIMap, GameView> {
public:
    using UIMapButtons = Zintar::UIMapButtons;
    struct UIMapButtonPair {
        UIMapButtons enumValue = UIMapButtons::SHOP;
        engine::Ref<engine::SceneObject> button;
        bool hasParent = false;
    };

    static constexpr const char* TutorialLayerName = "TutorialMap";
    static constexpr const char* CallToActionMarkName = "CallToActionMark";
    static constexpr const char* PurchasesRestoredKey = "PurchasesRestored";

    // Scene references.
    engine::Ref<engine::SceneObject> UIRoot;
    engine::Ref<engine::Button> LeftCorridorArrowButton;
    engine::Ref<engine::Button> RightCorridorArrowButton;
    engine::Ref<engine::Image> meButtonIcone;
    // The scene's story intro, a scene object that its own view plays (none: the Story button does nothing).
    engine::Ref<engine::SceneObject> storyIntro;
    std::shared_ptr<engine::Sprite> firstHeroSprite;
    std::shared_ptr<engine::Sprite> secondHeroSprite;
    std::vector<UIMapButtonPair> hudButtons;
    // Scene descriptions name the references by their path below the HUD's
    // object ("uiRoot", "left", "right", "meButtonIcone", "storyIntro", and each button's
    // path); found when the HUD is created.
    std::map<std::string, std::string> sceneLinks;
    struct HudButtonLink {
        UIMapButtons kind = UIMapButtons::SHOP;
        std::string button;
        bool hasParent = false;
    };
    std::vector<HudButtonLink> hudButtonLinks;
    // Button path below the HUD's object -> the handler its click calls ("OnClickHandlerShop").
    std::map<std::string, std::string> clickLinks;

    // Injected.
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<EnergySystemService> energySystemService;  // optional: only the debug buttons use it
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<ObjectPool> objectPool;
    std::shared_ptr<FinishTutorialMapStep> finishTutorialMapStep;
    std::shared_ptr<ShopModalStarted> shopModalStarted;
    std::shared_ptr<ShopClosedSignal> shopClosedSignal;
    std::shared_ptr<CharacterSelectionModalStarted> characterSelectionModalStarted;
    std::shared_ptr<CharacterSelectionClosedSignal> characterSelectionClosedSignal;
    std::shared_ptr<ModalYearBookStarted> modalYearBookStarted;
    std::shared_ptr<SettingsPopupModalStarted> settingsPopupModalStarted;
    std::shared_ptr<SettingsPopupAnimationOutFinished> settingsPopupAnimationOutFinished;
    std::shared_ptr<MessagesPopupModalStarted> messagesPopupModalStarted;
    std::shared_ptr<QuitAppModalOpen> quitAppModalOpen;
    std::shared_ptr<QuitAppModalStarted> quitAppModalStarted;
    std::shared_ptr<RestorePurchaseClicked> restorePurchaseClicked;
    std::shared_ptr<RestoringPurchasesCloseModal> restoringPurchasesCloseModal;
    std::shared_ptr<UnlockDoorModalPopupStarted> unlockDoorModalPopupStarted;
    std::shared_ptr<UnlockDoorModalPopupAnimOutFinished> unlockDoorModalPopupAnimOutFinished;
    std::shared_ptr<LeftCorridorArrowButtonClick> leftCorridorArrowButtonClick;
    std::shared_ptr<RightCorridorArrowButtonClick> rightCorridorArrowButtonClick;
    std::shared_ptr<LeftCorridorArrowButtonChanged> leftCorridorArrowButtonChanged;
    std::shared_ptr<RightCorridorArrowButtonChanged> rightCorridorArrowButtonChanged;
    std::shared_ptr<CheckNextDoorTutorialInCorridorStart> checkNextDoorTutorialInCorridorStart;
    std::shared_ptr<TutorialClickOnFirstDoorInCorridorStart> tutorialClickOnFirstDoorInCorridorStart;
    std::shared_ptr<LastAdditiveSceneLoaded> lastAdditiveSceneLoaded;
    std::shared_ptr<StartScenesSequenceLoading> startScenesSequenceLoading;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;

    UIMap() = default;
    // A copy has the scene references; it is a new view that has opened nothing.
    UIMap(const UIMap& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    // Button handlers.
    void OnClickHandlerShop();
    void OpenShop(const std::string& insufficientCurrencyType);
    void OnClickHandlerMogwin();
    void OpenCharacterSelection();
    void OnClickHandlerYearBook();
    void OpenYearBook();
    void OnClickHandlerSettings();
    void OnClickHandlerMessage();
    // Opens the story intro's view (which shows it) and starts the story through its "BLAblaOPET".
    void OnClickHandlerStory();
    void OnClickHandlerEvents();
    void OnClickHandlerLeftCorridorArrow();
    void OnClickHandlerRightCorridorArrow();
    void OnClickHandlerDebugMaxHearts();
    void OnClickHandlerDebugSpendHeart();

    // Signal handlers.
    void OnOpenQuitAppPopup() { OpenQuitAppDialog(); }
    void OpenQuitAppDialog();
    void RestorePurchase();
    void RestorePurchaseComplete(bool done);
    void OnShopModalStarted(ShopTabs, std::string) { ShowRoot(false); }
    void OnModalYearBookStarted() { ShowRoot(false); }
    void OnCharacterSelectionModalStarted() { ShowRoot(false); }
    void OnSettingsPopupModalStarted() { ShowRoot(false); }
    void OnUnlockDoorModalPopupStarted(std::shared_ptr<ItemConfigData> current, std::shared_ptr<ItemConfigData> last);
    void OnShopClosedSignal() { ShowRoot(true); }
    void OnCharacterSelectionClosedSignal() { ShowRoot(true); }
    void OnSettingsPopupAnimationOutFinished() { ShowRoot(true); }
    void OnUnlockDoorModalPopupAnimOutFinished() { ShowRoot(true); }
    void OnStartScenesSequenceLoading() { ShowRoot(false); }
    void OnLeftCorridorArrowButtonChanged(bool visible, bool interactable);
    void OnRightCorridorArrowButtonChanged(bool visible, bool interactable);
    void OnLastAdditiveSceneLoaded();
    void OnCheckNextDoorTutorialInCorridorStart();
    void OnTutorialClickOnFirstDoorInCorridorStart();
    void OnCurrencyStateChanged() { CheckHUDButtons(); }

    void CheckHUDButtons();
    void SetVisibilityForUIExceptTutorial(bool visible);
    void CheckRestorePurchases();

    // For inspection.
    const std::vector<std::shared_ptr<AppModalHandle<>>>& allAppModaleHandle() const { return allAppModaleHandle_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // A tracked opening: hooks before the manager opens it, then the started signal.
    template <class Started, class... Args>
    void OpenTracked(const char* path, const std::shared_ptr<Started>& started, Args&&... args);
    void SubscribeOnModalEvents();
    void OnModalOpening();
    void OnModalCloseComplete();
    void ShowRoot(bool shown);
    void Tap();
    void StartListening();
    void StopListening();
    bool CheckNextDoorDue() const;
    void ListenForRestore();
    void StopListeningForRestore();

    std::vector<std::shared_ptr<AppModalHandle<>>> allAppModaleHandle_;
    std::shared_ptr<AppModalHandle<>> appModalHandle_;
    engine::Ref<AppModalView> appModalView_;
    engine::Ref<TutorialMapUI> tutorialMapUI_;
    engine::Ref<engine::SceneObject> callToActionMark_;
    struct Hooks {
        HandlerId open = 0, close = 0;
    };
    std::vector<Hooks> hooks_;
    std::shared_ptr<PurchasesRestoredSignal> restoredSignal_;
    bool listening_ = false;
    bool listeningScenes_ = false;
    bool listeningRestoreClick_ = false;
    bool creationListeners_ = false;
    void ResolveSceneLinks();
};

}  // namespace Zintar
