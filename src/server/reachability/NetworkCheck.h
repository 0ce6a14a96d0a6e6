#pragma once
// Whether the internet can be reached, as the last probe found it, and the
// dialog that tells the player there is no connection. The connection state
// starts as not connected; each probe result is applied with OnProbeResult,
// which raises NetworkConnectionChangedSignal when the state changes.
#include <memory>
#include <string>

#include "contracts/presentation/IGeneralDialogService.h"
#include "contracts/server/NetworkSignals.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class NetworkCheck {
public:
    static constexpr const char* Tag = "NetworkCheck";

    // Optional: without a dialog service the no-connection notice is only logged.
    std::shared_ptr<IGeneralDialogService> genericDialog;
    std::shared_ptr<NetworkConnectionChangedSignal> networkConnectionChangedSignal;

    void Inject(ioc::Injector& in);

    // The last probe result; false while a development build fakes no connection.
    bool HasInternetConnection() const;
    // Applies one probe's answer: the signal is raised (true or false) only when the state changes.
    void OnProbeResult(bool reachable);

    // The dialog with an empty title and the message "No internet Connection".
    void ShowNoConnectionPopup();
    // The generic dialog with the title and message, no close button and one "OK"
    // button that only closes it.
    void ShowNoConnectionPopup(const std::string& title, const std::string& message);

    // Development builds only; elsewhere refused with an error line.
    void SetFakeNoConnection(bool fakeNoConnection);
    bool IsFakingNoConnection() const { return fakeNoNetworkConnection_; }

private:
    bool isConnected_ = false;
    bool fakeNoNetworkConnection_ = false;
};

}  // namespace Zintar
