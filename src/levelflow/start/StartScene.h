#pragma once
// The start of the game, before the corridor:
//   - StartingLoader: the start canvas. Its bar fills over 10 s while another
//     scene is active and at one width a second once "TapToPlay" is; when full
//     in "TapToPlay" it hides the tip and bar and shows the age screen and the
//     tap-to-play button. The tap does nothing until the age screen has been
//     answered ("isAgePromptAnswered" and "isSocialNetworkAllowed" stored);
//     then it marks the intro as shown when it never was, loads the corridor
//     and destroys the canvas 0.01 s later.
//   - StartingSelectScreen: picks one of the two heroes and dresses it in its
//     classic costume (given once when the inventory has none).
//   - TapToPlayController: the start-screen music, the sound toggle (both
//     layers flipped, each on its own) and the back key, which quits.
//   - LoadingDefinitions: fills the objective texts once per process.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/GameDefinitions.h"
#include "economy/state/InventoryStateModel.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class StartingLoader final : public engine::CopyableComponent<StartingLoader> {
public:
    static constexpr float maxFillAmount = 672;

    std::vector<std::string> tips;
    engine::Ref<engine::Text> loadingTip;
    engine::Ref<engine::SceneObject> loadingBar;
    // Its object's rectangle width shows the progress.
    engine::Ref<engine::Image> loadingFill;
    engine::Ref<engine::SceneObject> fbButton;
    engine::Ref<engine::SceneObject> soundButton;
    engine::Ref<engine::Button> tapToPlayButton;
    engine::Ref<engine::SceneObject> underAgeScreen;

    float loadingCounter = 0;
    bool showProgressBarAndTips = true;
    float changeTipsAcumulate = 0;
    float progressBarSpeedFactor = 10;

    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The tap-to-play button's action; the scene name is not used.
    void OnClickHandlerLoadLevel(std::string sceneName);
    // A random entry of `tips`; "" when there are none.
    std::string GetRandomTip() const;
    void DestroyCanvas();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetFill(float width);
    bool tapShown_ = false;
};

class StartingSelectScreen final : public engine::CopyableComponent<StartingSelectScreen, GameView> {
public:
    StartingSelectScreen() = default;
    StartingSelectScreen(const StartingSelectScreen& other) : CopyableComponent(other), selectScreen(other.selectScreen) {}

    engine::Ref<engine::SceneObject> selectScreen;
    // Injected.
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;
    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(selectScreen); }

    void OnClickHandlerDusko();
    void OnClickHandlerVossa();

private:
    void Pick(GameDefinitions::Cheaters hero, const char* costume, const char* otherCostume);
};

class TapToPlayController final : public engine::CopyableComponent<TapToPlayController, GameView> {
public:
    TapToPlayController() = default;
    TapToPlayController(const TapToPlayController& other)
        : CopyableComponent(other), musicOn(other.musicOn), musicOff(other.musicOff), soundButton(other.soundButton) {}

    // The live controller; set at creation.
    static TapToPlayController* ttpControl();

    std::shared_ptr<engine::Sprite> musicOn;
    std::shared_ptr<engine::Sprite> musicOff;
    engine::Ref<engine::Button> soundButton;
    // Injected.
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;
    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(soundButton); }

    void ToggleSound();
    // musicOff on the sound button's first child while the main layer is muted, else musicOn.
    void UpdateSoundButtons();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;
};

class LoadingDefinitions final : public engine::CopyableComponent<LoadingDefinitions> {
protected:
    void OnStart() override;
};

}  // namespace Zintar
