#pragma once
// Android runtime permissions as the game asks for them: checks, the
// rationale question, and requests answered by a promise of the result.
#include <string>
#include <utility>
#include <vector>

#include "platform/promise/Promise.h"

namespace Zintar {

struct PermissionRequestResult {
    // (permission name, granted), in the order of the result.
    std::vector<std::pair<std::string, bool>> permissions;

    // One pair per index of `names`; a missing flag counts as not granted.
    static PermissionRequestResult Create(const std::vector<std::string>& names, const std::vector<bool>& granted);
    // The flag of the first pair with exactly that name; false when none.
    bool IsGranted(const std::string& permission) const;
    // "[(a, True), (b, False)]"
    std::string ToString() const;
};

class IAndroidPermissionWrapper {
public:
    virtual ~IAndroidPermissionWrapper() = default;
    virtual bool IsPermissionGranted(const std::string& permission) = 0;
    virtual bool ShouldShowRequestPermissionRationale(const std::string& permission) = 0;
    virtual promise::Promise<PermissionRequestResult> RequestPermissions(const std::vector<std::string>& permissions) = 0;
};

}  // namespace Zintar
