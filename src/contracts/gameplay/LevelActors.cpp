#include "contracts/gameplay/LevelActors.h"

namespace Zintar {
namespace {

LevelActorHost*& Current() {
    static LevelActorHost* current = nullptr;
    return current;
}

}  // namespace

LevelActorHost* LevelActorHost::current() { return Current(); }

void LevelActorHost::SetCurrent(LevelActorHost* host) { Current() = host; }

void LevelActorHost::ClearCurrent(LevelActorHost* host) {
    // A newer controller stays current when an older one goes.
    if (Current() == host) Current() = nullptr;
}

}  // namespace Zintar
