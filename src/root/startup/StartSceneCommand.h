#pragma once
// Keeps the game state's current scene name: runs for every scene start.
#include <memory>
#include <string>

#include "data/gamestate/GameStateModel.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class StartSceneCommand final : public ioc::Command {
public:
    // The scene's name is the signal's argument.
    explicit StartSceneCommand(ioc::Injector& in) : gameStateModel(in.Get<GameStateModel>()) { in.Into(sceneName); }

    void Execute() override { gameStateModel->StartScene(sceneName); }

    std::shared_ptr<GameStateModel> gameStateModel;
    std::string sceneName;
};

}  // namespace Zintar
