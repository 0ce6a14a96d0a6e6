#pragma once
// The game-server request layer as its callers use it: a request runs as a
// routine and calls its callback exactly once with the result and the reply text.
#include <functional>
#include <string>

#include "core/tasks/IRoutineFactory.h"
#include "platform/engine/Routine.h"
#include "contracts/server/RequestResult.h"

namespace Zintar {

class IGameDB;
struct SocialConnectData;

class IConnectionHandler {
public:
    using RequestCallback = std::function<void(RequestResult result, const std::string& response)>;

    virtual ~IConnectionHandler() = default;

    // Reads the framework configuration "connection" and prepares the request
    // headers. The database (may be none) gives the login token; the routine
    // factory, which must outlive the handler's requests, runs nested routines.
    virtual void Init(IGameDB* gameDB, IRoutineFactory& routineFactory) = 0;
    // The routine of one request; the callback runs once, inside one of its steps.
    virtual engine::Routine SendRequest(RequestType type, RequestCallback callback, std::string data,
                                        const SocialConnectData* socialConnectData, std::string uploadTableName) = 0;
};

}  // namespace Zintar
