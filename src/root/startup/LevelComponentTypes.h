#pragma once
// The component types the level's templates name (the engine's world and
// media parts, the room, the actors, the watcher, the corridor, its HUD, the
// notices and the scene-closing breadcrumb of "Debug/OnSceneUnloadCrashToolsImpl"), registered once the
// game starts up so that every level template loads in the game as in tests.
// Register() is idempotent: each registration replaces the same one.
namespace Zintar {

class LevelComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
