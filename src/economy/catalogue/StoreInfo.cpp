/*
 * Gives a store its name and derives the current store from the platform, which yields only Google
 * or iOS.
 */
#include "economy/catalogue/StoreInfo.h"

#include "platform/engine/Application.h"

namespace Zintar {

std::string ToString(StoreType store) {
    switch (store) {
        case StoreType::All: return "All";
        case StoreType::Amazon: return "Amazon";
        case StoreType::Google: return "Google";
        case StoreType::iOS: return "iOS";
    }
    // Reached only by a number cast to the enum without a member, so 7 gives "7".
    return std::to_string(static_cast<int>(store));
}

StoreType StoreInfo::CurrentStoreType() {
    return engine::Application::platform() == engine::RuntimePlatform::Android ? StoreType::Google : StoreType::iOS;
}

}  // namespace Zintar
