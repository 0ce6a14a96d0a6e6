/*
 * Runs a scene sequence as a chain of asynchronous loads. SwitchTo or StartLoading enters
 * StartSequence, which fills the main and additive names and begins the "Load" scene; OnUpdate
 * then polls loads_, and the end of a masked scene begins the main scene and its UI scenes. The
 * state between frames is in loads_, additiveScenes_, divider_ and offset_, and a new sequence
 * resets all four before its first load. The panel goes down with the last UI scene, or in
 * OnLevelLoaded when there is none. Other methods work out the chosen door's block of levels and
 * pass age gate steps to optional services.
 */
#include "levelflow/loader/LevelLoader.h"

#include <algorithm>

#include "contracts/gameplay/Game.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {
namespace {

// The numbers are those of SceneForLoad, and the words serve the empty-list error. StartSequence
// turns other kinds away before it asks for a name.
const char* KindName(int kind) {
    switch (kind) {
        case 0: return "CORRIDOR";
        case 1: return "MAP";
        case 2: return "GAME";
        default: return "";
    }
}

// An empty or dead reference is passed over, so a loader without its loading UI can still switch
// scenes.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

const std::vector<std::string>& LevelLoader::Tips() {
    static const std::vector<std::string> tips = {
        "Cheating beats learning 11:1 ...", "All A+'s and no cheating makes Dusko a dull boy.",
        "Exam's wait for no student!", "Preparing tests...", "Grading students..."};
    return tips;
}

// The LevelLoaderBase part is built fresh, and the injected services, the door and the running
// loads stay at their defaults. Only what a scene configures is carried over, so a new configured
// member must be added to this list by hand.
LevelLoader::LevelLoader(const LevelLoader& other)
    : CopyableComponent(other),
      LevelLoaderBase(),
      CorridorScenes(other.CorridorScenes),
      MapScenes(other.MapScenes),
      LevelScenes(other.LevelScenes),
      MaskedScenes(other.MaskedScenes),
      loadingPanel(other.loadingPanel),
      tipPanel(other.tipPanel),
      loadingBar(other.loadingBar),
      tip(other.tip),
      loadingAmountImage(other.loadingAmountImage) {}

// Null both when no loader is live and when the live one is of another type, so callers must test
// the result.
LevelLoader* LevelLoader::Loader() { return dynamic_cast<LevelLoader*>(LevelLoaderBase::Loader()); }

void LevelLoader::RegisterComponentType() {
    // Settings give only the scene lists; the loading UI references are not filled here.
    engine::ComponentTypes::Register("LevelLoader", [](const engine::ComponentSettings& s) {
        auto loader = std::make_shared<LevelLoader>();
        s.Read("CorridorScenes", loader->CorridorScenes);
        s.Read("MapScenes", loader->MapScenes);
        s.Read("LevelScenes", loader->LevelScenes);
        s.Read("MaskedScenes", loader->MaskedScenes);
        return loader;
    });
}

// Members taken with Into are still tested for null where they are used, just like the optional
// ones.
void LevelLoader::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(requestInterstitialSignal);
    in.Into(interstitialChecker);
    in.Into(mapConfigModel);
    in.Into(mapStateModel);
    in.Into(levelStateModel);
    in.Into(lastAdditiveSceneLoaded);
    in.Into(startScenesSequenceLoading);
    in.IntoOptional(analytics);
    in.IntoOptional(audience);
    in.IntoOptional(socialService);
}

void LevelLoader::OnCreate() {
    GameView::OnCreate();
    if (!MakeCurrent()) {
        // A scene that holds another copy: the live loader stays.
        engine::Destroy(&sceneObject());
        // Returning here leaves live_ false and keeps the duplicate from being marked to survive
        // scene loads.
        return;
    }
    live_ = true;
    engine::DontDestroyOnLoad(&sceneObject());
    RateUsServiceFix();
}

void LevelLoader::OnStart() {
    GameView::OnStart();
    // A duplicate on its way out must not touch the flag, hence the test of live_.
    if (live_) allowCrossPromotion = false;
}

void LevelLoader::OnDestroyed() {
    Release();
    live_ = false;
    GameView::OnDestroyed();
}

void LevelLoader::OnUpdate() {
    if (!loads_.empty()) CheckAsyncOperationProgress();
}

// The map asks for its interstitial and the level raises the session count before the sequence
// starts, so both happen even when the scene list turns out empty. The corridor does neither.
bool LevelLoader::SwitchTo(Switch target) {
    switch (target) {
        case Switch::Corridor: return StartSequence(static_cast<int>(SceneForLoad::CORRIDOR));
        case Switch::Map:
            ShwAd();
            return StartSequence(static_cast<int>(SceneForLoad::MAP));
        case Switch::Level:
            InterstitialIncreaseSession();
            return StartSequence(static_cast<int>(SceneForLoad::GAME));
    }
    return false;
}

bool LevelLoader::StartLoading(SceneForLoad kind) { return StartLoading(static_cast<int>(kind)); }

bool LevelLoader::StartLoading(int kind) {
    auto* loader = Loader();
    if (!loader) {
        engine::Debug::LogError("LevelLoader: no live loader to load the scenes with");
        return false;
    }
    // Goes straight to StartSequence, past SwitchTo, where the interstitial and the session count
    // are handled.
    return loader->StartSequence(kind);
}

bool LevelLoader::StartSequence(int kind) {
    additiveScenes_.clear();
    switch (kind) {
        case 0: workingSceneList_ = CorridorScenes; break;
        case 1: workingSceneList_ = MapScenes; break;
        case 2: workingSceneList_ = LevelScenes; break;
        default:
            engine::Debug::LogError("Error in loading process! LevelLoader!");
            return false;
    }
    // Must come before front() and begin() + 1 below, which are undefined on an empty list.
    if (workingSceneList_.empty()) {
        engine::Debug::LogError(std::string("Please fill list of ") + KindName(kind) +
                                " scenes in LevelLoader. First it's always main, rest of them it's Additive, usually "
                                "for UI !");
        return false;
    }
    currentMainScene_ = workingSceneList_.front();
    additiveScenes_.assign(workingSceneList_.begin() + 1, workingSceneList_.end());
    // One step for "Load", one for the main scene and one per UI scene: a list of three scenes has
    // two additive ones, so each step is 1 / 4 = 0.25.
    divider_ = 1.0f / static_cast<float>(additiveScenes_.size() + 2);
    // Sent once the names are set but before any load begins, so listeners run while the old scene
    // is still up.
    if (startScenesSequenceLoading) startScenesSequenceLoading->Dispatch();
    LoadCustomScene(currentMainScene_);
    return true;
}

void LevelLoader::LoadCustomScene(const std::string& sceneName) {
    (void)sceneName;  // the main scene follows the intermediate one
    RefreshTip();
    engine::Resources::UnloadUnusedAssets();
    LoadLoaderScene();
}

void LevelLoader::LoadLoaderScene() {
    SetShown(loadingPanel, true);
    SetShown(loadingBar, true);
    SetBar(0);
    offset_ = 0;
    // A new sequence replaces whatever was still loading.
    loads_.clear();
    // Only this scene is begun here. CheckAsyncOperationProgress finds it in MaskedScenes when it
    // is done and goes on to LoadMainScene; with the name absent from that list the chain would
    // stop here.
    Begin("Load", engine::LoadSceneMode::Single);
}

void LevelLoader::LoadMainScene() {
    Begin(currentMainScene_, engine::LoadSceneMode::Single);
    // The UI scenes are read alongside the main scene and built right after it,
    // in the same frame and in list order: a scene's reading takes frames, and
    // the level controller starts its briefing three frames after its scene is
    // built, which a UI scene loaded only after it would miss.
    for (const auto& scene : additiveScenes_) Begin(scene, engine::LoadSceneMode::Additive);
}

void LevelLoader::Begin(const std::string& scene, engine::LoadSceneMode mode) {
    // A refused load (logged by the engine) leaves the current scene shown
    // and no check running for it, rather than waiting for ever.
    if (auto operation = engine::SceneManager::LoadSceneAsync(scene, mode)) loads_.push_back({scene, std::move(operation)});
}

void LevelLoader::CheckAsyncOperationProgress() {
    // Each finished load moves the bar on by a whole step; running ones by their share of one.
    float running = 0;
    // With steps of 0.25, "Load" and the main scene done (offset 0.5) and two UI scenes half read,
    // running is 1.0 and the bar shows 1.0 * 0.25 + 0.5 = 0.75.
    for (const auto& load : loads_) running += load.operation->progress();
    SetBar(running * divider_ + offset_);
    // In request order: the main scene's end comes before its UI scenes'.
    for (const auto& load : std::vector(loads_)) {
        // The loop walks a copy because the erase below and the Begin calls of LoadMainScene both
        // change loads_. Loads begun during this pass are first looked at in the next update.
        if (!load.operation->isDone()) continue;
        // Matched by operation and not by name, so another load of the same scene is kept.
        std::erase_if(loads_, [&](const RunningLoad& l) { return l.operation == load.operation; });
        // The finished load has left loads_, so its full share moves into the offset and is not
        // counted twice at the next update.
        offset_ += divider_;
        engine::Resources::UnloadUnusedAssets();
        if (IsPendingAdditive(load.scene)) {
            additiveScenes_.erase(std::find(additiveScenes_.begin(), additiveScenes_.end(), load.scene));
            // The last UI scene to finish ends the sequence; the signal goes out while the loading
            // panel still covers the screen. A sequence without UI scenes never comes here and
            // sends no such signal.
            if (additiveScenes_.empty()) {
                if (lastAdditiveSceneLoaded) lastAdditiveSceneLoaded->Dispatch();
                RemoveLoadingPanel();
            }
        }
        if (IsMasked(load.scene)) LoadMainScene();
    }
}

void LevelLoader::OnLevelLoaded(int level) {
    (void)level;
    // The main scene is in; its UI scenes, when it has any, end the sequence as they finish.
    const std::string active = engine::SceneManager::GetActiveScene().name();
    // While "Load" is the active scene the panel has to stay, even for a sequence with no UI
    // scenes, as the main scene is still to come.
    if (!IsMasked(active) && additiveScenes_.empty()) RemoveLoadingPanel();
}

// The amount is kept even without an image to show it. At 0.5 the rectangle becomes 0.5 * 672 =
// 336 wide, and its height is left as it was.
void LevelLoader::SetBar(float amount) {
    progrssBarAmount_ = amount;
    if (auto* image = loadingAmountImage.Get())
        if (auto* rect = image->sceneObject().GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({amount * maxFillAmount, rect->sizeDelta().y});
}

bool LevelLoader::IsMasked(const std::string& scene) const {
    return std::find(MaskedScenes.begin(), MaskedScenes.end(), scene) != MaskedScenes.end();
}

bool LevelLoader::IsPendingAdditive(const std::string& scene) const {
    return std::find(additiveScenes_.begin(), additiveScenes_.end(), scene) != additiveScenes_.end();
}

void LevelLoader::ShwAd() {
    if (!interstitialChecker || !interstitialChecker->ShouldDisplayInterstitial()) return;
    // The count is reset before the request goes out, so a listener that reads it already finds
    // the new count.
    interstitialChecker->ResetPlaySessionCount();
    if (requestInterstitialSignal) requestInterstitialSignal->Dispatch();
}

void LevelLoader::InterstitialIncreaseSession() {
    if (interstitialChecker) interstitialChecker->IncreasePlaySessionCount();
}

void LevelLoader::CalculateFirstAndLastIndexOnMap() {
    // Looked up until found once, then kept for the loader's life.
    if (!mapData_ && mapConfigModel) mapData_ = mapConfigModel->GetMapConfigById("Default");
    if (!doorConfigData) {
        startingLevelIndex_ = 0;
        lastLevelIndex_ = 20;
        return;
    }
    // The door index starts at 1 and level indexes at 0: door 2 gives 20 * (2 - 1) = 20 as the
    // first level and 20 + 20 - 1 = 39 as the last, both inclusive.
    startingLevelIndex_ = LevelsPerMap * (doorConfigData->index - 1);
    lastLevelIndex_ = startingLevelIndex_ + LevelsPerMap - 1;
}

int LevelLoader::GetStartingLevelIndex() {
    CalculateFirstAndLastIndexOnMap();
    return startingLevelIndex_;
}

int LevelLoader::GetLastLevelIndex() {
    CalculateFirstAndLastIndexOnMap();
    return lastLevelIndex_;
}

// Missing progress and a missing model both count as zero stars, which callers read as not yet
// won.
int LevelLoader::LevelStars(const std::string& levelId) const {
    if (!levelStateModel) return 0;
    const auto progress = levelStateModel->GetLevelProgress(levelId, GameBase::LevelProgress::LEVEL_STARS);
    return progress ? progress->value : 0;
}

// A door block that reaches past the map's list reads as no level: the
// answer is false rather than a read outside the list.
bool LevelLoader::LoadMapAfterFirstLevel() {
    CalculateFirstAndLastIndexOnMap();
    if (!mapData_ || startingLevelIndex_ < 0 ||
        startingLevelIndex_ >= static_cast<int>(mapData_->levelNames.size()))
        return false;
    // Kept as a side effect for others to read; it holds its former value when the checks above
    // fail.
    firstLevelName = mapData_->levelNames[static_cast<std::size_t>(startingLevelIndex_)];
    return LevelStars(firstLevelName) > 0;
}

bool LevelLoader::LoadCorridorAfterWinOnLevel() {
    CalculateFirstAndLastIndexOnMap();
    // The lower bound is 1 and not 0 because the level before the last one is read as well.
    if (!mapData_ || lastLevelIndex_ < 1 || lastLevelIndex_ >= static_cast<int>(mapData_->levelNames.size()))
        return false;
    // For door 1 the level just played must be the one at index 19, and the stars are then looked
    // up for index 18.
    if (levelName() != mapData_->levelNames[static_cast<std::size_t>(lastLevelIndex_)]) return false;
    return LevelStars(mapData_->levelNames[static_cast<std::size_t>(lastLevelIndex_ - 1)]) > 0;
}

// Without a map state the answer is false, the same as for an intro already shown.
bool LevelLoader::IntroVideoIsPlayed() const { return mapStateModel && !mapStateModel->IntroVideoIsDisplayed(); }

void LevelLoader::PlayIntroVideo() {
    if (mapStateModel) mapStateModel->SetIntroVideoIsShowed(true);
}

void LevelLoader::RefreshTip() {
    // The bound 5 is the number of entries in Tips(), so a change to that list must change it here
    // too.
    if (auto* text = tip.Get()) text->text = Tips()[static_cast<std::size_t>(engine::Random::Range(0, 5))];
    SetShown(tipPanel, true);
}

void LevelLoader::RemoveLoadingPanel() {
    SetShown(loadingPanel, false);
    SetShown(tipPanel, false);
    SetShown(loadingBar, false);
}

// A stored choice is read into the member; on a first run a 0 is stored and the member is left
// alone.
void LevelLoader::RateUsServiceFix() {
    if (engine::PlayerPrefs::HasKey("neverShowRateUs"))
        neverShowRateUs = engine::PlayerPrefs::GetInt("neverShowRateUs");
    else
        engine::PlayerPrefs::SetInt("neverShowRateUs", 0);
}

void LevelLoader::ParentalGateStarted() {
    if (analytics) analytics->ParentalGateStartEvent();
}

void LevelLoader::SetBirthYear(int year) {
    if (audience) audience->SetBirthYear(year);
}

void LevelLoader::ParentalGateCompleted(int age) {
    if (analytics) analytics->ParentalGateCompleteEvent(age);
}

void LevelLoader::RunSocialService() {
    if (socialService) socialService->Init();
}

// Writes the preference and the member together, so the running game and the next start agree.
void LevelLoader::SetRateUsInt(int value) {
    engine::PlayerPrefs::SetInt("neverShowRateUs", value);
    neverShowRateUs = value;
}

}  // namespace Zintar
