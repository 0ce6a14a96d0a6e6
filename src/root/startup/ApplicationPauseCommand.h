#pragma once
// Bound to ApplicationPauseSignal, which nothing dispatches: it only marks
// the engine log when it runs.
#include "platform/engine/Debug.h"
#include "platform/ioc/Command.h"

namespace Zintar {

class ApplicationPauseCommand final : public ioc::Command {
public:
    void Execute() override { engine::Debug::Log("ApplicationPauseCommand"); }
};

}  // namespace Zintar
