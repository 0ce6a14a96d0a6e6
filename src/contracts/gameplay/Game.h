#pragma once
// The level controller as the layers below the level see it (GameBase): the
// one live controller and the outfit its hero wears in this level. The real
// controller, `Game` of gameplay/level, derives from it and makes itself
// current when it is created; a lower layer reads it through GameBase::game().
//
// Rules: the last base made current that still lives is current; destroying
// it (or Release) clears it only when it is still current.
#include <string>

#include "contracts/gameplay/LevelAnalytics.h"

namespace Zintar {

class GameBase {
public:
    // The keys of per-level progress entries; their names are the keys of the
    // progress entries of the match, level and progress states.
    enum class LevelProgress { LEVEL_STARS = 0, LEVEL_SCORE = 1 };

    // Seconds of the end animations after a win (a failure takes half).
    static constexpr float levelEndAnimationDuration = 5.0f;
    // The level whose id is this number's text plays the outro instead of
    // returning to the map.
    static constexpr int LASTLEVEL_WIN_OUTRO = 100;

    GameBase() = default;
    // A copy (a copied scene object) is not current until it makes itself so.
    GameBase(const GameBase& other) : chosenOutfit(other.chosenOutfit) {}
    GameBase& operator=(const GameBase&) = delete;
    virtual ~GameBase() { Release(); }

    // The controller of the level now loaded; nullptr outside a level.
    static GameBase* game();

    // The catalogue item id of the outfit the hero wears in this level; empty
    // while none is worn.
    std::string chosenOutfit;

    // The level's analytics counters now; a base without a level has none.
    virtual LevelAnalyticsCounters AnalyticsCounters() const { return {}; }
    // The level's score now (what a win stores as the level's best); none without a level.
    virtual int LevelScore() const { return 0; }

    // Makes this the current controller; Release gives the place up.
    void MakeCurrent();
    void Release();

    static void ResetForTests();
};

// "LEVEL_STARS", "LEVEL_SCORE"; for a value without a member, its number.
std::string ToString(GameBase::LevelProgress progress);

}  // namespace Zintar
