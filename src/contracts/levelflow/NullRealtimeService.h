#pragma once
// The real-time service as a provider component the kernel's template may
// carry: every operation does nothing; this player is always the master.
#include "core/services/ComponentService.h"
#include "contracts/levelflow/IRealtimeMultiplayerService.h"

namespace Zintar {

class NullRealtimeService final : public engine::CopyableComponent<NullRealtimeService, ComponentService>,
                                  public IRealtimeMultiplayerService {
public:
    void Init() override {}
    void ShowMatchmakerWithMinMaxPlayers(int, int) override {}
    void StartQuickMatch(int, int) override {}
    std::string SendRawMessageToAllPeers(const std::vector<unsigned char>&, bool) override { return ""; }
    void DisconnectFromMatch() override {}
    bool IsMaster() override { return true; }
};

}  // namespace Zintar
