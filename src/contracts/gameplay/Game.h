#pragma once
// The level controller of the loaded level scene, as the economy sees it: the
// one live controller and the outfit its hero wears in this level.
#include <string>

#include "platform/engine/Component.h"

namespace Zintar {

class Game : public engine::CopyableComponent<Game> {
public:
    // The keys of per-level progress entries; their names are the keys of the
    // progress entries of the match, level and progress states.
    enum class LevelProgress { LEVEL_STARS = 0, LEVEL_SCORE = 1 };

    // Seconds of the end animations after a win (a failure takes half).
    static constexpr float levelEndAnimationDuration = 5.0f;
    // The level whose id is this number's text plays the outro instead of
    // returning to the map.
    static constexpr int LASTLEVEL_WIN_OUTRO = 100;

    // The controller of the level now loaded: the last one created that still
    // lives; nullptr outside a level.
    static Game* game();

    // The catalogue item id of the outfit the hero wears in this level; empty
    // while none is worn.
    std::string chosenOutfit;

    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

// "LEVEL_STARS", "LEVEL_SCORE"; for a value without a member, its number.
std::string ToString(Game::LevelProgress progress);

}  // namespace Zintar
