#pragma once
// The game's IAndroidPermissionWrapper over the process-wide permission
// wrapper. One request may be open at a time: its listener removes itself
// when the first result arrives and resolves the request's promise. Without
// the wrapper's Java objects checks answer false and a request is not sent,
// so its promise stays pending.
#include <cstdint>
#include <memory>

#include "contracts/vexa/IAndroidPermissionWrapper.h"

namespace Zintar {

class VexaAndroidPermissionsWrapper final : public IAndroidPermissionWrapper {
public:
    static constexpr const char* Tag = "VexaAndroidPermissionsWrapper";

    bool IsPermissionGranted(const std::string& permission) override;
    bool ShouldShowRequestPermissionRationale(const std::string& permission) override;
    promise::Promise<PermissionRequestResult> RequestPermissions(const std::vector<std::string>& permissions) override;

private:
    // The open request's listener id (0: none), shared with that listener.
    std::shared_ptr<std::int64_t> resultHandler_ = std::make_shared<std::int64_t>(0);
};

}  // namespace Zintar
