#include "root/startup/StartCommand.h"

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace Zintar {

void StartCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(socialNetworkService);
    in.Into(objectPool);
    in.Into(generalDialog);
    in.Into(saveGameChecker);
    in.Into(socialService);
}

void StartCommand::Execute() {
    logger->Log(Tag(), "Execute");
    gameStateModel_->StartGame();
    for (const char* path : PooledPopups) objectPool->AddToPool(path, 1);
    if (engine::PlayerPrefs::HasKey(SocialAllowedKey) && engine::PlayerPrefs::GetInt(SocialAllowedKey, 0) == 1) {
        engine::Debug::Log("StartCommand socialService.Init");
        socialService->Init();
    }
}

}  // namespace Zintar
