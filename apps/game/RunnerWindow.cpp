#include "RunnerWindow.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace Zintar::Runner {

namespace {

// Beside the running executable: the build puts both in one folder.
std::filesystem::path ModulePath(std::string& error) {
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "the executable's folder is unknown: " + ec.message();
        return {};
    }
    return executable.parent_path() / WindowModuleName;
}

}  // namespace

std::unique_ptr<RunnerWindow> OpenRunnerWindow(const engine::window::WindowOptions& options, std::string& error) {
    const auto path = ModulePath(error);
    if (path.empty()) return nullptr;
    // Never closed: a window's code and SDL's exit handlers live in it. Bound
    // at once, so a symbol the module misses fails here, not mid-game.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        error = std::string("the window module cannot be loaded: ") + (why ? why : path.string());
        return nullptr;
    }
    const auto open = reinterpret_cast<OpenWindowEntry>(::dlsym(module, OpenWindowSymbol));
    if (!open) {
        error = path.string() + " has no " + OpenWindowSymbol;
        return nullptr;
    }
    return std::unique_ptr<RunnerWindow>(open(options, error));
}

}  // namespace Zintar::Runner
