#pragma once
// The share button (main context). A press logs "OnClick"; offline it shows
// the no-connection popup and shares nothing; online it hands the general
// parameters "ShareSubject", "ShareBodyText", the store URL
// ("iOSAppStoreUrl" on an iPhone, else "GooglePlayAppStoreUrl") and
// "ShareHeadLine" (each empty when missing) to the bound IShareService.
#include <memory>

#include "contracts/vexa/IShareService.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/Component.h"

namespace Zintar {

class GeneralParameterConfigModel;
class NetworkCheck;
class SoundManager;

class ShareButtonView : public engine::CopyableComponent<ShareButtonView, MainView> {
public:
    std::shared_ptr<IShareService> shareService;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SoundManager> soundManager;  // held, not used

    ShareButtonView() = default;
    // A copy is a new button: nothing injected.
    ShareButtonView(const ShareButtonView& other) : engine::CopyableComponent<ShareButtonView, MainView>(other) {}

    void Inject(ioc::Injector& in) override;
    // The button's click target.
    void OnClick();
    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
