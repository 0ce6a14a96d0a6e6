// What the level controller reads and shows of a patron.
#include "gameplay/level/Game.h"

namespace Zintar {

void Game::ShowPatronMark(const std::shared_ptr<Patron>&, PatronMark) {}

void Game::ShowPatronLeftXMark(const std::shared_ptr<Patron>&) {
    if (patronLeftXMark) patronLeftXMark->SetActive(true);
}

float Game::PatronMealFactor(const std::shared_ptr<Patron>&) const { return 1.0f; }

}  // namespace Zintar
