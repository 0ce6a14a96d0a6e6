#pragma once
// The manager-level operations of the SDK, answered by the manager VexaMgr
// and by its platform service managers (editor, iPhone, Android), which
// carry them to the native side. Service lookups are the root manager's.
#include <memory>
#include <optional>
#include <string>

namespace native {
class JavaClass;
}

namespace Zintar::Plugins::Vexa {

class VexaMgr;

class IVexaServiceManager {
public:
    virtual ~IVexaServiceManager() = default;
    virtual bool Setup(const std::string& configJson, const std::string& language) = 0;
    virtual IVexaServiceManager* GetImplementation() = 0;
    virtual std::optional<std::string> GetStore() = 0;
    virtual std::optional<std::string> GetAppID() = 0;
    virtual void SetLanguage(const std::string& language) = 0;
    virtual void ReportLevel(int level) = 0;
    virtual void AppIsReady() = 0;
    virtual bool OnBackPressed() = 0;
    virtual void PurchaseAd() = 0;
    virtual void CancelPurchaseAd() = 0;
    virtual void SetSceneName(const std::string& sceneName) = 0;
    // The Java class of the native service manager; null but on Android.
    virtual native::JavaClass* JavaClass() = 0;
};

}  // namespace Zintar::Plugins::Vexa
