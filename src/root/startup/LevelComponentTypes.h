#pragma once
// The component types the level's templates and scenes name (the engine's
// world and media parts, the room, the actors, the watcher, the tutorial, the
// level controller "Game", the persistent "LevelLoader", the HUD's default
// layout "LevelUILayout", the map, the corridor, its HUD, the notices, the
// inbox, the friends lists, the select-hero popup, the yearbook, the story
// intro and the
// scene-closing breadcrumb of "Debug/OnSceneUnloadCrashToolsImpl"), registered
// once the game starts up so that every template and scene loads in the game as
// in tests; with them the end screen's default template, unless the content has
// its own.
// Register() is idempotent: each registration replaces the same one.
namespace Zintar {

class LevelComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
