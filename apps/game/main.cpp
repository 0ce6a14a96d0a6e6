// zintar_game: starts the game from its first scene and runs it, in a window when there is a display.
#include <iostream>
#include <string>
#include <vector>

#include "GameRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = Zintar::Game::ParseArguments(arguments, Zintar::Game::DisplayPresent());
    if (!parsed.error.empty()) {
        std::cerr << "zintar_game: " << parsed.error << "\n" << Zintar::Game::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << Zintar::Game::Usage();
        return 0;
    }
    return Zintar::Game::RunGame(parsed.options);
}
