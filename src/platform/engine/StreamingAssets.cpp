/*
 * Works out the folder anew on each call and remembers only a path given to SetPath, so a changed
 * environment variable takes effect at once.
 */
#include "platform/engine/StreamingAssets.h"

#include <cstdlib>
#include <optional>

namespace engine {

namespace {
std::optional<std::filesystem::path>& Explicit() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    // On Linux this link names the running executable, whatever the working directory. If it
    // cannot be read, the working directory is used.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}
}  // namespace

std::filesystem::path StreamingAssets::Path() {
    if (Explicit()) return *Explicit();
    if (const char* dir = std::getenv("ZINTAR_STREAMING_ASSETS_DIR"); dir && *dir) return dir;
    const auto start = ProgramFolder();
    // Test and tool programs sit a few folders below the top of the build tree.
    auto folder = start;
    // Level 0 is the program's own folder, so at most seven parents follow.
    for (int level = 0; level < 8 && !folder.empty(); ++level) {
        std::error_code ec;
        auto candidate = folder / FolderName;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        // The root is its own parent, so the climb would repeat it.
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return start / FolderName;
}

void StreamingAssets::SetPath(std::filesystem::path path) { Explicit() = std::move(path); }

void StreamingAssets::ResetForTests() { Explicit().reset(); }

}  // namespace engine
