#pragma once
// The default layouts of the level's lesser popups and of the booster
// notification, made in code until they are drawn in an editor: the revive
// offer, the pre-level booster offer, the out-of-lives, get-more-lives,
// ask-for-lives and lives-full popups, and the map's pre-level popup. Each popup root carries its rectangle,
// a plain panel, its state machine, its relay and an animator whose
// "AnimationIn" and "AnimationOut" clips end in the relay's events, so a
// popup opened by the game comes in and goes out by itself; its buttons call
// the popup's handlers by name. Sizes are in the canvas's units; pictures are
// placeholder sprites named after their roles (the window draws a sprite by
// its name).
//
// Rules: the revive and booster clips run on real time (the level is paused
// while the revive is up); the revive's buttons start not pressable, as its
// in animation's end makes them pressable. A template the content already
// has is never replaced.
#include "levelflow/popups/LivesPopups.h"
#include "levelflow/popups/ModalBigCountdown.h"
#include "levelflow/popups/ModalBoosterNotification.h"
#include "levelflow/popups/ModalPopupAskForLives.h"
#include "levelflow/popups/ModalPopupPausePanel.h"
#include "levelflow/popups/ModalPopupPrelevelBooster.h"
#include "levelflow/popups/ModalPopupRevive.h"
#include <memory>
#include <string>

#include "levelflow/prelevel/ModalPopupPreLevel.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class LevelPopupLayouts {
public:
    static constexpr const char* revivePath = "Prefabs/Popup/Level/ReviveScreen";
    static constexpr const char* prelevelBoosterPath = "Prefabs/Popup/Level/PrelevelBooster";
    static constexpr const char* outOfLivesPath = "Prefabs/Popup/Level/OutOfLivesPopup";
    static constexpr const char* getMoreLivesPath = "Prefabs/Popup/Map/GetMoreLivesPopup";
    static constexpr const char* askForLivesPath = "Prefabs/Popup/Map/AskForLivesPopup";
    static constexpr const char* livesFullPath = "Prefabs/Popup/Map/NotificationMaxEnergyPopup";
    static constexpr const char* preLevelPath = "Prefabs/Popup/Map/PreLevelPopup";
    static constexpr const char* pausePanelPath = "Prefabs/Popup/Level/PausePanel";
    static constexpr const char* bigCountdownPath = "Prefabs/Popup/Level/BigCountdown";
    // Seconds of each in and out clip.
    static constexpr float clipSeconds = 0.25f;
    // Seconds of the booster notification's clip (its end starts play).
    static constexpr float notificationSeconds = 1.5f;

    // Each builds the popup on `root` (a template's root) and returns its view.
    static ModalPopupRevive* BuildRevive(engine::SceneObject& root);
    static ModalPopupPrelevelBooster* BuildPrelevelBooster(engine::SceneObject& root);
    static ModalPopupOutOfLives* BuildOutOfLives(engine::SceneObject& root);
    static ModalPopupGetMoreLives* BuildGetMoreLives(engine::SceneObject& root);
    static ModalPopupAskForLives* BuildAskForLives(engine::SceneObject& root);
    static ModalPopupEnergyRestored* BuildLivesFull(engine::SceneObject& root);
    // The pause popup: its title, RESUME and QUIT, and the music and sound toggles; its clips run on
    // real time (the level is paused under it).
    static ModalPopupPausePanel* BuildPausePanel(engine::SceneObject& root);
    // The resume countdown: its three digits, one shown at a time, large over the level.
    static ModalBigCountdown* BuildBigCountdown(engine::SceneObject& root);
    // Its play and close buttons start not pressable, as the slide-in's end makes them pressable.
    static ModalPopupPreLevel* BuildPreLevel(engine::SceneObject& root);
    // The notification as a child of the level's UI canvas, active and out of sight until it plays.
    static ModalBoosterNotification* BuildBoosterNotification(engine::SceneObject& canvas);

    // A state graph "Hidden" -> "In" -> "Shown" -> "Out" -> "Hidden": the
    // trigger "AnimationIn" plays the in clip (clipSeconds long), which ends
    // in `inEvent`; "AnimationOut", from any state, the out clip, which ends
    // in `outEvent` (null events are left out). `onEnter`, when given, is told
    // of every state entered.
    static std::shared_ptr<const engine::AnimatorController> InOutController(
        const std::string& name, const char* inEvent, const char* outEvent,
        const std::shared_ptr<engine::StateMachineBehaviour>& onEnter = nullptr);

    // A state graph "Idle" -> "Pulse" -> "Idle": the trigger `trigger` plays the pulse clip (clipSeconds long).
    static std::shared_ptr<const engine::AnimatorController> PulseController(const std::string& name,
                                                                             const std::string& trigger);

    // The end screen's default layout (EndScreenLayout) with in and out clips
    // ending in the relay's events, so the game's end screen slides in and out
    // by itself; registered unless the content (or an earlier registration) has one.
    static void RegisterEndScreen();

    // Registers the nine popup templates at their paths, each unless the content has one.
    static void RegisterTemplates();
};

}  // namespace Zintar
