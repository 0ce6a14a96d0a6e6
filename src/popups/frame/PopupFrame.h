#pragma once
// The common frame of the meta-game popups: every popup of the corridor, the
// map and the meta-game is opened the same way and lives by the same steps.
//
// Rules:
// - One new handle per opening, never reused: `Open` makes it with the
//   catalogue's path and mask, hands it to the modality manager with the
//   opener's flags and, in the same call, dispatches the popup's started
//   signal (also when the manager could not show the popup: a view waiting in
//   the pool may still hear it). The openers of the game use only the flag
//   pairs (true, false) and (true, true).
// - A popup view sets its animator trigger "AnimationIn" when started and
//   "AnimationOut" when asked to close; the relay on its object reports the
//   ends of the clips, and its out-finished handler closes its AppModalView.
//   `SetTrigger` finds the view's animator on its own object on first use.
// - When the map scene starts the level popups leave the object pool and the
//   map popups join it (one instance each); a level scene does the reverse.
//   Paths whose template is not authored are passed over with a log line.
// - Popups that poll the escape key read it through `EscapeReleased`.
#include <memory>
#include <string>

#include "contracts/presentation/IModalityManager.h"
#include "foundation/scene/ObjectPool.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

// The resource paths of the popups the corridor, the map and the meta-game open.
struct PopupPaths {
    static constexpr const char* Shop = "Prefabs/Popup/Map/Shop";
    static constexpr const char* ShopNotification = "Prefabs/Popup/Map/ShopNotificationPopup";
    static constexpr const char* CharacterSelection = "Prefabs/Popup/Map/CharacterSelectionPopup";
    static constexpr const char* YearBook = "Prefabs/Popup/Map/AllCharactersPopUp";
    static constexpr const char* SelectHero = "Prefabs/Popup/Map/SelectHeroPopup";
    static constexpr const char* MysteryBoxReward = "Prefabs/MysteryBox/MysteryBoxRewardView";
    static constexpr const char* MysteryBoxPrizeList = "Prefabs/MysteryBox/MysteryBoxPrizeListView";
    static constexpr const char* Unlock = "Prefabs/Popup/Map/UnlockPopup";
    static constexpr const char* UnlockDoor = "Prefabs/Popup/UnlockDoor";
    static constexpr const char* GatesList = "Prefabs/Popup/Map/GatesListView";
    static constexpr const char* DailyReward = "Prefabs/Popup/Map/DailyRewardPopUp";
    static constexpr const char* Settings = "Prefabs/Popup/Map/SettingsPopup";
    static constexpr const char* Credits = "Prefabs/Popup/Map/CreditsPanel";
    static constexpr const char* Message = "Prefabs/Popup/Map/MessagePopup";
    static constexpr const char* ReadMessage = "Prefabs/Popup/Map/ReadMessagePopup";
    static constexpr const char* RewardNotification = "Prefabs/Popup/Map/RewardNotificationPopup";
    static constexpr const char* QuitApp = "Prefabs/Popup/Map/QuitAppPopup";
    static constexpr const char* RestoringPurchases = "Prefabs/Popup/Map/RestoringPurchasesPopup";
    static constexpr const char* RateUs = "Prefabs/Popup/Map/RateUsPopUp";
    static constexpr const char* FrameworkRateUs = "GamePopups/RateUsModal";
    static constexpr const char* Prompt = "Prefabs/Popup/Map/PromptPopup";
    static constexpr const char* CurrentEvent = "GamePopups/CurrentEventPopup";
    static constexpr const char* AvailableEvents = "GamePopups/AvailableEventsPopup";
    static constexpr const char* NoEvents = "GamePopups/NoEventsPopup";
    static constexpr const char* EventNotConnected = "GamePopups/EventNotConnectedPopup";
    static constexpr const char* ShowNotConnected = "GamePopups/ShowNotConnectedPopup";
    static constexpr const char* EnterEventName = "GamePopups/EnterEventNamePopup";
    static constexpr const char* CurrentEvents = "GamePopups/CurrentEventsPopup";
    static constexpr const char* EventLeaderboard = "GamePopups/EventLeaderboardPopup";
    static constexpr const char* PreLevel = "Prefabs/Popup/Map/PreLevelPopup";
    static constexpr const char* OutOfLives = "Prefabs/Popup/Level/OutOfLivesPopup";
    static constexpr const char* GetMoreLives = "Prefabs/Popup/Map/GetMoreLivesPopup";
    static constexpr const char* NotificationMaxEnergy = "Prefabs/Popup/Map/NotificationMaxEnergyPopup";
    static constexpr const char* FacebookPermission = "Prefabs/Facebook/ModalFacebookPermissionPopup";
};

class PopupFrame {
public:
    static constexpr const char* AnimationIn = "AnimationIn";
    static constexpr const char* AnimationOut = "AnimationOut";

    // A new handle on the path with the mask, added with the flags. A missing
    // manager logs an error; the handle is returned unopened.
    static std::shared_ptr<AppModalHandle<>> Open(IModalityManager* manager, const std::string& path,
                                                  IModalMaskType mask, bool isOverriding, bool isStacking);
    // As above, then the started signal with its arguments (when bound).
    template <class Started, class... Args>
    static std::shared_ptr<AppModalHandle<>> Open(IModalityManager* manager, const std::string& path,
                                                  IModalMaskType mask, bool isOverriding, bool isStacking,
                                                  const std::shared_ptr<Started>& started, Args&&... args) {
        auto handle = Open(manager, path, mask, isOverriding, isStacking);
        if (started) started->Dispatch(std::forward<Args>(args)...);
        return handle;
    }

    // The same for a handle the opener made first (to hook its open and close events).
    static void Add(IModalityManager* manager, const std::shared_ptr<AppModalHandle<>>& handle, bool isOverriding,
                    bool isStacking);
    template <class Started, class... Args>
    static void Add(IModalityManager* manager, const std::shared_ptr<AppModalHandle<>>& handle, bool isOverriding,
                    bool isStacking, const std::shared_ptr<Started>& started, Args&&... args) {
        Add(manager, handle, isOverriding, isStacking);
        if (started) started->Dispatch(std::forward<Args>(args)...);
    }

    // The map scene starts: the level popups leave the pool, the map popups
    // not yet in it join with one instance each.
    static void PreparePoolForMap(ObjectPool& pool);
    // The level scene starts: the reverse.
    static void PreparePoolForLevel(ObjectPool& pool);

    // Sets the trigger on the view's animator, first looked up on the view's
    // own object when `animator` is empty; nothing without an animator.
    static void SetTrigger(engine::Component& view, engine::Ref<engine::Animator>& animator, const char* trigger);
    static void ResetTrigger(engine::Component& view, engine::Ref<engine::Animator>& animator, const char* trigger);

    // MenuTap / MenuClose on the Main layer, not looping; nothing without a manager.
    static void PlayTap(SoundManager* sound);
    static void PlayClose(SoundManager* sound);

    // The escape key (the device back key) went in this frame.
    static bool EscapeReleased();
};

}  // namespace Zintar
