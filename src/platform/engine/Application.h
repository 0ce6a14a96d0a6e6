#pragma once
// Process facts the engine reports: where persistent data lives, which
// platform variant runs, where the shipped content is.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, EditorLinux, LinuxPlayer };

class Application {
public:
    // Folder for the player's data (database, preferences, caches). Created on demand.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // Folder of the text content shipped with the game (content/ in the source tree).
    static std::filesystem::path contentPath();
    static void SetContentPath(std::filesystem::path path);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor();
    static bool isMobilePlatform();
    // "Android", "IPhonePlayer", "LinuxEditor", "LinuxPlayer".
    static std::string PlatformName(RuntimePlatform platform);

    static std::string version();
    static void SetVersion(std::string version);
    // Opening a page in the system browser: the address is recorded, in call
    // order, for OpenedURLs, and handed to the browser opener a desktop runner
    // installs (SetUrlOpener) when it is a web address: "http://" or
    // "https://" and no space or control character. Without an opener (tests,
    // headless runs) nothing is launched.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static bool IsWebAddress(const std::string& url);

    static void ResetForTests();
};

}  // namespace engine
