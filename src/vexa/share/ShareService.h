#pragma once
// The game's share service over the SDK's: ShareWithImage shares the app's
// store link (ShareAppLink); its four texts are not used. The SDK service is
// taken once, at Init (after injection), so the service must be made after
// the SDK set-up; without one at that moment nothing is ever shared.
#include <memory>

#include "contracts/vexa/IShareService.h"
#include "vexa/core/IVexaService.h"

namespace Zintar {

class ShareService final : public IShareService {
public:
    void PostConstruct() { Init(); }
    // Logs "ShareService : Init" and takes the SDK's share service.
    void Init() override;
    void ShareWithImage(const std::string& shareSubject, const std::string& shareBodyText,
                        const std::string& appStoreUrl, const std::string& shareHeadLine) override;

private:
    std::shared_ptr<Plugins::Vexa::IVexaShare> vexaShare_;
};

}  // namespace Zintar
