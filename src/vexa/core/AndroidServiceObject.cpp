/*
 * Fetches a service's Java object through the Android service manager on first use and caches it.
 * The cast in the constructor gives null for any other platform, and Get then answers none without
 * logging.
 */
#include "vexa/core/AndroidServiceObject.h"

#include "platform/engine/Debug.h"
#include "vexa/core/VexaPlatformManagers.h"

namespace Zintar::Plugins::Vexa {

AndroidServiceObject::AndroidServiceObject(IVexaServiceManager* platform, std::string getter, std::string owner)
    : serviceManager_(dynamic_cast<AndroidVexaServiceMgr*>(platform)),
      getter_(std::move(getter)),
      owner_(std::move(owner)) {}

std::shared_ptr<native::JavaObject> AndroidServiceObject::Get() {
    if (object_ || serviceManager_ == nullptr) return object_;
    try {
        object_ = serviceManager_->GetJavaService(getter_);
    } catch (const std::exception& e) {
        engine::Debug::LogError(owner_ + ": " + getter_ + " failed: " + e.what());
        // Staying empty is what makes the next Get ask again.
        object_.reset();
    }
    return object_;
}

}  // namespace Zintar::Plugins::Vexa
