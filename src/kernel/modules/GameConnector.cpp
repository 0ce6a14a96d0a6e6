/*
 * Holds up the module start until the version request succeeds or the player chooses to go on
 * without it. HandshakeLoop is a coroutine driven by state_: it sends a request, waits while a
 * dialog is open, or ends. The response handler and the dialog's buttons never call the loop; they
 * only write state_, which the loop reads again after each wait. Every failed answer leads through
 * HandleErrorResponse to ShowDialog, which puts the loop on hold or, when no dialog can be shown,
 * lets it finish.
 */
#include "kernel/modules/GameConnector.h"

#include <stdexcept>

#include "core/services/IServiceResolver.h"
#include "foundation/logging/SecretScrubber.h"
#include "platform/engine/Debug.h"
#include "contracts/server/ServerErrorData.h"

namespace Zintar {

namespace {
// Compared with the code inside a parsed server error; a match replaces the maintenance text with
// the update text.
constexpr int ClientUpdateCode = 17;
constexpr const char* MaintenanceTitle = "Server under maintenance";
constexpr const char* MaintenanceMessage = "Server is under maintenance. Please try again in 1 hour.";
// Any other answer (a server error, a redirect, a reply too large): a dialog the player can read.
constexpr const char* ServerErrorTitle = "Server Error";
constexpr const char* ServerErrorMessage = "The game server gave an answer the game cannot use. Please try again later.";

GameConnector::ConnectionHandlerFactory& DefaultFactory() {
    // A static inside the function is built on first use, so the factory can be set even while
    // other files' globals are being initialised. It starts empty.
    static GameConnector::ConnectionHandlerFactory factory;
    return factory;
}
}  // namespace

void GameConnector::SetDefaultConnectionHandlerFactory(ConnectionHandlerFactory factory) {
    // The loop reads the factory once, when it starts, so a change made later affects only
    // handshakes started after it.
    DefaultFactory() = std::move(factory);
}

const char* ToString(GameConnector::HandshakeLoopState state) {
    switch (state) {
        case GameConnector::HandshakeLoopState::TryHandshake: return "TryHandshake";
        case GameConnector::HandshakeLoopState::DisconnectedOnHold: return "DisconnectedOnHold";
        case GameConnector::HandshakeLoopState::CanContinue: return "CanContinue";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Unknown";
}

GameConnector::GameConnector(const GameConnector& other)
    : engine::CopyableComponent<GameConnector, Module>(other),
      keyError(other.keyError),
      connectionHandlerFactory(other.connectionHandlerFactory) {
    // Configuration is copied but a running handshake is not: the copy shares no dialog service or
    // request handler with the source and begins with its own first request.
    dialogService_.reset();
    connectionHandler_.reset();
    state_ = HandshakeLoopState::TryHandshake;
}

engine::Routine GameConnector::ModuleInitializer() { return HandshakeLoop(engine::Ref<GameConnector>(this)); }

engine::Routine GameConnector::HandshakeLoop(engine::Ref<GameConnector> self) {
    engine::Debug::Log("Handshake Start ------------");
    // Without a resolver or a dialog service the loop still runs; a failed request then ends in
    // ShowDialog's way out without a dialog.
    self->dialogService_ = self->serviceResolver_ ? self->serviceResolver_->Get<IGeneralDialogService>() : nullptr;
    self->state_ = HandshakeLoopState::TryHandshake;
    // A factory set on this instance takes precedence over the shared default.
    const ConnectionHandlerFactory& factory =
        self->connectionHandlerFactory ? self->connectionHandlerFactory : DefaultFactory();
    if (factory) self->connectionHandler_ = factory();
    // Covers both a missing factory and a factory that returned null.
    if (!self->connectionHandler_) {
        throw std::runtime_error("GameConnector: no request layer is installed, so the handshake cannot start");
    }
    self->connectionHandler_->Init(nullptr, *self);
    for (;;) {
        switch (self->state_) {
            case HandshakeLoopState::CanContinue:
                engine::Debug::Log("Handshake end ------------");
                co_return;
            case HandshakeLoopState::TryHandshake: {
                // The answer may come after the connector is gone. The engine reference is then
                // empty and the callback does nothing, where a plain this would dangle.
                engine::Ref<GameConnector> callbackTarget = self;
                engine::RoutineHandle request = self->StartCoroutine(self->connectionHandler_->SendRequest(
                    RequestType::GetVersion,
                    [callbackTarget](RequestResult result, const std::string& response) {
                        if (callbackTarget) callbackTarget->HandleHandshakeResponse(result, response);
                    },
                    "", nullptr, ""));
                // A request can finish inside StartCoroutine, with the callback already run. The
                // loop still yields once, so a run of instant failures and retries cannot spin
                // without giving up control.
                if (request.isRunning())
                    co_yield request;
                else
                    co_yield nullptr;
                // Leaves the switch, not the loop; the next turn acts on the state the callback
                // has set.
                break;
            }
            case HandshakeLoopState::DisconnectedOnHold:
                // The state is polled once a second, so a button takes effect with a delay:
                // pressed 0.3 seconds after a check, it is noticed about 0.7 seconds later.
                co_yield engine::WaitForSeconds{1};
                break;
        }
    }
}

void GameConnector::HandleHandshakeResponse(RequestResult result, const std::string& response) {
    engine::Debug::Log(
        [&] { return "HandleHandshakeResponse (result=" + ToString(result) + ")\nresponse=" + SecretScrubber::Scrub(response); });
    if (result == RequestResult::Ok) {
        // The result alone decides; the text of a successful reply is logged but not examined.
        state_ = HandshakeLoopState::CanContinue;
        engine::Debug::Log("HandleGetVersionResponse - no update required");
        return;
    }
    HandleErrorResponse(result, response);
}

void GameConnector::HandleErrorResponse(RequestResult result, const std::string& response) {
    engine::Debug::Log([&] {
        return "GameConnector.HandleErrorResponse (result=" + ToString(result) + ")\nresponse: " +
               SecretScrubber::Scrub(response);
    });
    std::string title;
    std::string message;
    // Chooses only the dialog's text. Whatever the case, the same two buttons follow, so no
    // failure ends the handshake by itself while a dialog can be shown.
    switch (result) {
        case RequestResult::NoInternet:
            title = "Connection Error";
            message = "Unable to connect with server. Check you internet connection and try again";
            break;
        case RequestResult::OkWithErrorInside: {
            // A reply that is not JSON or holds no error object is a server fault like any other.
            auto error = ServerErrorData::FromReply(response, keyError);
            if (error)
                engine::Debug::Log([&] { return "Handling server error message: " + error->ToString(); });
            // With code 17 the title comes from the server and its message is placed in the text
            // as the url. With code 5, or with no readable error, the maintenance text is used.
            if (error && error->code == ClientUpdateCode) {
                title = error->title;
                message = "You must update your game - update initiated (url=" + error->message + ").";
            } else {
                if (!error)
                    engine::Debug::LogWarning("GameConnector: the reply holds no readable error object under \"" +
                                              keyError + "\"");
                title = MaintenanceTitle;
                message = MaintenanceMessage;
            }
            break;
        }
        case RequestResult::CantReachServer:
            title = MaintenanceTitle;
            message = MaintenanceMessage;
            break;
        // Takes every result not named above, so a result added later gets a readable dialog and
        // not an empty one.
        default:
            title = ServerErrorTitle;
            message = ServerErrorMessage;
            break;
    }
    engine::Debug::LogWarning("GameConnector: the version handshake failed (" + ToString(result) +
                              "); the start-up waits for the player to retry or continue");
    ShowDialog(title, message);
}

void GameConnector::ShowDialog(const std::string& title, const std::string& message) {
    // Set before Show, so that a button action that runs during the call is not overwritten by the
    // hold.
    state_ = HandshakeLoopState::DisconnectedOnHold;
    GeneralDialogData data;
    data.title = title;
    data.message = message;
    // The buttons are the only things that end the hold; a dialog closed without pressing one
    // would leave the loop polling forever.
    data.hasCloseButton = false;
    engine::Ref<GameConnector> self(this);
    // The dialog can outlive the connector, so both button actions check the engine reference
    // before they touch the state.
    data.buttons.push_back(std::make_shared<DialogButtonData>("Retry", [self] {
        if (self) self->state_ = HandshakeLoopState::TryHandshake;
    }));
    data.buttons.push_back(std::make_shared<DialogButtonData>("Continue without handshake", [self] {
        if (self) self->state_ = HandshakeLoopState::CanContinue;
    }));
    // A missing dialog service and a Show that returns null are treated alike.
    auto shown = dialogService_ ? dialogService_->Show(data, true, false, false) : nullptr;
    if (!shown) {
        // No dialog could be shown, so no one could ever answer it: waiting would hold the start-up for good.
        engine::Debug::LogWarning("GameConnector: the handshake dialog '" + title +
                                  "' could not be shown; continuing without handshake");
        state_ = HandshakeLoopState::CanContinue;
    }
}

}  // namespace Zintar
