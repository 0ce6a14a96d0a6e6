#pragma once
// The level HUD's default layout, made in code until the level's UI scene is
// drawn in an editor: every scene reference the HUD reads, and the booster
// notification, under one canvas (a 1080 x 1080 reference unless it has a
// rectangle), the top row placed (meals, score bar, clock, pause) in plain
// colours, with placeholder sprites named after their roles (the window draws a sprite
// by its name). LevelUILayout is the scene component that makes it: when it is
// created it builds the layout under its object and adds the HUD there, so a
// level UI scene needs only this component (type "LevelUILayout"). The
// objective banner's clips end in the briefing's relay events, the score bar
// pulses on "Pulse", and the pause button opens the pause popup.
#include "levelflow/hud/LevelUI.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class LevelUILayout final : public engine::CopyableComponent<LevelUILayout> {
public:
    // Builds the layout under `canvas` and returns its HUD (added last, with every reference set).
    // The canvas should be inactive while it is built, so the HUD is created with its references.
    static LevelUI* Build(engine::SceneObject& canvas);
    // Registers "LevelUILayout", the level's back button ("LevelNativeBackHandler") and the popups'
    // animation-event relay ("LevelUIAnimEvents") with the engine's component types.
    static void Register();

protected:
    void OnCreate() override;
};

}  // namespace Zintar
