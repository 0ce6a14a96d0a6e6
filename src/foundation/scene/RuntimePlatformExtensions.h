#pragma once
// Questions about a platform value.
#include "platform/engine/Application.h"

namespace Zintar {

class RuntimePlatformExtensions {
public:
    // True for the desktop editor.
    static bool IsEditor(engine::RuntimePlatform platform) {
        return platform == engine::RuntimePlatform::EditorLinux;
    }
};

class ApplicationExtensions {
public:
    // True for the desktop player (callers pass the running platform).
    static bool IsStandalone(engine::RuntimePlatform platform) {
        return platform == engine::RuntimePlatform::LinuxPlayer;
    }
};

}  // namespace Zintar
