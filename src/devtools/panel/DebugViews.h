#pragma once
// The debug canvas's other parts and the two static developer utilities.
//
// DebugButton (the corner button): at registration it creates the optional
// game-specific debug canvas "Debug/GameDebugCanvas" (kept across scene
// loads). ToggleOnClick flips the panel when there is no such canvas, else
// cycles: both hidden -> the game's canvas -> the panel -> both hidden.
//
// DebugCanvas (the canvas root): hides the panel at start; ToggleDebugPanel
// flips it; SelectPlayerId trims the typed id and logs
// "Debug - set player ID to " + the id; its other operations do nothing.
//
// DevDebug: Log, LogError, LogTrace and LogTraceError do nothing, in every build.
//
// DevTools: whether this build has the developer tools (ZINTAR_DEVTOOLS), and
// the canvas, suite view and row templates they are made from.
#include <memory>
#include <string>

#include "kernel/ioc/GameView.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class CurrencyStateModel;
class IGameDB;

class DebugButton : public engine::CopyableComponent<DebugButton, GameView> {
public:
    static constexpr const char* GameDebugCanvasPath = "Debug/GameDebugCanvas";
    enum class DebugState { DebugPanelClosed = 0, ShowingGameSpecificDebug = 1, ShowingWelkDebug = 2 };

    engine::Ref<engine::SceneObject> debugPanel;
    engine::Ref<engine::SceneObject> debugDetailsView;  // not used

    DebugButton() = default;
    DebugButton(const DebugButton& other)
        : engine::CopyableComponent<DebugButton, GameView>(other),
          debugPanel(other.debugPanel),
          debugDetailsView(other.debugDetailsView) {}
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(debugPanel);
        map.Remap(debugDetailsView);
    }

    void ToggleOnClick();
    engine::SceneObject* GameDebugView() const { return gameDebugView_.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::SceneObject> gameDebugView_;
};

class DebugCanvas : public engine::CopyableComponent<DebugCanvas> {
public:
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    engine::Ref<engine::SceneObject> debugPanel;
    engine::Ref<engine::InputField> playerIdInput;

    DebugCanvas() = default;
    DebugCanvas(const DebugCanvas& other)
        : engine::CopyableComponent<DebugCanvas>(other), debugPanel(other.debugPanel), playerIdInput(other.playerIdInput) {}
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(debugPanel);
        map.Remap(playerIdInput);
    }

    void ToggleDebugPanel();
    void SelectPlayerId();
    void RefreshData() {}
    void Connect() {}
    void ChangeLevel(int) {}
    void ChangeXp(int) {}
    void GiveEnergy(int) {}
    void UseEnergy(int) {}

protected:
    void OnStart() override;
};

class DevDebug {
public:
    static void Log(const std::string&) {}
    static void LogError(const std::string&) {}
    static void LogTrace(const std::string&) {}
    static void LogTraceError(const std::string&) {}
};

class DevTools {
public:
    // True in development builds (the ZINTAR_DEVTOOLS build option).
    static bool Built();
    // Registers the developer tools' templates ("Debug/DebugCanvas", the suite
    // view and its row) once; does nothing outside development builds.
    static void RegisterTemplates();
};

}  // namespace Zintar
