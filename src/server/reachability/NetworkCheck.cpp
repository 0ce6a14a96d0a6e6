#include "server/reachability/NetworkCheck.h"

#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void NetworkCheck::Inject(ioc::Injector& in) {
    in.IntoOptional(genericDialog);
    in.IntoOptional(networkConnectionChangedSignal);
}

bool NetworkCheck::HasInternetConnection() const {
    if (fakeNoNetworkConnection_ && engine::BuildInfo::isDebugBuild()) return false;
    return isConnected_;
}

void NetworkCheck::OnProbeResult(bool reachable) {
    const bool changed = reachable != isConnected_;
    isConnected_ = reachable;
    if (changed && networkConnectionChangedSignal) networkConnectionChangedSignal->Dispatch(reachable);
}

void NetworkCheck::ShowNoConnectionPopup() { ShowNoConnectionPopup("", "No internet Connection"); }

void NetworkCheck::ShowNoConnectionPopup(const std::string& title, const std::string& message) {
    if (!genericDialog) {
        engine::Debug::LogWarning(std::string(Tag) + ": no dialog service to show \"" + message + "\"");
        return;
    }
    GeneralDialogData data;
    data.title = title;
    data.message = message;
    data.hasCloseButton = false;
    data.buttons.push_back(std::make_shared<BasicDialogButtonData>("OK"));
    genericDialog->Show(data, true, false, false);
}

void NetworkCheck::SetFakeNoConnection(bool fakeNoConnection) {
    engine::Debug::Log([&] {
        return std::string(Tag) + ": SetFakeNoConnection : " + (fakeNoConnection ? "True" : "False");
    });
    if (!engine::BuildInfo::isDebugBuild()) {
        engine::Debug::LogError(std::string(Tag) + ": Faking no connection is only allowed in development builds");
        return;
    }
    fakeNoNetworkConnection_ = fakeNoConnection;
}

}  // namespace Zintar
