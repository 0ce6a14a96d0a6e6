#pragma once
// The SDK's in-app purchase campaign: tells the native side the store's
// products with their prices and ownership, each finished purchase attempt
// and each product the player comes to own. The facade picks its platform
// variant at construction (editor, iPhone, Android; any other throws); the
// editor and iPhone variants accept every call and do nothing.
//
// Android: Setup installs a new com.zintar.vexakit.engine.EngineInAppDelegate
// with the static ServiceManager.setInAppDelegate; the Java campaign object
// comes from the service manager object's getInAppPurchase() and is kept;
// without it every call does nothing and nothing is queued.
#include <memory>
#include <string>

#include "vexa/core/AndroidServiceObject.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class EditorInAppPurchase final : public IVexaInAppPurchase {
public:
    bool Setup() override { return true; }
    IVexaInAppPurchase* GetImplementation() override { return this; }
    void PurchaseCampaignCompleteTransaction(bool) override {}
    void AddProduct(const std::string&, const std::string&, bool) override {}
    void ItemPurchased(const std::string&) override {}
    void vexaStartedEvent() override {}
};

class IphoneInAppPurchase final : public IVexaInAppPurchase {
public:
    bool Setup() override { return true; }
    IVexaInAppPurchase* GetImplementation() override { return this; }
    void PurchaseCampaignCompleteTransaction(bool) override {}
    void AddProduct(const std::string&, const std::string&, bool) override {}
    void ItemPurchased(const std::string&) override {}
    void vexaStartedEvent() override {}
};

class AndroidInAppPurchase final : public IVexaInAppPurchase {
public:
    static constexpr const char* DelegateClass = "com.zintar.vexakit.engine.EngineInAppDelegate";

    explicit AndroidInAppPurchase(IVexaServiceManager* platform);
    bool Setup() override;
    IVexaInAppPurchase* GetImplementation() override { return this; }
    void PurchaseCampaignCompleteTransaction(bool result) override;
    void AddProduct(const std::string& id, const std::string& price, bool isPurchased) override;
    void ItemPurchased(const std::string& id) override;
    void vexaStartedEvent() override { object_.Get(); }

private:
    void Call(const char* method, native::JavaArgs args);
    AndroidServiceObject object_;
};

class VexaInAppPurchase final : public IVexaInAppPurchase {
public:
    explicit VexaInAppPurchase(IVexaServiceManager& manager);
    bool Setup() override { return impl_->Setup(); }
    IVexaInAppPurchase* GetImplementation() override { return impl_.get(); }
    void PurchaseCampaignCompleteTransaction(bool result) override { impl_->PurchaseCampaignCompleteTransaction(result); }
    void AddProduct(const std::string& id, const std::string& price, bool isPurchased) override {
        impl_->AddProduct(id, price, isPurchased);
    }
    void ItemPurchased(const std::string& id) override { impl_->ItemPurchased(id); }
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }

private:
    std::unique_ptr<IVexaInAppPurchase> impl_;
};

}  // namespace Zintar::Plugins::Vexa
