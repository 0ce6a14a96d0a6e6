#pragma once
// The SDK's attribution service (AppsFlyer, carried by the native SDK):
// purchase revenue and named events. The facade picks its platform variant
// at construction (editor, iPhone, Android; any other platform throws
// "Platform not supported for AppsFlyer.").
//
// Variants: the editor only logs the purchase and accepts no event; the
// iPhone library is absent (nothing sent, events false); Android calls the
// Java attribution object (the service manager object's getAppsFlyer(),
// fetched at the native start and kept) and warns without it.
#include <memory>

#include "vexa/core/AndroidServiceObject.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class EditorVexaAppsFlyer final : public IVexaAppsFlyer {
public:
    void ReportPurchase(const std::string& price, const std::string& currency) override;
    IVexaAppsFlyer* GetImplementation() override { return this; }
    bool LogEvent(const std::string&, const nlohmann::json&) override { return false; }
    void vexaStartedEvent() override {}
};

class IphoneVexaAppsFlyer final : public IVexaAppsFlyer {
public:
    void ReportPurchase(const std::string& price, const std::string& currency) override;
    IVexaAppsFlyer* GetImplementation() override { return this; }
    bool LogEvent(const std::string& eventName, const nlohmann::json& eventParams) override;
    void vexaStartedEvent() override {}
};

class AndroidVexaAppsFlyer final : public IVexaAppsFlyer {
public:
    explicit AndroidVexaAppsFlyer(IVexaServiceManager* platform);
    void ReportPurchase(const std::string& price, const std::string& currency) override;
    IVexaAppsFlyer* GetImplementation() override { return this; }
    bool LogEvent(const std::string& eventName, const nlohmann::json& eventParams) override;
    void vexaStartedEvent() override { object_.Get(); }

private:
    AndroidServiceObject object_;
};

// Does nothing; nothing creates it.
class AppsFlyerStub final : public IVexaAppsFlyer {
public:
    void ReportPurchase(const std::string&, const std::string&) override {}
    IVexaAppsFlyer* GetImplementation() override { return this; }
    bool LogEvent(const std::string&, const nlohmann::json&) override { return false; }
    void vexaStartedEvent() override {}
};

class VexaAppsFlyerService final : public IVexaAppsFlyer {
public:
    explicit VexaAppsFlyerService(IVexaServiceManager& manager);
    void ReportPurchase(const std::string& price, const std::string& currency) override {
        impl_->ReportPurchase(price, currency);
    }
    IVexaAppsFlyer* GetImplementation() override { return impl_.get(); }
    bool LogEvent(const std::string& eventName, const nlohmann::json& eventParams) override {
        return impl_->LogEvent(eventName, eventParams);
    }
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }

private:
    std::unique_ptr<IVexaAppsFlyer> impl_;
};

}  // namespace Zintar::Plugins::Vexa
