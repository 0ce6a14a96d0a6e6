#pragma once
// The game context: the game's own configuration models, services and the
// signals of gameplay and of the map and level screens. It joins the main
// context's shared binder; its binding table runs inside the constructor.
#include "kernel/ioc/BaseContext.h"

namespace Zintar {

class GameRoot;
class IGameApplication;

class GameContext final : public BaseContext {
public:
    explicit GameContext(GameRoot& view);

    // The kernel when the context was made (none without a kernel); no table row reads it.
    IGameApplication* container_ = nullptr;

private:
    void StartIoc();
};

}  // namespace Zintar
