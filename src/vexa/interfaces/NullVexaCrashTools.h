#pragma once
// Crash tools without a crash reporter: each call is only written to the engine log.
#include "vexa/interfaces/ICrashTools.h"

namespace Zintar {

class NullVexaCrashTools final : public ICrashTools {
public:
    void AddBreadCrumb(const std::string& crumb) override;
    void ClearAllBreadCrumbs() override;
};

}  // namespace Zintar
