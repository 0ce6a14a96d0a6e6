/*
 * Forwards purchase campaign calls to Java on Android and chooses the platform variant behind the
 * facade. The reporting methods share one helper that fetches the Java object for each call and
 * turns exceptions into log lines, so a failing report does not interrupt the purchase code that
 * made it.
 */
#include "vexa/campaign/VexaInAppPurchase.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "vexa/core/VexaPlatformManagers.h"

namespace Zintar::Plugins::Vexa {

AndroidInAppPurchase::AndroidInAppPurchase(IVexaServiceManager* platform)
    : object_(platform, "getInAppPurchase", "AndroidInAppPurchase") {}

bool AndroidInAppPurchase::Setup() {
    if (!object_.HasServiceManager()) {
        engine::Debug::LogError("AndroidInAppPurchase::Setup no Android service manager");
        return false;
    }
    std::shared_ptr<native::JavaObject> delegate;
    try {
        delegate = native::JavaObject::New(DelegateClass);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidInAppPurchase::Setup: ") + e.what());
    }
    // Also reached after an exception above, because that catch only logs and leaves the delegate
    // null; both cases end in false.
    if (!delegate) {
        engine::Debug::LogError(std::string(DelegateClass) + " NULL");
        return false;
    }
    try {
        native::JavaClass(AndroidVexaServiceMgr::ServiceManagerClass).CallStatic("setInAppDelegate", {delegate});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidInAppPurchase::Setup setInAppDelegate: ") + e.what());
        return false;
    }
    return true;
}

// Java methods are named by string, so a name that does not match the Java class shows up at run
// time, not when this is built.
void AndroidInAppPurchase::Call(const char* method, native::JavaArgs args) {
    auto object = object_.Get();
    if (!object) return;
    try {
        object->Call(method, std::move(args));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidInAppPurchase::") + method + ": " + e.what());
    }
}

void AndroidInAppPurchase::PurchaseCampaignCompleteTransaction(bool result) {
    Call("purchaseCampaignCompleteTransaction", {result});
}
void AndroidInAppPurchase::AddProduct(const std::string& id, const std::string& price, bool isPurchased) {
    Call("addProduct", {id, price, isPurchased});
}
void AndroidInAppPurchase::ItemPurchased(const std::string& id) { Call("itemPurchased", {id}); }

// Every path sets impl_ or throws, which is why the forwarding methods use it without a null test.
// Android receives the manager's implementation object, not the facade passed in.
VexaInAppPurchase::VexaInAppPurchase(IVexaServiceManager& manager) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorInAppPurchase>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneInAppPurchase>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidInAppPurchase>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaInAppPurchase.");
    }
}

}  // namespace Zintar::Plugins::Vexa
