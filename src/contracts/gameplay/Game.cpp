#include "contracts/gameplay/Game.h"

#include "platform/engine/Object.h"

namespace Zintar {
namespace {

engine::Ref<Game>& Current() {
    static engine::Ref<Game> current;
    return current;
}

}  // namespace

Game* Game::game() { return Current().Get(); }

void Game::ResetForTests() { Current().Reset(); }

void Game::OnCreate() { Current() = engine::Ref<Game>(this); }

void Game::OnDestroyed() {
    // A newer controller stays current when an older one goes.
    if (Current().Get() == this) Current().Reset();
}

std::string ToString(Game::LevelProgress progress) {
    switch (progress) {
        case Game::LevelProgress::LEVEL_STARS: return "LEVEL_STARS";
        case Game::LevelProgress::LEVEL_SCORE: return "LEVEL_SCORE";
    }
    return std::to_string(static_cast<int>(progress));
}

}  // namespace Zintar
