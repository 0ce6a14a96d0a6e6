#include "kernel/modules/GameConnector.h"

#include "kernel/app/IServiceResolver.h"
#include "platform/engine/Debug.h"
#include "server/interfaces/ConnectionHandler.h"
#include "server/interfaces/ServerErrorData.h"

namespace Zintar {

namespace {
constexpr int ClientUpdateCode = 17;
constexpr const char* MaintenanceTitle = "Server under maintenance";
constexpr const char* MaintenanceMessage = "Server is under maintenance. Please try again in 1 hour.";
}  // namespace

const char* ToString(GameConnector::HandshakeLoopState state) {
    switch (state) {
        case GameConnector::HandshakeLoopState::TryHandshake: return "TryHandshake";
        case GameConnector::HandshakeLoopState::DisconnectedOnHold: return "DisconnectedOnHold";
        case GameConnector::HandshakeLoopState::CanContinue: return "CanContinue";
    }
    return "Unknown";
}

GameConnector::GameConnector(const GameConnector& other)
    : engine::CopyableComponent<GameConnector, Module>(other),
      keyError(other.keyError),
      connectionHandlerFactory(other.connectionHandlerFactory) {
    _dialogService.reset();
    _connectionHandler.reset();
    _state = HandshakeLoopState::TryHandshake;
}

engine::Routine GameConnector::ModuleInitializer() { return HandshakeLoop(engine::Ref<GameConnector>(this)); }

engine::Routine GameConnector::HandshakeLoop(engine::Ref<GameConnector> self) {
    engine::Debug::Log("Handshake Start ------------");
    self->_dialogService = self->_serviceResolver ? self->_serviceResolver->Get<IGeneralDialogService>() : nullptr;
    self->_state = HandshakeLoopState::TryHandshake;
    self->_connectionHandler =
        self->connectionHandlerFactory ? self->connectionHandlerFactory() : std::make_shared<ConnectionHandler>();
    self->_connectionHandler->Init(nullptr, *self);
    for (;;) {
        switch (self->_state) {
            case HandshakeLoopState::CanContinue:
                engine::Debug::Log("Handshake end ------------");
                co_return;
            case HandshakeLoopState::TryHandshake: {
                engine::Ref<GameConnector> callbackTarget = self;
                engine::RoutineHandle request = self->StartCoroutine(self->_connectionHandler->SendRequest(
                    RequestType::GetVersion,
                    [callbackTarget](RequestResult result, const std::string& response) {
                        if (callbackTarget) callbackTarget->HandleHandshakeResponse(result, response);
                    },
                    "", nullptr, ""));
                if (request.isRunning())
                    co_yield request;
                else
                    co_yield nullptr;
                break;
            }
            case HandshakeLoopState::DisconnectedOnHold:
                co_yield engine::WaitForSeconds{1};
                break;
        }
    }
}

void GameConnector::HandleHandshakeResponse(RequestResult result, const std::string& response) {
    engine::Debug::Log("HandleHandshakeResponse (result=" + ToString(result) + ")\nresponse=" + response);
    if (result == RequestResult::Ok) {
        _state = HandshakeLoopState::CanContinue;
        engine::Debug::Log("HandleGetVersionResponse - no update required");
        return;
    }
    HandleErrorResponse(result, response);
}

void GameConnector::HandleErrorResponse(RequestResult result, const std::string& response) {
    engine::Debug::Log("GameConnector.HandleErrorResponse (result=" + ToString(result) + ")\nresponse: " + response);
    std::string title;
    std::string message;
    switch (result) {
        case RequestResult::NoInternet:
            title = "Connection Error";
            message = "Unable to connect with server. Check you internet connection and try again";
            break;
        case RequestResult::OkWithErrorInside: {
            // A reply that is not JSON or holds no error object is a server fault like any other.
            auto error = ServerErrorData::FromReply(response, keyError);
            if (error) engine::Debug::Log("Handling server error message: " + error->ToString());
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
        default:
            break;
    }
    ShowDialog(title, message);
}

void GameConnector::ShowDialog(const std::string& title, const std::string& message) {
    _state = HandshakeLoopState::DisconnectedOnHold;
    GeneralDialogData data;
    data.title = title;
    data.message = message;
    data.hasCloseButton = false;
    engine::Ref<GameConnector> self(this);
    data.buttons.push_back(std::make_shared<DialogButtonData>("Retry", [self] {
        if (self) self->_state = HandshakeLoopState::TryHandshake;
    }));
    data.buttons.push_back(std::make_shared<DialogButtonData>("Continue without handshake", [self] {
        if (self) self->_state = HandshakeLoopState::CanContinue;
    }));
    auto shown = _dialogService ? _dialogService->Show(data, true, false, false) : nullptr;
    if (!shown) {
        // No dialog could be shown, so no one could ever answer it: waiting would hold the start-up for good.
        engine::Debug::LogWarning("GameConnector: the handshake dialog '" + title +
                                  "' could not be shown; continuing without handshake");
        _state = HandshakeLoopState::CanContinue;
    }
}

}  // namespace Zintar
