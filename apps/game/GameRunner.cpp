#include "GameRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>
#include <thread>

#include "devtools/panel/DebugViews.h"
#include "HeadlessDialogService.h"
#include "server/connection/ConnectionHandler.h"
#include "server/reachability/NetworkCheck.h"
#include "vexa/social/VexaSocialService.h"
#include "RunnerConsole.h"
#include "RunnerWindow.h"
#include "Usage.h"
#include "core/services/StartupFailure.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/KernelComponentTypes.h"
#include "kernel/ioc/IocComponentTypes.h"
#include "kernel/modules/KernelModuleTypes.h"
#include "levelflow/start/StartComponentTypes.h"
#include "presentation/dialog/GeneralDialogService.h"
#include "presentation/modality/ModalityManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ProcessClock.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneManager.h"
#include "popups/dailyreward/DailyRewardComponentTypes.h"
#include "popups/events/EventComponentTypes.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/mysterybox/MysteryBoxComponentTypes.h"
#include "popups/notices/NoticeComponentTypes.h"
#include "popups/rateus/RateUsComponentTypes.h"
#include "popups/settings/SettingsComponentTypes.h"
#include "popups/shop/ShopComponentTypes.h"
#include "popups/social/SocialComponentTypes.h"
#include "popups/unlock/UnlockComponentTypes.h"
#include "root/startup/InitCommand.h"
#include "root/tables/StartupBindings.h"

namespace Zintar::Runner {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* StartScene = "Start";
constexpr const char* OpeningScene = "TapToPlay";
constexpr double DefaultSeconds = 3;

// Taken during static initialisation: the start-up figure runs from here where
// the kernel cannot tell the process's own start.
const Clock::time_point staticStart = Clock::now();

// The signal that asked for a stop (0: none). Only set by the handler; the
// frame hooks turn it into an ordinary Quit.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A second signal while the first stop is under way ends the process at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Decimal notation only: digits with at most one point ("3", "0.25", ".5", "2.").
bool ParseDecimal(std::string_view text, double& out) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const bool wholeOk = whole.empty() || AllDigits(whole);
    const bool fractionOk = fraction.empty() || AllDigits(fraction);
    if (!wholeOk || !fractionOk || (whole.empty() && fraction.empty())) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool ParseWhole(std::string_view text, long long& out) {
    if (!AllDigits(text)) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
    return ec == std::errc{} && end == text.data() + text.size();
}

void RegisterComponentTypes(bool headless) {
    RegisterKernelComponentTypes();
    RegisterKernelModuleTypes();
    RegisterIocComponentTypes();
    engine::ComponentTypes::Register<ObjectPool>("ObjectPool");
    // The popup manager and the kernel's popup canvas: without them the null
    // manager answers that a popup is always open.
    engine::MediaComponentTypes::Register();
    // The opening scene's start canvas, age screen and tap-to-play controller.
    StartComponentTypes::Register();
    engine::ComponentTypes::Register<ModalityManager>("ModalityManager");
    engine::ComponentTypes::Register<ModalsCanvas>("ModalsCanvas");
    // The general dialog: in a window, the shipped dialog popup through the popup
    // manager, answered by the mouse; headless there is no one to answer it, so
    // it is written as a runner line and stays open.
    if (headless) {
        engine::ComponentTypes::Register<HeadlessDialogService>("GeneralDialogService");
    } else {
        engine::ComponentTypes::Register<GeneralDialogService>("GeneralDialogService");
        // The dialog's template needs its popup view and button calls before the
        // start-up's own registration: the handshake may ask before it.
        NoticeComponentTypes::Register();
    }
    // The meta-game popups' views, for their shipped templates.
    FrameComponentTypes::Register();
    SettingsComponentTypes::Register();
    ShopComponentTypes::Register();
    DailyRewardComponentTypes::Register();
    UnlockComponentTypes::Register();
    EventComponentTypes::Register();
    RateUsComponentTypes::Register();
    SocialComponentTypes::Register();
    MysteryBoxComponentTypes::Register();
    // The debug canvas and the test suites' views, in development builds only.
    DevTools::RegisterTemplates();
}

fs::path Absolute(const fs::path& path) { return fs::absolute(path).lexically_normal(); }

// Headless, the wait between frames at the target rate, from the opening
// scene on: the start-up runs its frames back to back.
class HeadlessClock final : public engine::Engine::RunClock {
public:
    explicit HeadlessClock(const bool& opened) : opened_(opened) {}
    double Now() override { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
    void SleepUntil(double deadline) override {
        const auto left = std::chrono::duration<double>(deadline - Now());
        if (opened_ && left.count() > 0) std::this_thread::sleep_for(left);
    }

private:
    const bool& opened_;
};

fs::path ContentDir(const RunnerOptions& options) {
    if (options.contentDir) return Absolute(*options.contentDir);
    if (const char* dir = std::getenv("ZINTAR_CONTENT_DIR"); dir && *dir) return Absolute(dir);
    return ZINTAR_SOURCE_CONTENT_DIR;
}

// Why the folder cannot hold the player's data, or nothing when it can: it is
// created when missing and must take a new file.
std::optional<std::string> DataFolderProblem(const fs::path& folder) {
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return "it exists and is not a folder";
    fs::create_directories(folder, ec);
    if (ec) return "it cannot be created: " + ec.message();
    if (!fs::is_directory(folder, ec)) return "it is not a folder";
    const fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("it is not writable: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

}  // namespace

std::string Usage() { return UsageText; }

bool DisplayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

ParsedArguments ParseArguments(const std::vector<std::string>& arguments, bool display) {
    ParsedArguments parsed;
    auto& o = parsed.options;
    o.headless = !display;
    auto fail = [&](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> inlineValue;
        if (flag.rfind("--", 0) == 0) {
            if (const auto eq = flag.find('='); eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag.resize(eq);
            }
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        const bool takesNoValue = flag == "--help" || flag == "-h" || flag == "--headless" || flag == "--verbose";
        if (takesNoValue && inlineValue) return fail(flag + " takes no value");

        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--data-dir" || flag == "--content-dir") {
            const auto text = value();
            if (!text) return fail(flag + " needs a value");
            if (text->empty()) return fail(flag + " needs a folder");
            (flag == "--data-dir" ? o.dataDir : o.contentDir) = fs::path(*text);
        } else if (flag == "--server") {
            const auto text = value();
            if (!text) return fail(flag + " needs a value");
            const bool web = text->rfind("https://", 0) == 0 || text->rfind("http://", 0) == 0;
            const std::size_t scheme = text->find("://");
            if (!web || text->size() <= scheme + 3)
                return fail("--server takes the game server's base URL (http:// or https://): " + *text);
            // Request paths are appended to it directly.
            o.server = text->back() == '/' ? *text : *text + "/";
        } else if (flag == "--seconds") {
            const auto text = value();
            if (!text) return fail(flag + " needs a value");
            double seconds = 0;
            if (!ParseDecimal(*text, seconds))
                return fail("--seconds takes a decimal number of seconds, 0 or more: " + *text);
            o.seconds = seconds;
        } else if (flag == "--size") {
            const auto text = value();
            if (!text) return fail(flag + " needs a value");
            const auto x = text->find('x');
            long long w = 0, h = 0;
            constexpr long long Largest = 16384;
            if (x == std::string::npos || !ParseWhole(std::string_view(*text).substr(0, x), w) ||
                !ParseWhole(std::string_view(*text).substr(x + 1), h) || w < 1 || h < 1 || w > Largest || h > Largest)
                return fail("--size takes the window's width and height in pixels, as WxH (1 to 16384): " + *text);
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (flag == "--frames") {
            const auto text = value();
            if (!text) return fail(flag + " needs a value");
            long long frames = 0;
            if (!ParseWhole(*text, frames) || frames < 1)
                return fail("--frames takes a whole decimal number of frames, 1 or more: " + *text);
            o.frames = frames;
        } else {
            return fail("unknown argument " + arguments[i]);
        }
    }
    return parsed;
}

const std::vector<std::string>& GameScenes() {
    static const std::vector<std::string> scenes{StartScene, OpeningScene, "Load", "Corridor", "CorridorUI",
                                                 "Map",      "MapUI",      "Game", "LevelUI"};
    return scenes;
}

StartedGame StartGame(const RunnerOptions& options) {
    StartedGame started;
    started.dataDir = Absolute(options.dataDir ? *options.dataDir : engine::Application::persistentDataPath());
    if (const auto problem = DataFolderProblem(started.dataDir)) {
        started.error = "the data folder " + started.dataDir.string() + " cannot be used: " + *problem;
        return started;
    }
    engine::Application::SetPersistentDataPath(started.dataDir);
    engine::Application::SetContentPath(ContentDir(options));

    RegisterComponentTypes(options.headless);
    ConnectionHandler::SetServerOverride(options.server);
    // The probe needs a peer on this machine too: the server's "version" answers without a token.
    if (options.server) NetworkCheck::SetNetworkCheckUrl(*options.server + "version");
    // The games service's sign-in is preceded by a probe of its own; the server's "ping" answers it.
    if (options.server) Plugins::Vexa::VexaSocialService::SetReachabilityUrl(*options.server + "ping");
    StartupBindings::Install();
    for (const auto& scene : GameScenes()) engine::SceneManager::AddScene(scene);

    engine::Debug::Log("zintar_game: data folder " + started.dataDir.string() + ", content " +
                       engine::Application::contentPath().string());
    if (options.server) Say("game server " + *options.server);
    if (!engine::SceneManager::LoadScene(StartScene))
        started.error = std::string("the first scene \"") + StartScene + "\" cannot be loaded";
    return started;
}

engine::window::WindowOptions GameWindowOptions(const RunnerOptions& options) {
    engine::window::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.artFolder = engine::Application::contentPath() / "art";
    windowOptions.soundFolder = engine::Application::contentPath() / "resources" / "Sounds";
    return windowOptions;
}

int RunGame(const RunnerOptions& options) {
    const auto console = engine::Debug::GetSink();
    engine::Debug::SetSink(std::make_shared<QuietLogSink>(console, options.verbose));
    InstallStopHandlers();
    const StartedGame started = StartGame(options);
    if (!started.ok()) {
        std::cerr << "zintar_game: " << started.error << "\n";
        engine::Debug::SetSink(console);
        return 1;
    }
    const fs::path& dataDir = started.dataDir;

    // The window, when there is to be one: a failure to open it leaves the run headless.
    std::unique_ptr<RunnerWindow> window;
    if (!options.headless) {
        std::string error;
        window = OpenRunnerWindow(GameWindowOptions(options), error);
        if (window) {
            Say("window " + std::to_string(window->outputWidth()) + "x" + std::to_string(window->outputHeight()));
            // A page the game opens (the privacy policy) goes to the desktop's browser.
            engine::Application::SetUrlOpener([opener = window.get()](const std::string& url) {
                if (!opener->OpenUrl(url)) engine::Debug::LogWarning("zintar_game: the browser did not open " + url);
            });
        } else
            Say("no window (" + error + "); running headless");
    }

    // Headless, a run without bounds stops after the default seconds; a window
    // runs until it is closed.
    const bool bySeconds = options.seconds || (!options.frames && !window);
    const double seconds = options.seconds.value_or(DefaultSeconds);
    auto& engine = engine::Engine::Instance();
    std::optional<Clock::time_point> requested;
    bool opened = false;  // the opening scene was requested
    std::int64_t requestFrame = 0;
    bool gaveUp = false;
    int stoppedBy = 0;

    // Seen in the frame it happens: requests made up to the routines phase are
    // caught by one of the two hooks of the same frame.
    auto noteRequest = [&] {
        if (requested) return;
        const bool asked = engine::SceneManager::isLoadingLevel() ||
                           engine::SceneManager::GetActiveScene().name() == OpeningScene;
        if (!asked) return;
        requested = Clock::now();
        opened = true;
        requestFrame = engine.frame();
        // From the kernel's start of the process, so the loader's share is counted.
        const auto age = engine::ProcessClock::SecondsSinceStart();
        const double took = age ? *age : std::chrono::duration<double>(*requested - staticStart).count();
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.3f", took);
        Say(std::string("start-up took ") + figure + (age ? " s from process start" : " s from static set-up") +
            " (opening scene " + OpeningScene + " requested)");
        Say("player data in " + dataDir.string() + ": launch count " +
            std::to_string(engine::PlayerPrefs::GetInt(InitCommand::TimesLaunchedKey, 0)));
    };
    bool failed = false;
    engine.AddHook(engine::FrameHook::BeforeRoutines, [&] {
        if (stopSignal != 0 && stoppedBy == 0) {
            stoppedBy = stopSignal;
            Say(std::string("stopping on ") + SignalName(stoppedBy));
            engine.Quit();
            return;
        }
        noteRequest();
        const auto now = Clock::now();
        if (!requested && StartupFailure::Cause()) {
            // Nothing will ask for the opening scene now; waiting out the limit would hide why.
            failed = true;
            engine::Engine::Instance().Quit();
            return;
        }
        if (!requested) {
            // A window's start-up may be waiting on its player (the handshake's question), who
            // can close it; only a headless one, which nobody answers, is given up.
            if (!window && std::chrono::duration<double>(now - staticStart).count() > options.startupLimit) {
                gaveUp = true;
                engine.Quit();
            }
            return;
        }
        const bool secondsDone =
            bySeconds && std::chrono::duration<double>(now - *requested).count() >= seconds;
        const bool framesDone = options.frames && engine.frame() - requestFrame >= *options.frames;
        if (secondsDone || framesDone) engine.Quit();
    });
    engine.AddHook(engine::FrameHook::Animator, noteRequest);

    engine::Engine::RunOptions run;
    // At most 60 frames a second, headless too, so no run spins a core.
    if (engine.targetFrameRate() <= 0 || engine.targetFrameRate() > 60) engine.SetTargetFrameRate(60);
    run.paced = true;
    HeadlessClock headless(opened);
    run.clock = window ? &window->clock() : &headless;
    if (window) run.afterFrame = [&window] { window->AfterFrame(); };
    const auto frames = engine.RunRealtime(run);
    if (window && window->closed()) Say("window closed");
    if (window) engine::Application::SetUrlOpener(nullptr);
    window.reset();
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // Destroy every object now, while the whole process still exists: the
    // database closes here, so the stop line comes after it.
    engine::Engine::ResetForTests();
    Say("stopped after " + std::to_string(frames) + " frames in scene " + scene);
    engine::Debug::SetSink(console);
    if (failed)
        std::cerr << "zintar_game: the start-up failed: " << *StartupFailure::Cause() << "\n";
    else if (gaveUp)
        std::cerr << "zintar_game: the opening scene was not requested within " << options.startupLimit << " s\n";
    else if (!requested)
        std::cerr << "zintar_game: stopped before the opening scene was requested\n";
    return requested ? 0 : 1;
}

}  // namespace Zintar::Runner
