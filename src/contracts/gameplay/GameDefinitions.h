#pragma once
// The game's shared definitions that outlive every scene: the selectable
// heroes and the hero the player plays.
#include <string>

namespace Zintar {

class GameDefinitions {
public:
    enum class Cheaters { NONE = 0, DUSKO = 1, VOSSA = 2 };

    // The hero the player plays: NONE when the process starts; the item
    // services choose it once at their creation, the hero and character
    // selection set it on the player's choice. Process-wide.
    static Cheaters& selectedCheater();

    static void ResetForTests();
};

// The member's name; for a value without a member, its number.
std::string ToString(GameDefinitions::Cheaters cheater);

}  // namespace Zintar
