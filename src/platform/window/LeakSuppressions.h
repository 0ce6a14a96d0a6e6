#pragma once
// The sanitizer's leak suppressions for a process that opens a window: SDL
// and the display libraries under it (D-Bus, X11, fontconfig, a GL driver)
// keep allocations for the life of the process; they are not the game's
// leaks. The leak check reads them once, as the process starts, from the
// program's `__lsan_default_suppressions`: the window's library defines it
// for the programs that link it, and a program that loads the window later
// (the game runner) defines it with this same text.

namespace engine::window {

inline constexpr const char* LeakSuppressions =
    "leak:libdbus\nleak:libX11\nleak:libxcb\nleak:libSDL2\nleak:libfontconfig\nleak:libGLX\nleak:libEGL\n"
    "leak:libGL\nleak:libLLVM\nleak:libgallium\nleak:libXi\nleak:libXrandr\nleak:libXcursor\n";

}  // namespace engine::window
