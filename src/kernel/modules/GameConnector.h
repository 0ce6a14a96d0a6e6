#pragma once
// The kernel module that asks the game server for its version before the
// game starts. Anything but a plain success is warned about once and shows a
// blocking dialog with "Retry" (a new request at the next step) and "Continue
// without handshake" (the module's initialisation ends as a success); the
// kernel's start-up waits meanwhile, looking at the state once a second, with
// no limit on retries. Every dialog has a title and a message: results with
// no text of their own (a server error, a redirect, an unexpected status)
// show "Server Error".
#include <functional>
#include <memory>
#include <string>

#include "core/services/Module.h"
#include "contracts/presentation/IGeneralDialogService.h"
#include "contracts/server/IConnectionHandler.h"

namespace Zintar {

class GameConnector final : public engine::CopyableComponent<GameConnector, Module> {
public:
    enum class HandshakeLoopState : int { TryHandshake = 0, DisconnectedOnHold = 1, CanContinue = 2 };
    using ConnectionHandlerFactory = std::function<std::shared_ptr<IConnectionHandler>()>;

    // The member of a server reply that holds the error object.
    std::string keyError = "error";
    // Makes the request layer at the first step; when empty, the process-wide
    // default is used. The kernel names no request layer of its own: the
    // composition root installs the server's (SetDefaultConnectionHandlerFactory).
    ConnectionHandlerFactory connectionHandlerFactory;

    static void SetDefaultConnectionHandlerFactory(ConnectionHandlerFactory factory);

    GameConnector() = default;
    // A copy of the kernel's template: its settings, a fresh handshake.
    GameConnector(const GameConnector& other);
    ~GameConnector() override = default;

    // The request layer's callback.
    void HandleHandshakeResponse(RequestResult result, const std::string& response);
    HandshakeLoopState State() const { return state_; }

protected:
    engine::Routine ModuleInitializer() override;

private:
    static engine::Routine HandshakeLoop(engine::Ref<GameConnector> self);
    void HandleErrorResponse(RequestResult result, const std::string& response);
    void ShowDialog(const std::string& title, const std::string& message);

    std::shared_ptr<IGeneralDialogService> dialogService_;
    HandshakeLoopState state_ = HandshakeLoopState::TryHandshake;
    std::shared_ptr<IConnectionHandler> connectionHandler_;
};

const char* ToString(GameConnector::HandshakeLoopState state);

}  // namespace Zintar
