/*
 * Turns a press of the share button into one ShareWithImage call on the bound IShareService.
 * Inject fills the pointers that OnClick relies on, and Messages makes OnClick reachable by its
 * name. OnClick checks its services first, then the connection, and reads the texts only after
 * both checks pass.
 */
#include "vexa/share/ShareButtonView.h"

#include "data/models/GeneralParameterConfigModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

void ShareButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(shareService);
    in.Into(generalParameterConfigModel);
    in.Into(networkCheck);
    in.IntoOptional(soundManager);
}

void ShareButtonView::OnClick() {
    engine::Debug::Log("OnClick");
    // Both pointers are null on a copied button until it is injected. The parameter model isn't
    // required here, because the lambda below gives empty texts without it.
    if (!shareService || !networkCheck) {
        engine::Debug::LogError("ShareButtonView: the share service and the network check are required");
        return;
    }
    if (!networkCheck->HasInternetConnection()) {
        networkCheck->ShowNoConnectionPopup();
        return;
    }
    auto parameter = [this](const char* id) {
        return generalParameterConfigModel ? generalParameterConfigModel->GetString(id, "") : std::string();
    };
    const bool iPhone = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    shareService->ShareWithImage(parameter("ShareSubject"), parameter("ShareBodyText"),
                                 parameter(iPhone ? "iOSAppStoreUrl" : "GooglePlayAppStoreUrl"),
                                 parameter("ShareHeadLine"));
}

const engine::MessageTable* ShareButtonView::Messages() const {
    // Built once, on the first call, on top of MainView's table, so the inherited messages stay
    // beside OnClick.
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &ShareButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
