/*
 * Keeps a last known answer to whether the network is reachable, refreshed by a probe that repeats
 * in the background. The loop and the NetworkCheck object share a Probe, which carries the result,
 * the signal to raise on a change and the flags that start and stop the loop.
 * HasInternetConnection only reads that result, whereas CheckInternetConnectionAsync sends a
 * request of its own and leaves the shared state alone. The probe address is common to the whole
 * process.
 */
#include "server/reachability/NetworkCheck.h"

#include "data/models/GeneralParameterConfigModel.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/net/HttpRequest.h"

namespace Zintar {

// Held through shared pointers by both the owner and the running loop, so the loop can still read
// alive after the owner is destroyed.
struct NetworkCheck::Probe {
    bool isConnected = false;
    bool running = false;
    // Cleared when the owner goes: the loop then ends at its next step.
    bool alive = true;
    std::shared_ptr<NetworkConnectionChangedSignal> signal;
};

namespace {

// The static inside the function is set up on first use, so it is ready even for code that runs
// during static initialisation.
std::string& ProbeUrl() {
    static std::string url = NetworkCheck::DefaultNetworkCheckUrl;
    return url;
}

// Gives a request already under way, or nullptr when it could not be started; both routines treat
// nullptr as unreachable.
std::shared_ptr<net::HttpRequest> StartGet(const std::string& url) {
    try {
        auto request = net::HttpRequest::Get(url);
        request->SetTimeout(NetworkCheck::ProbeTimeoutSeconds);
        request->Send();
        return request;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(NetworkCheck::Tag) + ": the probe of " + url + " cannot start: " + e.what());
        return nullptr;
    }
}

// Raises the signal only when the state flips. The state starts as false, so a first failed probe
// is silent and a first successful one dispatches true. The new state is stored before the
// dispatch, so a listener that asks HasInternetConnection sees it.
void Apply(NetworkCheck::Probe& probe, bool reachable) {
    const bool changed = reachable != probe.isConnected;
    probe.isConnected = reachable;
    if (changed && probe.signal) probe.signal->Dispatch(reachable);
}

engine::Routine ProbeLoop(std::shared_ptr<NetworkCheck::Probe> probe) {
    while (probe->alive) {
        // Its own generator: a probe ends when the network answers, so a draw from the game's seeded
        // one would shift the level's random sequence by the wall clock.
        static engine::SystemRandom cacheBuster;
        // The address is read anew in each round, so SetNetworkCheckUrl takes effect with the next
        // probe. The random number varies the address so that a cache on the way is unlikely to
        // answer in the network's place.
        const std::string url = NetworkCheck::NetworkCheckUrl() + "?p=" + std::to_string(cacheBuster.Next(1, 100000000));
        auto request = StartGet(url);
        if (request) co_yield request;
        // The owner may have gone while the request was pending; leaving here keeps a late result
        // from raising the signal.
        if (!probe->alive) break;
        // Any received byte counts as reachable, whatever the status code, since even an error
        // page proves that something answered.
        Apply(*probe, request && request->isDone() && request->bytesReceived() > 0);
        // The wait begins after the probe has ended, so the time between two probes is this delay
        // plus the duration of the request.
        co_yield engine::WaitForSeconds{NetworkCheck::CheckDelayTime};
    }
}

engine::Routine OneShot(std::function<void(bool)> callback) {
    auto request = StartGet(NetworkCheck::NetworkCheckUrl());
    if (request) co_yield request;
    // Judged by the transfer error alone, so an empty reply without an error counts as reachable
    // here, unlike in the loop.
    const bool reachable = request && request->error() == net::HttpError::None;
    if (callback) callback(reachable);
}

}  // namespace

NetworkCheck::NetworkCheck() : probe_(std::make_shared<Probe>()) {}

NetworkCheck::~NetworkCheck() { probe_->alive = false; }

void NetworkCheck::Inject(ioc::Injector& in) {
    in.IntoOptional(genericDialog);
    in.IntoOptional(generalParameterConfigModel);
    in.IntoOptional(routineRunner);
    in.IntoOptional(routineFactory);
    in.IntoOptional(networkConnectionChangedSignal);
}

void NetworkCheck::Init() {
    if (generalParameterConfigModel) {
        // The address is replaced before the loop starts, so the first probe already uses it. An
        // empty setting leaves the current address in place.
        const std::string url = generalParameterConfigModel->GetString("NetworkCheckUrl", "");
        if (!url.empty()) {
            SetNetworkCheckUrl(url);
            if (engine::BuildInfo::isDebugBuild())
                engine::Debug::Log(std::string(Tag) + ": Overriding default network check url with url: " + url);
        }
    }
    if (routineFactory)
        Init(*routineFactory);
    else
        engine::Debug::LogWarning(std::string(Tag) + ": no routine factory; the probe loop starts with Init(factory)");
}

void NetworkCheck::Init(IRoutineFactory& factory) {
    routineFactoryRaw_ = &factory;
    StartLoop(factory);
}

void NetworkCheck::StartLoop(IRoutineFactory& factory) {
    // Nothing sets running back to false, so one NetworkCheck starts at most one loop, however
    // often Init and HasInternetConnection get here.
    if (probe_->running) return;
    probe_->running = true;
    probe_->signal = networkConnectionChangedSignal;
    // The lambda captures this local copy rather than the object, so a factory that runs it late
    // does not touch a destroyed NetworkCheck.
    auto probe = probe_;
    factory.StartRoutine([probe] { return ProbeLoop(probe); });
}

// Answers at once from the last result and never waits for a probe. If no loop runs yet, it starts
// one when a factory is known, so an early call can give false before the first reply is in.
bool NetworkCheck::HasInternetConnection() {
    if (!probe_->running) {
        IRoutineFactory* factory = routineFactoryRaw_ != nullptr ? routineFactoryRaw_ : routineFactory.get();
        if (factory != nullptr) StartLoop(*factory);
    }
    // The fake changes only this answer: the loop goes on probing and raising the signal with real
    // results.
    if (fakeNoNetworkConnection_ && engine::BuildInfo::isDebugBuild()) return false;
    return probe_->isConnected;
}

bool NetworkCheck::IsRunningNetworkCheck() const { return probe_->running; }

void NetworkCheck::OnProbeResult(bool reachable) {
    // The signal is taken again here because this method can be called before StartLoop has copied
    // it.
    probe_->signal = networkConnectionChangedSignal;
    Apply(*probe_, reachable);
}

void NetworkCheck::CheckInternetConnectionAsync(std::function<void(bool)> callback) {
    if (!routineRunner) {
        engine::Debug::LogWarning(std::string(Tag) + ": no routine runner for the one-shot check");
        // Without a runner the callback is called with false before this method returns; otherwise
        // it is called from the routine.
        if (callback) callback(false);
        return;
    }
    routineRunner->StartRoutine(OneShot(std::move(callback)));
}

const std::string& NetworkCheck::NetworkCheckUrl() { return ProbeUrl(); }

void NetworkCheck::SetNetworkCheckUrl(std::string url) { ProbeUrl() = std::move(url); }

void NetworkCheck::ResetForTests() { ProbeUrl() = DefaultNetworkCheckUrl; }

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

void NetworkCheck::ShowNoSocialServicePopup() {
#if defined(__ANDROID__)
    ShowNoConnectionPopup("Not Connected to Google Play", "Login to Google Play through device settings");
#else
    ShowNoConnectionPopup("Not connected to Game Center", "Login to Game Center through device settings");
#endif
}

void NetworkCheck::SetFakeNoConnection(bool fakeNoConnection) {
    engine::Debug::Log([&] {
        return std::string(Tag) + ": SetFakeNoConnection : " + (fakeNoConnection ? "True" : "False");
    });
    // Outside debug builds the flag keeps its value, and a request to switch the fake off is
    // turned away just like one to switch it on.
    if (!engine::BuildInfo::isDebugBuild()) {
        engine::Debug::LogError(std::string(Tag) + ": Faking no connection is only allowed in development builds");
        return;
    }
    fakeNoNetworkConnection_ = fakeNoConnection;
}

}  // namespace Zintar
