/*
 * Reacts to the start and the completion of the model sync. The start marks the shop for reload
 * and, in one of four scenes, puts up an overlay that is kept across scene loads; the completion
 * takes it down and reloads the map or the corridor unless the sync timed out. dialogObject links
 * the two handlers. Inject must fill the members before Init subscribes.
 */
#include "presentation/savegame/SaveGameChecker.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneManager.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

void SaveGameChecker::Inject(ioc::Injector& in) {
    in.Into(startModelSyncSignal);
    in.Into(completeModalSyncSignal);
    in.Into(modelSyncService);
    in.Into(reloadTargets);
}

// The listeners capture this, so they must be removed before the object goes. The checks cover a
// checker that was never injected or initialised.
SaveGameChecker::~SaveGameChecker() {
    if (startModelSyncSignal && startListener_) startModelSyncSignal->RemoveListener(startListener_);
    if (completeModalSyncSignal && completeListener_) completeModalSyncSignal->RemoveListener(completeListener_);
}

void SaveGameChecker::Init() {
    Debugger::Assert(startModelSyncSignal && completeModalSyncSignal && modelSyncService && reloadTargets,
                     "SaveGameChecker.Init() - the sync signals, the model sync and the reload targets are required");
    // A second Init would overwrite the listener ids, and the first pair could no longer be
    // removed.
    Debugger::Assert(!startListener_, "SaveGameChecker.Init() - already initialised");
    startListener_ = startModelSyncSignal->AddListener([this] { OnSyncStart(); });
    completeListener_ = completeModalSyncSignal->AddListener([this] { OnSyncComplete(); });
}

void SaveGameChecker::OnSyncStart() {
    engine::Debug::LogWarning(">>>> Progress updater: UPDATE STARTED");
    reloadTargets->SetShopReloadFlag();
    const std::string scene = ActiveSceneName();
    const bool covered = scene == "Map" || scene == "Game" || scene == "Corridor" || scene == "MapUI";
    // A start that arrives while an overlay is still up keeps that one instead of stacking a
    // second.
    if (!covered || dialogObject) return;
    engine::SceneObject* overlayTemplate = engine::ResourceFiles::LoadTemplate(OverlayResource);
    if (!overlayTemplate) {
        // The reload at the end still happens; only the cover is missing.
        engine::Debug::LogError(std::string("SaveGameChecker: the overlay resource \"") + OverlayResource +
                                "\" was not found; the sync runs uncovered");
        return;
    }
    engine::SceneObject* overlay = engine::Instantiate(*overlayTemplate);
    // The scene may change during the sync; the overlay must last until OnSyncComplete destroys
    // it.
    engine::DontDestroyOnLoad(overlay);
    overlay->SetActive(true);
    dialogObject = overlay;
}

void SaveGameChecker::OnSyncComplete() {
    if (auto* overlay = dialogObject.Get()) overlay->SetActive(false);
    engine::Debug::LogWarning(">>>> Progress updater: UPDATE COMPLETED");
    reloadTargets->SetShopReloadFlag();
    // Read afresh, since the player may have moved to another scene since the sync started; the
    // scene active now decides what is reloaded.
    const std::string scene = ActiveSceneName();
    engine::Debug::LogWarning(">>>> Progress updater, scene: " + scene);
    engine::Debug::LogWarning(">>>> Progress updater, sound: " + MuteFlagsText());
    if (auto* overlay = dialogObject.Get()) engine::Destroy(overlay);
    dialogObject = nullptr;
    // After a time-out the scene stays as it is. The overlay is already gone and the shop flag set
    // by this point, so both happen either way.
    if (modelSyncService->IsTimeOut()) return;
    if (scene == "Map" || scene == "Game") {
        engine::Debug::Log(">>>> Progress updater: not time out, load map");
        reloadTargets->LoadMap();
    } else if (scene == "Corridor" || scene == "MapUI") {
        engine::Debug::Log(">>>> Progress updater (Corridor) : not time out, load map");
        reloadTargets->LoadCorridor();
    }
}

std::string SaveGameChecker::ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

// Builds one entry per sound layer, joined by commas: the layer's name, then for example "stored 0
// muted False". A layer with no stored flag reads as 0.
std::string SaveGameChecker::MuteFlagsText() {
    // The stored flags and the sound manager's table, so a log shows when they disagree.
    std::string text;
    const SoundManager soundManager;
    for (SoundLayer layer : AllSoundLayers) {
        if (!text.empty()) text += ", ";
        text += ToString(layer) + " stored " + std::to_string(engine::PlayerPrefs::GetInt(SoundManager::MuteKey(layer), 0)) +
                " muted " + (soundManager.IsLayerMuted(layer) ? "True" : "False");
    }
    return text;
}

}  // namespace Zintar
