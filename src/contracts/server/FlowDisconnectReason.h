#pragma once
// Why the model sync's flow last stopped on an error.

namespace Zintar {

enum class FlowDisconnectReason : int {
    Undefined = 0,
    NoInternet = 1,
    CantReachServer = 2,
    ServerInternalError = 3,
    ExpiredToken = 4,
    SwitchUser = 5,
    ClientUpdateStarted = 6,
};

}  // namespace Zintar
