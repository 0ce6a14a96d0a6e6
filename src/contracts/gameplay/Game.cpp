/*
 * Holds one process-wide, non-owning pointer that game(), MakeCurrent and Release all reach
 * through the same function-local static. The base destructor calls Release, so a destroyed
 * controller does not stay current.
 */
#include "contracts/gameplay/Game.h"

namespace Zintar {
namespace {

GameBase*& Current() {
    static GameBase* current = nullptr;
    return current;
}

}  // namespace

GameBase* GameBase::game() { return Current(); }

void GameBase::ResetForTests() { Current() = nullptr; }

void GameBase::MakeCurrent() { Current() = this; }

void GameBase::Release() {
    // A newer controller stays current when an older one goes.
    if (Current() == this) Current() = nullptr;
}

std::string ToString(GameBase::LevelProgress progress) {
    switch (progress) {
        case GameBase::LevelProgress::LEVEL_STARS: return "LEVEL_STARS";
        case GameBase::LevelProgress::LEVEL_SCORE: return "LEVEL_SCORE";
    }
    // Reached only by a value cast from outside the enum.
    return std::to_string(static_cast<int>(progress));
}

}  // namespace Zintar
