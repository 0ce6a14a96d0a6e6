/*
 * Asks the kernel through uname on each call, falling back to a fixed word on failure; the product
 * name is constant.
 */
#include "platform/engine/SystemInfo.h"

#include <sys/utsname.h>

namespace engine {

std::string SystemInfo::productName() { return "Zintar"; }

std::string SystemInfo::deviceModel() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return name.machine;
}

std::string SystemInfo::operatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return std::string(name.sysname) + " " + name.release;
}

}  // namespace engine
