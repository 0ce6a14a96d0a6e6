#pragma once
// The game's shared tables that outlive every scene: the game modes and their
// objective texts, the selectable heroes and the hero the player plays, the
// grade letters by stars, and the popups pooled in the map and the level scene.
// Process-wide; ResetForTests puts every table back to its initial value.
#include <array>
#include <map>
#include <string>

namespace Zintar {

class GameDefinitions {
public:
    enum class GameModes {
        BASIC = 0,
        ANGER_MANAGEMENT = 1,
        FIRST_TO_FINISH = 2,
        NOWHERE_TO_RUN = 3,
        BELLY_RUMBLE = 4,
        RIOT = 5,
        EVENT_MODE = 6,
    };

    enum class Cheaters { NONE = 0, DUSKO = 1, VOSSA = 2 };

    // The objective text of each mode: empty when the process starts, filled
    // once by the start scene (AddObjectives).
    static std::map<GameModes, std::string>& objectives();
    // Adds the seven objective texts when the table is still empty; a table
    // already filled is left as it is.
    static void AddObjectives();

    // The hero the player plays: NONE when the process starts; the item
    // services choose it once at their creation, the hero and character
    // selection set it on the player's choice.
    static Cheaters& selectedCheater();

    // The grade shown for 0, 1, 2 and 3 stars (index = stars).
    static const std::array<std::string, 4> votes;
    // The grade of a star count; counts outside 0..3 are held to the nearest end.
    static const std::string& Grade(int stars);

    // Popups kept ready in the object pool while the map scene, or the level
    // scene, is loaded (one instance each).
    static const std::array<std::string, 12> modalityPopupsForPoolMap;
    static const std::array<std::string, 5> modalityPopupsForPoolLevel;

    static bool& sharedImageHolderLoaded();

    static void ResetForTests();
};

// The member's name; for a value without a member, its number.
std::string ToString(GameDefinitions::Cheaters cheater);
std::string ToString(GameDefinitions::GameModes mode);

}  // namespace Zintar
