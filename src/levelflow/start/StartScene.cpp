/*
 * Runs the start of the game, from the loading bar to the first click into the corridor.
 * StartingLoader survives scene changes, counts its progress in OnUpdate and, once full in
 * "TapToPlay", offers the button whose click loads the corridor and then removes the canvas.
 * TapToPlayController finds that canvas by name to reach its sound button, so the two meet only
 * through the loader's soundButton link. StartingSelectScreen stores the picked hero and updates
 * the costumes in the inventory.
 */
#include "levelflow/start/StartScene.h"

#include "contracts/gameplay/GameDefinitions.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {
namespace {

// An unset reference is skipped, so a scene may leave out any of the loader's optional objects.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

bool InTapToPlay() { return engine::SceneManager::GetActiveScene().name() == "TapToPlay"; }

}  // namespace

// The table is built once, on the first call, and extends the base class's table. The names are
// looked up as text, so "DestroyCanvas" must match the string given to Invoke.
const engine::MessageTable* StartingLoader::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(Component::Messages())
                                                  .Add("OnClickHandlerLoadLevel", &StartingLoader::OnClickHandlerLoadLevel)
                                                  .Add("DestroyCanvas", &StartingLoader::DestroyCanvas);
    return &table;
}

// Covers each Ref of the class; a Ref added later needs a line here too.
void StartingLoader::RemapReferences(const engine::CloneMap& map) {
    map.Remap(loadingTip);
    map.Remap(loadingBar);
    map.Remap(loadingFill);
    map.Remap(fbButton);
    map.Remap(soundButton);
    map.Remap(tapToPlayButton);
    map.Remap(underAgeScreen);
}

// The canvas has to outlive the scene it starts in, because its bar goes on filling when
// "TapToPlay" becomes active. From then on only DestroyCanvas removes it.
void StartingLoader::OnStart() {
    tips = LevelLoader::Tips();
    engine::DontDestroyOnLoad(&sceneObject());
}

std::string StartingLoader::GetRandomTip() const {
    if (tips.empty()) return "";
    // The size is passed as the upper bound, so the index relies on Range leaving that bound out.
    return tips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tips.size())))];
}

// Changes the width only and keeps the height; without an image or a rectangle it does nothing.
void StartingLoader::SetFill(float width) {
    if (auto* image = loadingFill.Get())
        if (auto* rect = image->sceneObject().GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({width, rect->sizeDelta().y});
}

// loadingCounter is the progress, full at 1. The tip and the bar appear once, on the first update
// that finds it above 0, so not on the very first one.
void StartingLoader::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    if (loadingCounter > 0 && showProgressBarAndTips) {
        if (auto* text = loadingTip.Get()) {
            text->text = GetRandomTip();
            text->sceneObject().SetActive(true);
        }
        SetShown(loadingBar, true);
        showProgressBarAndTips = false;
    }
    // Only the speed changes, not the progress. After 4 s at factor 10 the counter is 0.4 and the
    // bar 268.8 wide; if "TapToPlay" becomes active then, the remaining 0.6 takes 0.6 s.
    if (progressBarSpeedFactor == 10 && InTapToPlay()) progressBarSpeedFactor = 1;
    loadingCounter += dt / progressBarSpeedFactor;
    float width = maxFillAmount;
    if (loadingCounter < 1) {
        changeTipsAcumulate += dt;
        width = loadingCounter * maxFillAmount;
        SetFill(width);
    } else {
        SetFill(maxFillAmount);
        // tapShown_ lets this run once, so an age screen closed later is not opened again on the
        // next frame. A bar that fills in another scene waits here until "TapToPlay" is active.
        if (InTapToPlay() && !tapShown_) {
            if (auto* text = loadingTip.Get()) text->sceneObject().SetActive(false);
            SetShown(loadingBar, false);
            SetShown(underAgeScreen, true);
            if (auto* button = tapToPlayButton.Get()) button->sceneObject().SetActive(true);
            tapShown_ = true;
        }
        SetShown(fbButton, false);
    }
    // Changes the tip after more than 3 s of filling. The width is below the maximum only while
    // the bar fills, so a full bar keeps its last tip.
    if (width < maxFillAmount && changeTipsAcumulate > 3) {
        if (auto* text = loadingTip.Get()) text->text = GetRandomTip();
        changeTipsAcumulate = 0;
    }
}

void StartingLoader::OnClickHandlerLoadLevel(std::string sceneName) {
    (void)sceneName;
    // Both answers must be stored; with either one absent the tap has no effect and can be
    // repeated.
    if (!engine::PlayerPrefs::HasKey("isAgePromptAnswered") || !engine::PlayerPrefs::HasKey("isSocialNetworkAllowed"))
        return;
    if (auto* loader = LevelLoader::Loader())
        if (loader->IntroVideoIsPlayed()) loader->PlayIntroVideo();
    LevelLoaderBase::LoadCorridor();
    // The canvas is kept across scenes, so loading the corridor would not remove it. The delay
    // lets this click handler return before its object is destroyed.
    Invoke("DestroyCanvas", 0.01f);
}

void StartingLoader::DestroyCanvas() { engine::Destroy(&sceneObject()); }

void StartingSelectScreen::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(inventoryStateModel);
    in.Into(soundManager);
}

const engine::MessageTable* StartingSelectScreen::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerDusko", &StartingSelectScreen::OnClickHandlerDusko)
                                                  .Add("OnClickHandlerVossa", &StartingSelectScreen::OnClickHandlerVossa);
    return &table;
}

void StartingSelectScreen::OnClickHandlerDusko() {
    Pick(GameDefinitions::Cheaters::DUSKO, "CostumeClassicDusko", "CostumeQuilloClassic");
}

void StartingSelectScreen::OnClickHandlerVossa() {
    Pick(GameDefinitions::Cheaters::VOSSA, "CostumeQuilloClassic", "CostumeClassicDusko");
}

// The sound is optional, but the inventory must be injected before a click. The other hero's
// costume is taken off first, then the chosen one is added if absent and put on. The HasItem test
// keeps a quantity already owned from being reset to 1.
void StartingSelectScreen::Pick(GameDefinitions::Cheaters hero, const char* costume, const char* otherCostume) {
    if (soundManager)
        if (auto map = CustomSoundMapping::Map()) soundManager->PlaySound(map->MenuTap, SoundLayer::Main, false);
    GameDefinitions::selectedCheater() = hero;
    inventoryStateModel->SetItemUnUsed(otherCostume);
    if (!inventoryStateModel->HasItem(costume)) inventoryStateModel->SetQuantity(costume, 1);
    inventoryStateModel->SetItemInUse(costume);
    SetShown(selectScreen, false);
}

namespace {
// Holds a Ref and not a plain pointer, so ttpControl gives nullptr before a controller is created
// and after it is destroyed.
engine::Ref<TapToPlayController>& LiveController() {
    static engine::Ref<TapToPlayController> live;
    return live;
}
}  // namespace

TapToPlayController* TapToPlayController::ttpControl() { return LiveController().Get(); }

void TapToPlayController::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(soundManager);
}

const engine::MessageTable* TapToPlayController::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("ToggleSound", &TapToPlayController::ToggleSound);
    return &table;
}

void TapToPlayController::OnCreate() {
    GameView::OnCreate();
    LiveController() = engine::Ref<TapToPlayController>(this);
}

void TapToPlayController::OnDestroyed() {
    // Clears the entry only if it still names this controller: when a newer one was created first,
    // the newer one stays registered.
    if (LiveController().Get() == this) LiveController() = nullptr;
    GameView::OnDestroyed();
}

void TapToPlayController::OnStart() {
    GameView::OnStart();
    if (soundManager)
        if (auto map = CustomSoundMapping::Map()) soundManager->PlaySound(map->MusicStartScreen, SoundLayer::Music, true);
    // The canvas must have this exact name and carry the StartingLoader; if a step of the search
    // fails, soundButton keeps the value it had.
    if (auto* canvas = engine::SceneObject::Find("CanvasTapToPlay"))
        if (auto* start = canvas->GetComponent<StartingLoader>())
            if (auto* object = start->soundButton.Get()) soundButton = object->GetComponent<engine::Button>();
    if (auto* button = soundButton.Get()) {
        // The button belongs to the loader's canvas, which can outlive this controller, so the
        // listener tests its Ref at each click.
        engine::Ref<TapToPlayController> self(this);
        button->onClick.AddListener([self] {
            if (auto* controller = self.Get()) controller->ToggleSound();
        });
    }
}

void TapToPlayController::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    engine::Debug::LogError(" EXIT  ");
    engine::Engine::Instance().Quit();
}

// Each layer is flipped from its own state, so layers that differ stay different: with the main
// layer muted and the music on, one call turns the main layer on and mutes the music.
void TapToPlayController::ToggleSound() {
    if (!soundManager) return;
    for (SoundLayer layer : {SoundLayer::Main, SoundLayer::Music}) {
        if (soundManager->IsLayerMuted(layer))
            soundManager->UnMuteSoundLayer(layer);
        else
            soundManager->MuteSoundLayer(layer);
    }
    UpdateSoundButtons();
}

void TapToPlayController::UpdateSoundButtons() {
    auto* button = soundButton.Get();
    // The child count is tested before GetChild(0), since the picture sits on the button's first
    // child and not on the button.
    if (!button || !soundManager || button->transform().childCount() == 0) return;
    if (auto* image = button->transform().GetChild(0)->sceneObject().GetComponent<engine::Image>())
        image->sprite = soundManager->IsLayerMuted(SoundLayer::Main) ? musicOff : musicOn;
}

void LoadingDefinitions::OnStart() { GameDefinitions::AddObjectives(); }

}  // namespace Zintar
