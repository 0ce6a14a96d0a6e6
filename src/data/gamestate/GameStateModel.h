#pragma once
// Two run-time facts of the running game, bound once in the main context:
// whether the game has started and the scene that started last. Nothing is saved.
#include <string>

namespace Zintar {

class GameStateModel {
public:
    bool GameStarted() const { return gameStarted_; }
    const std::string& CurrentSceneName() const { return currentSceneName_; }

    void StartGame() { gameStarted_ = true; }
    void StartScene(std::string sceneName) { currentSceneName_ = std::move(sceneName); }

private:
    bool gameStarted_ = false;
    std::string currentSceneName_;
};

}  // namespace Zintar
