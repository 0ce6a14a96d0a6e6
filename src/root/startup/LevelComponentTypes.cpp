#include "root/startup/LevelComponentTypes.h"

#include "gameplay/distractions/PowerupComponentTypes.h"
#include "gameplay/hero/ActorComponentTypes.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/tutorial/TutorialLevel.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/WorldComponentTypes.h"
#include "presentation/sceneevents/OnSceneUnloadCrashTools.h"

namespace Zintar {

void LevelComponentTypes::Register() {
    engine::WorldComponentTypes::Register();
    engine::MediaComponentTypes::Register();
    RoomComponentTypes::Register();
    ActorComponentTypes::Register();
    WatcherComponentTypes::Register();
    PowerupComponentTypes::Register();
    TutorialLevel::RegisterComponentTypes();
    OnSceneUnloadCrashTools::RegisterComponentType();
}

}  // namespace Zintar
