#pragma once
// What a window is opened with (GameWindow::Open). Free of SDL, so a program
// that only names a window's options (the game runner, which opens its window
// from a module loaded at run time) compiles and links without SDL.
#include <filesystem>
#include <string>

namespace engine::window {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Zintar";
    // PNG pictures by sprite name; empty: every sprite is drawn as its shape.
    std::filesystem::path artFolder;
    // WAV sounds by clip name; empty: silent, no audio device is opened.
    std::filesystem::path soundFolder;
    // Wait for the display's refresh on present.
    bool vsync = true;
    // SDL's software renderer (the default); else an accelerated one when
    // there is one, the software one when not. The software window shows
    // only the changed areas of a frame; an accelerated one presents the
    // whole frame whenever anything changed, which on a desktop without a
    // GPU (llvmpipe) costs several times the CPU.
    bool software = true;
};

}  // namespace engine::window
