#pragma once
// Bound when the configured service bindings name no provider: shares nothing, only logs.
#include "contracts/vexa/IShareService.h"

namespace Zintar {

class NullShareServiceProvider final : public IShareService {
public:
    void PostConstruct() { Init(); }
    // Logs "NullShareServiceProvider - Initialisaion complete".
    void Init() override;
    // Logs "NullShareServiceProvider - Sharing an image".
    void ShareWithImage(const std::string& shareSubject, const std::string& shareBodyText,
                        const std::string& appStoreUrl, const std::string& shareHeadLine) override;
};

}  // namespace Zintar
