#pragma once
// Real-time matches with other players, a kernel service that nothing in the
// game resolves yet.
#include <string>
#include <vector>

#include "core/services/IService.h"

namespace Zintar {

class IRealtimeMultiplayerService : public virtual IService {
public:
    virtual void Init() = 0;
    virtual void ShowMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers) = 0;
    virtual void StartQuickMatch(int minPlayers, int maxPlayers) = 0;
    virtual std::string SendRawMessageToAllPeers(const std::vector<unsigned char>& bytes, bool reliably) = 0;
    virtual void DisconnectFromMatch() = 0;
    virtual bool IsMaster() = 0;
};

}  // namespace Zintar
