#pragma once
// The native SDK's permission wrapper on Android, process-wide: it owns the
// Java objects (a com.zintar.vexakit.engine.EngineAndroidPermissionsDelegate
// and a com.zintar.vexakit.core.utils.permissions.AndroidPermissionsWrapper
// made with the running activity and that delegate), sends checks and
// requests to Java and hands the results, which come back through the SDK's
// hub, to the listeners of OnRequestPermissionsResultEvent.
//
// Instance() makes the wrapper and its Java objects on first use; when they
// cannot be made there is no instance (null) and the next use tries again.
// ResetForTests() drops it.
#include <memory>
#include <string>
#include <vector>

#include "platform/native/JavaBridge.h"
#include "vexa/core/VexaEvent.h"

class AndroidPermissionsWrapper {
public:
    static constexpr const char* DelegateClass = "com.zintar.vexakit.engine.EngineAndroidPermissionsDelegate";
    static constexpr const char* WrapperClass = "com.zintar.vexakit.core.utils.permissions.AndroidPermissionsWrapper";

    static AndroidPermissionsWrapper* Instance();
    static void ResetForTests();

    Zintar::Plugins::Vexa::VexaEvent<std::vector<std::string>, std::vector<bool>> OnRequestPermissionsResultEvent;

    bool CheckSelfPermission(const std::string& permission);
    bool ShouldShowRequestPermissionRationale(const std::string& permission);
    // The names joined with ";" to Java requestPermissions(String).
    void RequestPermissions(const std::vector<std::string>* permissions);
    void PassOnRequestPermissionsResult(const std::vector<std::string>& names, const std::vector<bool>& granted);
    // Names and flags alternating, separated by ";"; a flag other than "true" (any case) is not granted.
    void OnRequestPermissionsResult(const std::string& text);

private:
    bool CreateJavaObjects();
    std::shared_ptr<native::JavaObject> androidJavaObject_;
};
