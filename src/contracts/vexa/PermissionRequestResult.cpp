/*
 * Pairs permission names with their grant flags and answers lookups and printable text from that
 * list.
 */
#include "contracts/vexa/IAndroidPermissionWrapper.h"

namespace Zintar {

PermissionRequestResult PermissionRequestResult::Create(const std::vector<std::string>& names,
                                                        const std::vector<bool>& granted) {
    PermissionRequestResult result;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name without a flag counts as denied: names A, B with the single flag true give (A,
        // true), (B, false).
        result.permissions.emplace_back(names[i], i < granted.size() && granted[i]);
    }
    return result;
}

bool PermissionRequestResult::IsGranted(const std::string& permission) const {
    for (const auto& [name, granted] : permissions) {
        if (name == permission) return granted;
    }
    // A name absent from the list reads as denied.
    return false;
}

std::string PermissionRequestResult::ToString() const {
    std::string text = "[";
    for (std::size_t i = 0; i < permissions.size(); ++i) {
        if (i > 0) text += ", ";
        text += "(" + permissions[i].first + ", " + (permissions[i].second ? "True" : "False") + ")";
    }
    return text + "]";
}

}  // namespace Zintar
