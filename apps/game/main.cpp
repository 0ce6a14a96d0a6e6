// zintar_game: starts the game from its first scene and runs it, in a window when there is a display.
#include <iostream>
#include <string>
#include <vector>

#include "GameRunner.h"

#if defined(__SANITIZE_ADDRESS__)
#include "platform/window/LeakSuppressions.h"

// Read as the process starts, before the window module, whose libraries they
// name, is loaded.
extern "C" const char* __lsan_default_suppressions() { return engine::window::LeakSuppressions; }
#endif

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = Zintar::Runner::ParseArguments(arguments, Zintar::Runner::DisplayPresent());
    if (!parsed.error.empty()) {
        std::cerr << "zintar_game: " << parsed.error << "\n" << Zintar::Runner::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << Zintar::Runner::Usage();
        return 0;
    }
    return Zintar::Runner::RunGame(parsed.options);
}
