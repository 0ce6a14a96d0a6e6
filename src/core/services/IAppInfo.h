#pragma once
// The application's information as the framework hands it out.
#include <string>

namespace Zintar {

class IAppInfo {
public:
    virtual ~IAppInfo() = default;
    virtual std::string ApplicationId() const = 0;
    virtual std::string BundleIdentifier() const = 0;
    virtual std::string BundleVersion() const = 0;
};

}  // namespace Zintar
