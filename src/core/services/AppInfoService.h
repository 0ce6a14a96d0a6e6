#pragma once
// IAppInfo from what the platform reports (AppIdentity): the bundle
// identifier serves as the application id too.
#include "core/services/IAppInfo.h"

namespace Zintar {

class AppInfoService final : public IAppInfo {
public:
    std::string ApplicationId() const override;
    std::string BundleIdentifier() const override;
    std::string BundleVersion() const override;
};

}  // namespace Zintar
