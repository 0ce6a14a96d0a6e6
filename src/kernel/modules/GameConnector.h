#pragma once
// The kernel module that asks the game server for its version before the
// game starts. Anything but a plain success shows a blocking dialog with
// "Retry" (a new request at the next step) and "Continue without handshake"
// (the module's initialisation ends as a success); the kernel's start-up
// waits meanwhile, looking at the state once a second, with no limit on retries.
#include <functional>
#include <memory>
#include <string>

#include "kernel/app/Module.h"
#include "presentation/interfaces/IGeneralDialogService.h"
#include "server/interfaces/IConnectionHandler.h"

namespace Zintar {

class GameConnector final : public engine::CopyableComponent<GameConnector, Module> {
public:
    enum class HandshakeLoopState : int { TryHandshake = 0, DisconnectedOnHold = 1, CanContinue = 2 };
    using ConnectionHandlerFactory = std::function<std::shared_ptr<IConnectionHandler>()>;

    // The member of a server reply that holds the error object.
    std::string keyError = "error";
    // Makes the request layer at the first step (a ConnectionHandler unless set).
    ConnectionHandlerFactory connectionHandlerFactory;

    GameConnector() = default;
    // A copy of the kernel's template: its settings, a fresh handshake.
    GameConnector(const GameConnector& other);
    ~GameConnector() override = default;

    // The request layer's callback.
    void HandleHandshakeResponse(RequestResult result, const std::string& response);
    HandshakeLoopState State() const { return _state; }

protected:
    engine::Routine ModuleInitializer() override;

private:
    static engine::Routine HandshakeLoop(engine::Ref<GameConnector> self);
    void HandleErrorResponse(RequestResult result, const std::string& response);
    void ShowDialog(const std::string& title, const std::string& message);

    std::shared_ptr<IGeneralDialogService> _dialogService;
    HandshakeLoopState _state = HandshakeLoopState::TryHandshake;
    std::shared_ptr<IConnectionHandler> _connectionHandler;
};

const char* ToString(GameConnector::HandshakeLoopState state);

}  // namespace Zintar
