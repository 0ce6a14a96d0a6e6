#pragma once
// The Java object of one SDK service on Android, asked of the native service
// manager object with its getter (no arguments) the first time it is needed
// and then kept. A bridge failure is logged and gives none; the next use asks
// again. Without the Android service manager there is none.
#include <memory>
#include <string>

#include "platform/native/JavaBridge.h"
#include "vexa/core/IVexaServiceManager.h"

namespace Zintar::Plugins::Vexa {

class AndroidVexaServiceMgr;

class AndroidServiceObject {
public:
    // `platform` is the manager's platform implementation; any other than the Android one holds none.
    AndroidServiceObject(IVexaServiceManager* platform, std::string getter, std::string owner);

    std::shared_ptr<native::JavaObject> Get();
    bool HasServiceManager() const { return serviceManager_ != nullptr; }
    AndroidVexaServiceMgr* ServiceManager() const { return serviceManager_; }
    const std::string& Owner() const { return owner_; }

private:
    AndroidVexaServiceMgr* serviceManager_;
    std::string getter_;
    std::string owner_;
    std::shared_ptr<native::JavaObject> object_;
};

}  // namespace Zintar::Plugins::Vexa
