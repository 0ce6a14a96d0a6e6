#pragma once
// The IAppInfo bound when the configuration names none.
#include "core/services/IAppInfo.h"

namespace Zintar {

class NullAppInfoService final : public IAppInfo {
public:
    std::string ApplicationId() const override { return "NullAppInfoService"; }
    std::string BundleIdentifier() const override { return "NullBundleIdentifier"; }
    std::string BundleVersion() const override { return "0"; }
};

}  // namespace Zintar
