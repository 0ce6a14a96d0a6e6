/*
 * Turns a scene control's call by name into a result on the injected match state. Win and Lose
 * first pass HasMatch, so a call made before injection is logged and dropped.
 */
#include "levelflow/match/GameController.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace Zintar {

void GameController::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(currenyStateModel);
    in.Into(matchStateModel);
}

const engine::MessageTable* GameController::Messages() const {
    // Built once and shared by all controllers; it starts from GameView's table so that the
    // inherited names still work.
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("Play", &GameController::Play)
                                                  .Add("Win", &GameController::Win)
                                                  .Add("Lose", &GameController::Lose);
    return &table;
}

bool GameController::HasMatch(const char* operation) const {
    if (matchStateModel) return true;
    engine::Debug::LogError(std::string("GameController: ") + operation +
                            " ignored, no match state (the view has not joined the game context)");
    return false;
}

void GameController::Win() {
    if (!HasMatch("Win")) return;
    // Earned before the match is ended, so anything EndMatch sets off already finds the currency
    // counted.
    matchStateModel->IncreaseCurrencyEarned(Currency::Tests, 1);
    matchStateModel->EndMatch(MatchStatus::Won);
}

void GameController::Lose() {
    if (!HasMatch("Lose")) return;
    matchStateModel->EndMatch(MatchStatus::Lost);
}

void GameController::OnDestroyed() {
    GameView::OnDestroyed();
    // Comes after the base teardown.
    engine::Resources::UnloadUnusedAssets();
}

}  // namespace Zintar
