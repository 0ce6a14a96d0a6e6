#pragma once
// Facts about the device the game runs on, as the platform reports them:
// the product's name, the device model and the operating system.
#include <string>

namespace engine {

class SystemInfo {
public:
    // "Zintar" (the product name of the build).
    static std::string productName();
    // The machine's hardware name on the desktop ("x86_64", ...), "unknown" when none is reported.
    static std::string deviceModel();
    // The kernel's name and release ("Linux 6.1.0"), "unknown" when none is reported.
    static std::string operatingSystem();
};

}  // namespace engine
