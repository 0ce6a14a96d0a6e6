/*
 * Gathers the component registrations of many subsystems into one call, which InitCommand makes
 * before it instantiates its debug canvas. The class holds no state: each callee enters its own
 * types, and this code decides just which callees run and in what order. A subsystem with a new
 * component type normally adds it in its own registration function, and a new subsystem needs a
 * call here.
 */
#include "root/startup/LevelComponentTypes.h"

#include "gameplay/distractions/PowerupComponentTypes.h"
#include "gameplay/hero/ActorComponentTypes.h"
#include "gameplay/level/Game.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/tutorial/TutorialLevel.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "levelflow/endscreen/EndScreenLayout.h"
#include "levelflow/hud/LevelUILayout.h"
#include "levelflow/layouts/LevelPopupLayouts.h"
#include "levelflow/loader/LevelLoader.h"
#include "map/board/MapComponentTypes.h"
#include "map/corridor/CorridorComponentTypes.h"
#include "map/friends/FriendsComponentTypes.h"
#include "map/hud/HudComponentTypes.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/WorldComponentTypes.h"
#include "popups/characters/CharacterComponentTypes.h"
#include "popups/characters/CharacterSelectionLayout.h"
#include "popups/inbox/InboxComponentTypes.h"
#include "popups/notices/NoticeComponentTypes.h"
#include "popups/story/StoryComponentTypes.h"
#include "popups/yearbook/YearbookComponentTypes.h"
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
    // Registered directly under the name that templates and scenes must use for it, whereas the
    // neighbouring calls leave the names to the subsystem.
    engine::ComponentTypes::Register<Game>("Game");
    LevelLoader::RegisterComponentType();
    MapComponentTypes::Register();
    CorridorComponentTypes::Register();
    HudComponentTypes::Register();
    NoticeComponentTypes::Register();
    InboxComponentTypes::Register();
    FriendsComponentTypes::Register();
    LevelUILayout::Register();
    // The animated end screen first: the plain layout then finds it registered.
    LevelPopupLayouts::RegisterEndScreen();
    // Depends on the call before it: with the two swapped, the plain layout would look for the
    // animated end screen before it had been registered.
    EndScreenLayout::RegisterTemplate();
    LevelPopupLayouts::RegisterTemplates();
    CharacterSelectionLayout::RegisterTemplates();
    CharacterComponentTypes::Register();
    YearbookComponentTypes::Register();
    StoryComponentTypes::Register();
    OnSceneUnloadCrashTools::RegisterComponentType();
}

}  // namespace Zintar
