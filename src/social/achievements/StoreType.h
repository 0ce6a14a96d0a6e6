#pragma once
// The store type of the running platform as the achievement and leaderboard
// rows name it: "google" on Android, "ios" everywhere else.
#include <string>

#include "platform/engine/Application.h"

namespace Zintar {

inline std::string RunningStoreType() {
    return engine::Application::platform() == engine::RuntimePlatform::Android ? "google" : "ios";
}

}  // namespace Zintar
