#include "contracts/gameplay/GameDefinitions.h"

namespace Zintar {

GameDefinitions::Cheaters& GameDefinitions::selectedCheater() {
    static Cheaters selected = Cheaters::NONE;
    return selected;
}

void GameDefinitions::ResetForTests() { selectedCheater() = Cheaters::NONE; }

std::string ToString(GameDefinitions::Cheaters cheater) {
    switch (cheater) {
        case GameDefinitions::Cheaters::NONE: return "NONE";
        case GameDefinitions::Cheaters::DUSKO: return "DUSKO";
        case GameDefinitions::Cheaters::VOSSA: return "VOSSA";
    }
    return std::to_string(static_cast<int>(cheater));
}

}  // namespace Zintar
