#pragma once
// The application's identity as the platform reports it: the bundle (package)
// identifier and the version written into the build. The SDK bridge installs
// a source that asks the native SDK; until then the platform source serves:
// the engine's application version and the identifier set on it (empty
// until set: the desktop platform has no package name).
#include <memory>
#include <string>

namespace Zintar {

class IAppIdentity {
public:
    virtual ~IAppIdentity() = default;
    virtual std::string BundleIdentifier() const = 0;
    virtual std::string BundleVersion() const = 0;
};

class PlatformAppIdentity final : public IAppIdentity {
public:
    std::string bundleIdentifier;

    std::string BundleIdentifier() const override { return bundleIdentifier; }
    // engine::Application::version()
    std::string BundleVersion() const override;
};

class AppIdentity {
public:
    static const IAppIdentity& Current();
    // Throws std::invalid_argument for none.
    static void Install(std::shared_ptr<IAppIdentity> source);
    // Back to a fresh platform source.
    static void ResetForTests();
};

}  // namespace Zintar
