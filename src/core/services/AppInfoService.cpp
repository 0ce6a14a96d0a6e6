/*
 * Answers each query from whichever identity source is installed at that moment, so a later
 * Install changes what it returns.
 */
#include "core/services/AppInfoService.h"

#include "core/services/AppIdentity.h"

namespace Zintar {

std::string AppInfoService::ApplicationId() const { return AppIdentity::Current().BundleIdentifier(); }
std::string AppInfoService::BundleIdentifier() const { return AppIdentity::Current().BundleIdentifier(); }
std::string AppInfoService::BundleVersion() const { return AppIdentity::Current().BundleVersion(); }

}  // namespace Zintar
