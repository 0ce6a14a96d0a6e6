#pragma once
// The game runner: the desktop stand-in for a device. It checks the player's
// data folder, registers the components the kernel template and the scenes
// name, installs the context binding tables, loads the first scene ("Start",
// described under content/scenes) and runs the frame loop on the wall clock
// until a bound is reached, the window is closed or SIGINT / SIGTERM asks it
// to stop; with a display it shows the game in a window (src/platform/window,
// loaded at run time: RunnerWindow.h) and takes the mouse, else it runs
// headless without loading the window's libraries. The flags and
// their rules are in usage.txt beside this file (also what --help prints).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/WindowOptions.h"

namespace Zintar::Runner {

struct RunnerOptions {
    // The player's data folder; none: the engine's default under the user's data directory.
    std::optional<std::filesystem::path> dataDir;
    // The shipped content; none: $ZINTAR_CONTENT_DIR, else the source tree's content/.
    std::optional<std::filesystem::path> contentDir;
    // The game server's base URL (http only for a loopback host); none: the configured one.
    std::optional<std::string> server;
    // Seconds, then frames, the game runs on once the opening scene has been
    // requested; the first reached stops it. Neither given: 3 seconds.
    std::optional<double> seconds;
    std::optional<long long> frames;
    // Wall-clock seconds a headless start-up may take before the run gives up;
    // a run with a window waits for its player, who may be asked a question.
    double startupLimit = 60;
    // Every log line, not only the runner's own, warnings and errors.
    bool verbose = false;
    // No window: --headless, or no display (neither DISPLAY nor WAYLAND_DISPLAY set).
    bool headless = false;
    // The window's size in pixels (--size WxH).
    int width = 1280;
    int height = 720;
    bool help = false;
};

// The options, or an error text naming the faulty argument. Values follow
// their flag as the next argument or after '='; numbers are decimal digits
// only (no sign, exponent, hexadecimal or spaces).
struct ParsedArguments {
    RunnerOptions options;
    std::string error;
};
// `display` says whether a display is present; without one every run is headless.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments, bool display = false);
// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY, not empty).
bool DisplayPresent();
std::string Usage();

// The scenes the game loads, the build list in its order: the first scene,
// the opening scene, the loading scene, then the corridor's, the map's and the
// level's, each followed by its UI scene. A scene missing here cannot be
// loaded, so this is the one place that names them.
const std::vector<std::string>& GameScenes();

// What the start-up settled: the data folder taken, and the error text (empty
// once the first scene is loaded).
struct StartedGame {
    std::filesystem::path dataDir;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The start-up every run makes before its frame loop, and the road tests call
// as their game's: the data folder checked (created when missing) and taken,
// the content folder, the component types the kernel template and the scenes
// name (the general dialog as the shipped popup unless `headless`, where it is
// a runner line), the game server, the binding tables, the build list
// (GameScenes), then the first scene loaded. The frames, the console and the window are the
// caller's. Once per process, or again after every engine and kernel static
// has been reset.
StartedGame StartGame(const RunnerOptions& options);

// The window a run opens: the options' size, the content's art (call after StartGame).
engine::window::WindowOptions GameWindowOptions(const RunnerOptions& options);

// Runs the game; the process exit code: 0 once the opening scene was
// requested, 1 when the data folder cannot be used or the start-up did not
// get there.
int RunGame(const RunnerOptions& options);

}  // namespace Zintar::Runner
