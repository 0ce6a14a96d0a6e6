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
    in.Into(modelSyncService);
    in.IntoOptional(socialServiceEvents);
}

void StartCommand::Execute() {
    logger->Log(Tag(), "Execute");
    gameStateModel_->StartGame();
    // Popups whose templates are not authored yet stay out of the pool until
    // they are, rather than logging a missing template at every start.
    for (const char* path : PooledPopups) {
        if (objectPool->HasTemplate(path))
            objectPool->AddToPool(path, 1);
        else
            engine::Debug::Log(std::string("StartCommand: no template at \"") + path + "\" yet; not pooled");
    }
    if (engine::PlayerPrefs::HasKey(SocialAllowedKey) && engine::PlayerPrefs::GetInt(SocialAllowedKey, 0) == 1) {
        engine::Debug::Log("StartCommand socialService.Init");
        socialService->Init();
    }
    // Not awaited: the start-up goes on to the opening scene while the sync connects.
    modelSyncService->TryConnectToServer().Then(
        [] { engine::Debug::Log("StartCommand: the model sync's connect step completed"); });
}

}  // namespace Zintar
