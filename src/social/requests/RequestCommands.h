#pragma once
// The commands bound to the request signals: the received requests are only
// logged (the map's counter listens to the signal itself), and the outcome of
// a Facebook app request is not shown.
#include <string>

#include "kernel/ioc/GameCommand.h"

namespace Zintar {

// On RequestReceivedSignal: the line "Execute" under its tag.
class OnRequestReceivedCommand final : public GameCommand {
public:
    void Execute() override;
};

// On SocialNetworkAppRequestSignal: does nothing with the outcome.
class SocialNetworkAppRequestResultCommand final : public GameCommand {
public:
    bool success = false;
    std::string result;

    void Inject(ioc::Injector& in) override;
    void Execute() override {}
};

}  // namespace Zintar
