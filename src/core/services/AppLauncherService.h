#pragma once
// Opening another application: no platform of this game offers it, so the
// operation does nothing.
#include <string>

namespace Zintar {

class AppLauncherService {
public:
    void OpenAppLauncher(const std::string& appUrl, const std::string& appId, const std::string& storeID) {
        (void)appUrl;
        (void)appId;
        (void)storeID;
    }
};

}  // namespace Zintar
