#include "GameRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "HeadlessDialogService.h"
#include "core/services/StartupFailure.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/GameApplication.h"
#include "kernel/application/KernelComponentTypes.h"
#include "kernel/ioc/IocComponentTypes.h"
#include "root/tables/BindingTables.h"
#include "kernel/modules/KernelModuleTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneManager.h"

namespace Zintar::Game {

namespace {

constexpr const char* LogModule = "zintar_game";
constexpr const char* StartScene = "Start";
constexpr const char* OpeningScene = "MainMenu";

bool ParseNumber(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

void RegisterComponentTypes() {
    RegisterKernelComponentTypes();
    RegisterKernelModuleTypes();
    RegisterIocComponentTypes();
    engine::ComponentTypes::Register<ObjectPool>("ObjectPool");
    // No dialog UI yet: the runner shows the template's general dialog as log
    // lines and answers it as a player would.
    engine::ComponentTypes::Register<HeadlessDialogService>("GeneralDialogService");
}

std::filesystem::path ContentDir(const RunnerOptions& options) {
    if (options.contentDir) return *options.contentDir;
    if (const char* dir = std::getenv("ZINTAR_CONTENT_DIR"); dir && *dir) return dir;
    return ZINTAR_SOURCE_CONTENT_DIR;
}

}  // namespace

std::string Usage() {
    return "usage: zintar_game [--data-dir DIR] [--content-dir DIR] [--seconds S] [--frames N] [--headless]\n"
           "  --data-dir DIR     the player's data folder (default: under the user's data directory)\n"
           "  --content-dir DIR  the shipped content (default: $ZINTAR_CONTENT_DIR, else the source tree's)\n"
           "  --seconds S        run S more seconds once the opening scene is requested (default 3)\n"
           "  --frames N         stop after N frames in any case\n"
           "  --headless         no window (every run is headless for now)\n";
}

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    auto& o = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                parsed.error = a + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(text)) return parsed;
            if (text.empty()) return parsed.error = "--data-dir needs a folder", parsed;
            o.dataDir = text;
        } else if (a == "--content-dir") {
            if (!value(text)) return parsed;
            if (text.empty()) return parsed.error = "--content-dir needs a folder", parsed;
            o.contentDir = text;
        } else if (a == "--seconds") {
            if (!value(text)) return parsed;
            double seconds = 0;
            if (!ParseNumber(text, seconds) || seconds < 0)
                return parsed.error = "--seconds takes a number of seconds, 0 or more: " + text, parsed;
            o.seconds = seconds;
        } else if (a == "--frames") {
            if (!value(text)) return parsed;
            double frames = 0;
            if (!ParseNumber(text, frames) || frames < 1 || frames != std::floor(frames) || frames > 1e12)
                return parsed.error = "--frames takes a whole number of frames, 1 or more: " + text, parsed;
            o.frames = static_cast<long long>(frames);
        } else {
            parsed.error = "unknown argument " + a;
            return parsed;
        }
    }
    return parsed;
}

int RunGame(const RunnerOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
    engine::Application::SetContentPath(ContentDir(options));

    RegisterComponentTypes();
    BindingTables::Install();
    engine::SceneManager::AddScene(StartScene);
    engine::SceneManager::AddScene(OpeningScene);

    CoreLogger::LogNotice(LogModule, "data folder " + engine::Application::persistentDataPath().string() +
                                         ", content " + engine::Application::contentPath().string());
    if (!engine::SceneManager::LoadScene(StartScene)) {
        std::cerr << "zintar_game: the first scene \"" << StartScene << "\" cannot be loaded\n";
        return 1;
    }

    auto& engine = engine::Engine::Instance();
    std::optional<Clock::time_point> requested;
    bool gaveUp = false;
    bool failed = false;
    engine.AddHook(engine::FrameHook::BeforeRoutines, [&] {
        const auto now = Clock::now();
        if (!requested && StartupFailure::Cause()) {
            // Nothing will ask for the opening scene now; waiting out the limit would hide why.
            failed = true;
            engine::Engine::Instance().Quit();
            return;
        }
        if (!requested) {
            const bool asked = engine::SceneManager::isLoadingLevel() ||
                               engine::SceneManager::GetActiveScene().name() == OpeningScene;
            if (asked) {
                requested = now;
                const double took = std::chrono::duration<double>(now - started).count();
                std::printf("zintar_game: start-up took %.3f s (opening scene %s requested)\n", took, OpeningScene);
                std::fflush(stdout);
            } else if (std::chrono::duration<double>(now - started).count() > options.startupLimit) {
                gaveUp = true;
                engine::Engine::Instance().Quit();
            }
            return;
        }
        if (std::chrono::duration<double>(now - *requested).count() >= options.seconds) engine::Engine::Instance().Quit();
    });

    engine::Engine::RunOptions run;
    run.maxFrames = options.frames;
    const auto frames = engine.RunRealtime(run);
    CoreLogger::LogNotice(LogModule, "stopped after " + std::to_string(frames) + " frames in scene " +
                                         engine::SceneManager::GetActiveScene().name());
    // Destroy every object now, while the whole process still exists.
    engine::Engine::ResetForTests();
    if (failed)
        std::cerr << "zintar_game: the start-up failed: " << *StartupFailure::Cause() << "\n";
    else if (gaveUp)
        std::cerr << "zintar_game: the opening scene was not requested within " << options.startupLimit << " s\n";
    else if (!requested)
        std::cerr << "zintar_game: stopped before the opening scene was requested\n";
    return requested ? 0 : 1;
}

}  // namespace Zintar::Game
