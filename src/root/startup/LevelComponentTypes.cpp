#include "root/startup/LevelComponentTypes.h"

#include "gameplay/distractions/PowerupComponentTypes.h"
#include "gameplay/hero/ActorComponentTypes.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "map/corridor/CorridorComponentTypes.h"
#include "map/hud/HudComponentTypes.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/WorldComponentTypes.h"
#include "popups/notices/NoticeComponentTypes.h"
#include "presentation/sceneevents/OnSceneUnloadCrashTools.h"

namespace Zintar {

void LevelComponentTypes::Register() {
    engine::WorldComponentTypes::Register();
    engine::MediaComponentTypes::Register();
    RoomComponentTypes::Register();
    ActorComponentTypes::Register();
    WatcherComponentTypes::Register();
    PowerupComponentTypes::Register();
    CorridorComponentTypes::Register();
    HudComponentTypes::Register();
    NoticeComponentTypes::Register();
    OnSceneUnloadCrashTools::RegisterComponentType();
}

}  // namespace Zintar
