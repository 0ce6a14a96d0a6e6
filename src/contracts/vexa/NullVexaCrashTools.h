#pragma once
// Crash tools without a crash reporter: each call is only written to the engine log.
#include "contracts/vexa/ICrashTools.h"

namespace Zintar {

class NullVexaCrashTools final : public ICrashTools {
public:
    void AddBreadCrumb(const std::string& crumb) override;
    void ClearAllBreadCrumbs() override;
};

}  // namespace Zintar
