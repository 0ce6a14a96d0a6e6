#pragma once
// The SDK's crash-monitoring service: breadcrumbs that travel with the
// native side's crash reports. The facade picks its platform variant at
// construction (editor, iPhone, Android; any other platform throws
// "Platform not supported for CrashTool."). When the native SDK has started
// it clears the old breadcrumbs and adds the build summary as the first one.
//
// Variants: the editor logs each call; the iPhone library is absent
// (nothing); Android calls the Java crash-monitoring object (the service
// manager object's getCrashMonitoringToolService()) and warns without it.
#include <memory>

#include "vexa/core/AndroidServiceObject.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class EditorVexaCrashTool final : public IVexaCrashTool {
public:
    void AddBreadCrumb(const std::string& crumb) override;
    void ClearAllBreradCrumbs() override;
    IVexaCrashTool* GetImplementation() override { return this; }
    void vexaStartedEvent() override {}
};

class IphoneVexaCrashTool final : public IVexaCrashTool {
public:
    void AddBreadCrumb(const std::string&) override {}
    void ClearAllBreradCrumbs() override {}
    IVexaCrashTool* GetImplementation() override { return this; }
    void vexaStartedEvent() override {}
};

class AndroidVexaCrashTool final : public IVexaCrashTool {
public:
    explicit AndroidVexaCrashTool(IVexaServiceManager* platform);
    void AddBreadCrumb(const std::string& crumb) override;
    void ClearAllBreradCrumbs() override;
    IVexaCrashTool* GetImplementation() override { return this; }
    void vexaStartedEvent() override { object_.Get(); }

private:
    AndroidServiceObject object_;
};

class VexaCrashToolService final : public IVexaCrashTool {
public:
    explicit VexaCrashToolService(IVexaServiceManager& manager);
    void AddBreadCrumb(const std::string& crumb) override { impl_->AddBreadCrumb(crumb); }
    void ClearAllBreradCrumbs() override { impl_->ClearAllBreradCrumbs(); }
    IVexaCrashTool* GetImplementation() override { return impl_.get(); }
    // Clears, adds the build summary, then lets the variant fetch its Java object.
    void vexaStartedEvent() override;

private:
    std::unique_ptr<IVexaCrashTool> impl_;
};

}  // namespace Zintar::Plugins::Vexa
