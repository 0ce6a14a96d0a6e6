/*
 * Creates one process-wide wrapper around the Java permission object, sends checks and requests to
 * it, and raises an event with the answers. Instance() builds the Java objects before it publishes
 * the wrapper in a shared slot and registers a receiver with the SDK's hub. Checks answer at once,
 * while a request returns nothing: its outcome arrives later through that receiver, or as text,
 * and both ways end in PassOnRequestPermissionsResult. Java failures caught here are logged and
 * turned into false or a dropped request.
 */
#include "vexa/permissions/AndroidPermissionsWrapper.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Debug.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaUtils.h"

namespace {

// A function-local static is constructed on first use, so the slot does not depend on the
// initialization order of other files.
std::unique_ptr<AndroidPermissionsWrapper>& Slot() {
    static std::unique_ptr<AndroidPermissionsWrapper> slot;
    return slot;
}

// A plain function, so the hub's receiver holds no wrapper pointer. It looks the wrapper up for
// each result, and drops the result if none can be made.
void FromHub(const std::vector<std::string>& names, const std::vector<bool>& granted) {
    if (AndroidPermissionsWrapper* wrapper = AndroidPermissionsWrapper::Instance()) {
        wrapper->PassOnRequestPermissionsResult(names, granted);
    }
}

}  // namespace

AndroidPermissionsWrapper* AndroidPermissionsWrapper::Instance() {
    if (!Slot()) {
        auto wrapper = std::make_unique<AndroidPermissionsWrapper>();
        // The new wrapper stays local until its Java objects exist. On failure it is destroyed
        // here and the slot stays empty, which is what makes the next call try again.
        if (!wrapper->CreateJavaObjects()) return nullptr;
        Slot() = std::move(wrapper);
        Zintar::Plugins::Vexa::VexaEventSystem::SetPermissionsReceiver(&FromHub);
    }
    return Slot().get();
}

void AndroidPermissionsWrapper::ResetForTests() { Slot().reset(); }

// Works in dependency order: activity, then delegate, then the wrapper object that takes both.
// androidJavaObject_ is assigned only in the last step, so a non-null value means set-up is
// complete and a repeated call returns at once.
bool AndroidPermissionsWrapper::CreateJavaObjects() {
    if (androidJavaObject_) return true;
    auto activity = Zintar::Plugins::Vexa::VexaUtils::CurrentActivity();
    if (!activity) {
        engine::Debug::LogError("failed to get activity java object.");
        return false;
    }
    std::shared_ptr<native::JavaObject> delegate;
    // A std::exception leaves the pointer null, so a throw and a null result share the check
    // below. The wrapper object is handled the same way.
    try {
        delegate = native::JavaObject::New(DelegateClass);
    } catch (const std::exception&) {
    }
    if (!delegate) {
        engine::Debug::LogError("failed to create delegate java object.");
        return false;
    }
    try {
        androidJavaObject_ = native::JavaObject::New(WrapperClass, {activity, delegate});
    } catch (const std::exception&) {
    }
    if (!androidJavaObject_) {
        engine::Debug::LogError("was not able to initiate java object.");
        return false;
    }
    return true;
}

// False can mean not granted, no Java object or a failed call; only the log tells them apart. The
// conversion to bool is inside the try as well.
bool AndroidPermissionsWrapper::CheckSelfPermission(const std::string& permission) {
    if (!androidJavaObject_) {
        engine::Debug::LogError("java object is not initiated.");
        return false;
    }
    try {
        return androidJavaObject_->Call("checkSelfPermission", {permission}).AsBool();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidPermissionsWrapper::CheckSelfPermission: ") + e.what());
        return false;
    }
}

bool AndroidPermissionsWrapper::ShouldShowRequestPermissionRationale(const std::string& permission) {
    if (!androidJavaObject_) {
        engine::Debug::LogError("java object is not initiated.");
        return false;
    }
    try {
        return androidJavaObject_->Call("shouldShowRequestPermissionRationale", {permission}).AsBool();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidPermissionsWrapper::ShouldShowRequestPermissionRationale: ") + e.what());
        return false;
    }
}

void AndroidPermissionsWrapper::RequestPermissions(const std::vector<std::string>* permissions) {
    if (permissions == nullptr || !androidJavaObject_) {
        engine::Debug::LogError("java object is not initiated.");
        return;
    }
    // Java takes a single string: {"A", "B"} is sent as "A;B", one name without a separator, and
    // an empty list as an empty string.
    std::string joined;
    for (std::size_t i = 0; i < permissions->size(); ++i) {
        if (i > 0) joined += ";";
        joined += (*permissions)[i];
    }
    try {
        androidJavaObject_->Call("requestPermissions", {joined});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidPermissionsWrapper::RequestPermissions: ") + e.what());
    }
}

void AndroidPermissionsWrapper::PassOnRequestPermissionsResult(const std::vector<std::string>& names,
                                                               const std::vector<bool>& granted) {
    OnRequestPermissionsResultEvent.Raise(names, granted);
}

// Entry for results in text form: it splits them into the two parallel lists and joins the path
// the hub's results take.
void AndroidPermissionsWrapper::OnRequestPermissionsResult(const std::string& text) {
    std::vector<std::string> names;
    std::vector<bool> granted;
    Zintar::Plugins::Vexa::VexaUtils::ReadPermissionResults(text, names, granted);
    PassOnRequestPermissionsResult(names, granted);
}
