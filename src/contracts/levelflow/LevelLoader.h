#pragma once
// The persistent level loader, in its least form: the one live instance, the
// flags other subsystems read from it, the current level's name and the scene
// switches the level asks for. Here a switch loads the scene ("Map", "Game",
// "Corridor") at once; the loading scene, its panel and the rest of the
// loader's state come with the level flow.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Zintar {

class LevelLoader : public engine::CopyableComponent<LevelLoader> {
public:
    // The live loader; none before one is created or after it is destroyed.
    static LevelLoader* Loader();
    static void ResetForTests();

    // False when the loader starts; the end screen of a won level sets it
    // when its closing animation ends. The cross-promotion test reads it.
    bool allowCrossPromotion = false;

    // The id of the level being played; empty outside a level. Process-wide.
    static std::string& levelName();
    // Ask for the map, the level scene or the corridor; false when the scene
    // is not known (logged).
    static bool LoadMap();
    static bool LoadLevel();
    static bool LoadCorridor();

protected:
    // The first live loader becomes Loader; a second one does not replace it.
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<LevelLoader>& Instance();
};

}  // namespace Zintar
