#pragma once
// Two run-time facts of the running game, bound once in the main context:
// whether the game has started and the scene that started last. Nothing is saved.
#include <string>

namespace Zintar {

class GameStateModel {
public:
    bool GameStarted() const { return _gameStarted; }
    const std::string& CurrentSceneName() const { return _currentSceneName; }

    void StartGame() { _gameStarted = true; }
    void StartScene(std::string sceneName) { _currentSceneName = std::move(sceneName); }

private:
    bool _gameStarted = false;
    std::string _currentSceneName;
};

}  // namespace Zintar
