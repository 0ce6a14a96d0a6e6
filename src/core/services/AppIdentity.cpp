/*
 * Keeps one process-wide identity source, built on first use as the platform one and swapped by
 * Install or the reset.
 */
#include "core/services/AppIdentity.h"

#include <stdexcept>

#include "platform/engine/Application.h"

namespace Zintar {

namespace {
std::shared_ptr<IAppIdentity>& Installed() {
    static std::shared_ptr<IAppIdentity> source = std::make_shared<PlatformAppIdentity>();
    return source;
}
}  // namespace

std::string PlatformAppIdentity::BundleVersion() const { return engine::Application::version(); }

// The reference is valid only while that source stays installed or is owned elsewhere, so don't
// keep it across Install.
const IAppIdentity& AppIdentity::Current() { return *Installed(); }

void AppIdentity::Install(std::shared_ptr<IAppIdentity> source) {
    if (!source) throw std::invalid_argument("AppIdentity::Install: the source cannot be null");
    Installed() = std::move(source);
}

void AppIdentity::ResetForTests() { Installed() = std::make_shared<PlatformAppIdentity>(); }

}  // namespace Zintar
