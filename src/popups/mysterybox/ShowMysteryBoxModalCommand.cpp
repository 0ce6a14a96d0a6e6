/*
 * Wraps the injected box data in a modal handle for the reward popup's path and queues it with the
 * modality manager; Inject must run before Execute, which uses the injected logger and manager.
 */
#include "popups/mysterybox/ShowMysteryBoxModalCommand.h"

#include "presentation/modality/AppModalHandle.h"

namespace Zintar {

void ShowMysteryBoxModalCommand::Inject(ioc::Injector& in) {
    in.Into(mysteryBoxData);
    in.Into(modalityManager);
    in.Into(logger);
}

void ShowMysteryBoxModalCommand::Execute() {
    logger->Log(Tag, "Attempting to display mystery box modal");
    // The view receives the box through IModalDataReceiver<std::shared_ptr<MysteryBoxData>>.
    auto handle = std::make_shared<AppModalHandle<std::shared_ptr<MysteryBoxData>>>(PopupPath, mysteryBoxData);
    modalityManager->Add(handle, true, true);
}

}  // namespace Zintar
