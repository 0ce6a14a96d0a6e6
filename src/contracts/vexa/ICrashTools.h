#pragma once
// Crash reporting: breadcrumbs that travel with a crash report.
#include <string>

namespace Zintar {

class ICrashTools {
public:
    virtual ~ICrashTools() = default;
    virtual void AddBreadCrumb(const std::string& crumb) = 0;
    virtual void ClearAllBreadCrumbs() = 0;
};

}  // namespace Zintar
