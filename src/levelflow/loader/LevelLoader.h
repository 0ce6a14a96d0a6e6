#pragma once
// The persistent level loader: it switches the game between its three scene
// sequences (corridor, map, level), shows the loading panel with a progress
// bar and a random tip while one loads, asks for an interstitial on the way to
// the map, and keeps what the corridor, map, level and end screen hand to one
// another across loads (LevelLoaderBase, the chosen door, the door block).
//
// A sequence loads "Load" singly, then its main scene singly with its
// additive (UI) scenes read alongside it: they are built in the same frame,
// right after the main scene and in list order, so a UI scene has started
// before the main scene's first frame ends (the level's HUD hears the level's
// briefing). The sequence ends when the last of them has loaded. The bar is
// split in equal steps, one for "Load", one for the main scene and one per
// additive scene, and ends exactly full. A new StartLoading restarts the chain from "Load" at any point.
// The first loader created is the live one and survives scene loads; a
// second one destroys its own object. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/levelflow/IInterstitialChecker.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/levelflow/LoaderSignals.h"
#include "contracts/social/ISocialService.h"
#include "contracts/vexa/IAudience.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/catalogue/ItemConfigData.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "kernel/ioc/GameView.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

class LevelLoader final : public engine::CopyableComponent<LevelLoader, GameView>, public LevelLoaderBase {
public:
    enum class SceneForLoad { CORRIDOR = 0, MAP = 1, GAME = 2 };

    static constexpr int LevelsPerMap = 20;
    static constexpr float maxFillAmount = 672;
    static const std::vector<std::string>& Tips();

    LevelLoader() = default;
    // A copy is a new view and a new (not live) loader with the same scene lists.
    LevelLoader(const LevelLoader& other);

    // The live loader, when it is this type.
    static LevelLoader* Loader();
    // "LevelLoader" for scene descriptions; settings (lists of scene names, all
    // optional): "CorridorScenes", "MapScenes", "LevelScenes", "MaskedScenes".
    static void RegisterComponentType();

    // Scene lists: entry 0 is the main scene, the rest additive UI scenes.
    std::vector<std::string> CorridorScenes;
    std::vector<std::string> MapScenes;
    std::vector<std::string> LevelScenes;
    // Intermediate scenes; must contain "Load".
    std::vector<std::string> MaskedScenes{"Load"};

    // Loading UI, set in the scene.
    engine::Ref<engine::SceneObject> loadingPanel;
    engine::Ref<engine::SceneObject> tipPanel;
    engine::Ref<engine::SceneObject> loadingBar;
    engine::Ref<engine::Text> tip;
    // Its object's rectangle width shows the progress.
    engine::Ref<engine::Image> loadingAmountImage;

    // The corridor door entered; its index (1-based) selects the door's levels.
    std::shared_ptr<ItemConfigData> doorConfigData;
    std::string firstLevelName;
    // The popups the corridor's HUD has open, and the one it opened last
    // (kept by that HUD only; emptied when it is created).
    std::vector<engine::Ref<AppModalView>> ActiveModals;
    engine::Ref<AppModalView> LastOpenedModal;

    // Injected.
    std::shared_ptr<RequestInterstitialSignal> requestInterstitialSignal;
    std::shared_ptr<IInterstitialChecker> interstitialChecker;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<LastAdditiveSceneLoaded> lastAdditiveSceneLoaded;
    std::shared_ptr<StartScenesSequenceLoading> startScenesSequenceLoading;
    // Optional: the start screen and its age gate reach them through the live loader.
    std::shared_ptr<DeltaDNAEventsService> analytics;
    std::shared_ptr<IAudience> audience;
    std::shared_ptr<ISocialService> socialService;

    void Inject(ioc::Injector& in) override;

    // LoadCorridor, LoadMap and LoadLevel (of the base) reach the live
    // loader's SwitchTo. StartLoading starts a sequence on the live loader
    // without an interstitial or a count; false, logged, when none started.
    static bool StartLoading(SceneForLoad kind);
    static bool StartLoading(int kind);

    void ShwAd();
    void InterstitialIncreaseSession();
    void CalculateFirstAndLastIndexOnMap();
    int GetStartingLevelIndex();
    int GetLastLevelIndex();
    bool LoadMapAfterFirstLevel() override;
    bool LoadCorridorAfterWinOnLevel();
    // True while the intro is still to be shown.
    bool IntroVideoIsPlayed() const;
    // Marks the intro as shown (saved at once).
    void PlayIntroVideo();
    void RefreshTip();
    void RemoveLoadingPanel();
    void RateUsServiceFix();
    void SetRateUsInt(int value);
    // The age gate's steps through analytics, audience and socialService.
    void ParentalGateStarted() override;
    void SetBirthYear(int year) override;
    void ParentalGateCompleted(int age) override;
    void RunSocialService() override;

    // Progress bar value 0..1 (read by tests and the panel).
    float progressBarAmount() const { return progrssBarAmount_; }
    const std::string& currentMainScene() const { return currentMainScene_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void OnLevelLoaded(int level) override;
    bool SwitchTo(Switch target) override;

private:
    bool StartSequence(int kind);
    void LoadCustomScene(const std::string& sceneName);
    void LoadLoaderScene();
    void LoadMainScene();
    void Begin(const std::string& scene, engine::LoadSceneMode mode);
    void CheckAsyncOperationProgress();
    void SetBar(float amount);
    bool IsMasked(const std::string& scene) const;
    bool IsPendingAdditive(const std::string& scene) const;
    int LevelStars(const std::string& levelId) const;

    std::vector<std::string> workingSceneList_;
    std::string currentMainScene_;
    std::vector<std::string> additiveScenes_;
    struct RunningLoad {
        std::string scene;
        std::shared_ptr<engine::AsyncOperation> operation;
    };
    // The loads under way, in request order.
    std::vector<RunningLoad> loads_;
    float divider_ = 0.5f;
    float offset_ = 0;
    float progrssBarAmount_ = 0;
    std::shared_ptr<MapConfigData> mapData_;
    int startingLevelIndex_ = 0;
    int lastLevelIndex_ = 20;
    bool live_ = false;
};

}  // namespace Zintar
