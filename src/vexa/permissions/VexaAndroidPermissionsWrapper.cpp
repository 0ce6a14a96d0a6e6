/*
 * Answers permission checks and turns a permission request into a promise, using the process-wide
 * AndroidPermissionsWrapper for the Java side. Checks go straight through and return at once. A
 * request adds a listener to the wrapper's result event, records its id and only then sends the
 * names; the first result raised removes the listener and resolves the promise.
 */
#include "vexa/permissions/VexaAndroidPermissionsWrapper.h"

#include "platform/engine/Debug.h"
#include "vexa/permissions/AndroidPermissionsWrapper.h"

namespace Zintar {

namespace {
void Log(const std::string& line) { engine::Debug::Log(std::string(VexaAndroidPermissionsWrapper::Tag) + ": " + line); }

// For the log only: {"A", "B"} becomes "[A, B]" and an empty list "[]".
std::string ListText(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
    return text + "]";
}
}  // namespace

bool VexaAndroidPermissionsWrapper::IsPermissionGranted(const std::string& permission) {
    Log("IsPermissionGranted :" + permission);
    AndroidPermissionsWrapper* wrapper = AndroidPermissionsWrapper::Instance();
    // The null test comes first, so without a wrapper the call is skipped and the answer is false.
    return wrapper != nullptr && wrapper->CheckSelfPermission(permission);
}

bool VexaAndroidPermissionsWrapper::ShouldShowRequestPermissionRationale(const std::string& permission) {
    Log("ShouldShowRequestPermissionRationale :" + permission);
    AndroidPermissionsWrapper* wrapper = AndroidPermissionsWrapper::Instance();
    return wrapper != nullptr && wrapper->ShouldShowRequestPermissionRationale(permission);
}

promise::Promise<PermissionRequestResult> VexaAndroidPermissionsWrapper::RequestPermissions(
    const std::vector<std::string>& permissions) {
    Log("RequestPermissions: " + ListText(permissions));
    promise::Promise<PermissionRequestResult> result;
    AndroidPermissionsWrapper* wrapper = AndroidPermissionsWrapper::Instance();
    if (wrapper == nullptr) {
        engine::Debug::LogError("java object is not initiated.");
        return result;
    }
    // Replaces a request still open: only one listener at a time.
    if (*resultHandler_ != 0) wrapper->OnRequestPermissionsResultEvent.Remove(*resultHandler_);
    // The listener gets its own share of the id cell instead of capturing this, so it can still
    // clear the id if this object is destroyed before the result arrives.
    auto current = resultHandler_;
    const std::int64_t id = wrapper->OnRequestPermissionsResultEvent.Add(
        [result, current](const std::vector<std::string>& names, const std::vector<bool>& granted) mutable {
            if (AndroidPermissionsWrapper* w = AndroidPermissionsWrapper::Instance()) {
                w->OnRequestPermissionsResultEvent.Remove(*current);
            }
            *current = 0;
            // The result is taken as it comes, without comparing its names with those requested.
            // The pending test keeps a promise from being settled twice.
            if (result.IsPending()) result.Resolve(PermissionRequestResult::Create(names, granted));
        });
    *resultHandler_ = id;
    // Sent last, so that even a result raised during this call finds the listener added and its id
    // stored.
    wrapper->RequestPermissions(&permissions);
    return result;
}

}  // namespace Zintar
