/*
 * Asks the rate-us service whether the prompt is due and opens the popup only on a yes; without a
 * service nothing opens, though the call is still logged.
 */
#include "popups/rateus/ShowRateUsCommand.h"

#include "popups/frame/PopupFrame.h"

namespace Zintar {

void ShowRateUsCommand::Inject(ioc::Injector& in) {
    in.Into(rateUsService);
    in.Into(modalityManager);
    in.Into(logger);
}

void ShowRateUsCommand::Execute() {
    if (logger) logger->Log(Tag, "Execute");
    if (rateUsService && rateUsService->ShouldShowRateUs())
        PopupFrame::Open(modalityManager.get(), PopupPaths::FrameworkRateUs, IModalMaskType::Masked, true, false);
}

}  // namespace Zintar
