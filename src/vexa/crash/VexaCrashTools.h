#pragma once
// The game's crash tools over the SDK's crash-monitoring service. On a
// desktop player breadcrumbs are dropped at once; elsewhere they go to the
// service when the SDK manager has one (none before the SDK's set-up).
#include "contracts/vexa/ICrashTools.h"

namespace Zintar {

class VexaCrashTools final : public ICrashTools {
public:
    VexaCrashTools();
    void AddBreadCrumb(const std::string& crumb) override;
    void ClearAllBreadCrumbs() override;
    bool IsStandAlone() const { return isStandAlone_; }

private:
    bool isStandAlone_;
};

}  // namespace Zintar
