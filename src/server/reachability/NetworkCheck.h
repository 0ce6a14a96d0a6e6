#pragma once
// Whether the internet can be reached, as the last probe found it, and the
// dialog that tells the player there is no connection.
//
// The probe loop fetches the probe URL + "?p=" + a random number from 1 to
// 99999999 (so no cache answers it; drawn from a generator of its own, never
// the game's seeded one) every 5 s of game time; reachable = the
// request finished and at least one byte came back. The state starts as not
// connected; each probe result goes through OnProbeResult, which raises
// NetworkConnectionChangedSignal only when the state changes. One loop runs at
// most: Init and HasInternetConnection start it when none runs. Each probe has
// a finite time-out. The one-shot check (CheckInternetConnectionAsync) asks
// the URL without the query and answers true for any error-free reply, even
// an empty one; it changes neither the state nor the signal.
//
// The probe URL is process-wide: a built-in HTTPS placeholder, replaced by the
// general parameter "NetworkCheckUrl" when that is not empty. The request
// layer's connectivity probe asks the same URL.
#include <functional>
#include <memory>
#include <string>

#include "contracts/presentation/IGeneralDialogService.h"
#include "contracts/server/NetworkSignals.h"
#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/RoutineRunner.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class GeneralParameterConfigModel;

class NetworkCheck {
public:
    static constexpr const char* Tag = "NetworkCheck";
    // The built-in probe address: a deployment setting, a placeholder here.
    static constexpr const char* DefaultNetworkCheckUrl = "https://ping.game-server.invalid/";
    static constexpr float CheckDelayTime = 5;
    static constexpr double ProbeTimeoutSeconds = 10;

    // Optional: without a dialog service the no-connection notice is only logged;
    // without a routine factory no probe loop runs (Init(routineFactory) can still start one).
    std::shared_ptr<IGeneralDialogService> genericDialog;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<IRoutineRunner> routineRunner;
    std::shared_ptr<IRoutineFactory> routineFactory;
    std::shared_ptr<NetworkConnectionChangedSignal> networkConnectionChangedSignal;

    NetworkCheck();
    ~NetworkCheck();

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Applies "NetworkCheckUrl", then Init with the injected routine factory.
    void Init();
    // Starts the probe loop through the factory (which must outlive it), once.
    void Init(IRoutineFactory& factory);

    // The last probe result; false while a development build fakes no connection.
    // Starts the probe loop when none runs and a routine factory is known (given to Init or injected).
    bool HasInternetConnection();
    // Applies one probe's answer: the signal is raised (true or false) only when the state changes.
    void OnProbeResult(bool reachable);
    // One probe now (on the routine runner); its answer goes to the callback.
    void CheckInternetConnectionAsync(std::function<void(bool)> callback);
    bool IsRunningNetworkCheck() const;

    static const std::string& NetworkCheckUrl();
    static void SetNetworkCheckUrl(std::string url);
    static void ResetForTests();

    // The dialog with an empty title and the message "No internet Connection".
    void ShowNoConnectionPopup();
    // The generic dialog with the title and message, no close button and one "OK"
    // button that only closes it.
    void ShowNoConnectionPopup(const std::string& title, const std::string& message);
    // On Android "Not Connected to Google Play" / "Login to Google Play through device settings";
    // elsewhere "Not connected to Game Center" / "Login to Game Center through device settings".
    void ShowNoSocialServicePopup();

    // Development builds only; elsewhere refused with an error line.
    void SetFakeNoConnection(bool fakeNoConnection);
    bool IsFakingNoConnection() const { return fakeNoNetworkConnection_; }

    struct Probe;

private:
    void StartLoop(IRoutineFactory& factory);

    std::shared_ptr<Probe> probe_;
    IRoutineFactory* routineFactoryRaw_ = nullptr;
    bool fakeNoNetworkConnection_ = false;
};

}  // namespace Zintar
