#pragma once
// Last start-up command: starts the game state, pre-creates one pooled
// instance of each frequently opened popup whose template exists (the others
// are named on the engine's message channel and left out), sets up the platform game
// service when the player has allowed social features, and starts the model
// sync's connection to the game server. It runs after the kernel's modules
// (the server handshake among them) and before the opening scene is asked
// for; the connection runs on in the background: its failure is logged and
// the game plays offline on its local database.
#include <memory>

#include "data/gamestate/GameStateModel.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/ioc/GameCommand.h"
#include "contracts/presentation/IGeneralDialogService.h"
#include "presentation/savegame/SaveGameChecker.h"
#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/ISocialService.h"
#include "server/sync/ModelSyncService.h"
#include "social/games/SocialServiceEvents.h"

namespace Zintar {

class StartCommand final : public GameCommand {
public:
    static constexpr const char* SocialAllowedKey = "isSocialNetworkAllowed";
    static constexpr const char* PooledPopups[] = {"Prefabs/Popup/Map/UnlockPopup",
                                                   "Prefabs/Popup/Map/ShopNotificationPopup",
                                                   "Prefabs/Popup/Map/QuitAppPopup"};

    explicit StartCommand(ioc::Injector& in) : gameStateModel_(in.Get<GameStateModel>()) {}

    // Injected; only the pool and the social service are used here. Injecting
    // the sync overlay creates it, so it listens from the game's start.
    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<ObjectPool> objectPool;
    std::shared_ptr<IGeneralDialogService> generalDialog;
    std::shared_ptr<SaveGameChecker> saveGameChecker;
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<ModelSyncService> modelSyncService;
    // Injected for its creation: from now on it turns the first sign-in result into a signal.
    std::shared_ptr<SocialServiceEvents> socialServiceEvents;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    std::shared_ptr<GameStateModel> gameStateModel_;
};

}  // namespace Zintar
