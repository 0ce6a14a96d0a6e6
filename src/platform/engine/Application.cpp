/*
 * Keeps one process-wide record of paths, platform, version and opened addresses behind static
 * accessors. The setters overwrite a field at once, while an unset path is worked out at its first
 * read and then remembered, so environment changes after that read have no effect. ResetForTests
 * puts the defaults back, and the next path read consults the environment again.
 */
#include "platform/engine/Application.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {
struct State {
    std::optional<std::filesystem::path> dataPath;
    std::optional<std::filesystem::path> contentPath;
    // Until SetPlatform is called isEditor is true, which also makes BuildInfo report a debug
    // build unless a value is pinned there.
    RuntimePlatform platform = RuntimePlatform::EditorLinux;
    std::string version = "1.0.0";
    std::vector<std::string> openedUrls;
    std::function<void(const std::string&)> urlOpener;
};
State& S() {
    static State state;
    return state;
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME unset and HOME=/home/u the
// result is /home/u/.local/share/zintar.
std::filesystem::path DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "zintar";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "zintar";
    return std::filesystem::temp_directory_path() / "zintar";
}

std::filesystem::path DefaultContentPath() {
    if (const char* dir = std::getenv("ZINTAR_CONTENT_DIR"); dir && *dir) return dir;
    return std::filesystem::current_path() / "content";
}
}  // namespace

std::filesystem::path Application::persistentDataPath() {
    auto& s = S();
    if (!s.dataPath) s.dataPath = DefaultDataPath();
    std::error_code ec;
    // Runs on each call, so a folder set or deleted since the last call is created. The error_code
    // overload keeps a filesystem failure from throwing; the path is returned either way.
    std::filesystem::create_directories(*s.dataPath, ec);
    return *s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) { S().dataPath = std::move(path); }

std::filesystem::path Application::contentPath() {
    auto& s = S();
    if (!s.contentPath) s.contentPath = DefaultContentPath();
    return *s.contentPath;
}

void Application::SetContentPath(std::filesystem::path path) { S().contentPath = std::move(path); }

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
bool Application::isEditor() { return S().platform == RuntimePlatform::EditorLinux; }
bool Application::isMobilePlatform() {
    return S().platform == RuntimePlatform::Android || S().platform == RuntimePlatform::IPhonePlayer;
}

std::string Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::EditorLinux: return "LinuxEditor";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    }
    return "Unknown";
}

std::string Application::version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }

void Application::OpenURL(const std::string& url) {
    S().openedUrls.push_back(url);
    if (S().urlOpener && IsWebAddress(url)) S().urlOpener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { S().urlOpener = std::move(opener); }

bool Application::IsWebAddress(const std::string& url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    // Without the unsigned cast, bytes of 0x80 and above would be negative where char is signed
    // and fail as control characters; with it UTF-8 text passes. The schemes match in lower case
    // only, and a length of exactly 2048 is still accepted.
    return web && url.size() <= 2048 &&
           std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}
const std::vector<std::string>& Application::OpenedURLs() { return S().openedUrls; }

void Application::ResetForTests() { S() = State{}; }

}  // namespace engine
