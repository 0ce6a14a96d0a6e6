/*
 * Holds the one process-wide pointer to the live host; it does not own the host.
 */
#include "gameplay/watcher/WatcherBeamHost.h"

namespace Zintar {

namespace {
WatcherBeamHost* currentHost = nullptr;
}  // namespace

WatcherBeamHost* WatcherBeamHost::current() { return currentHost; }

void WatcherBeamHost::SetCurrent(WatcherBeamHost* host) { currentHost = host; }

void WatcherBeamHost::ClearCurrent(WatcherBeamHost* host) {
    // A new host may already have taken over when the old one is destroyed, and must then stay
    // current.
    if (currentHost == host) currentHost = nullptr;
}

}  // namespace Zintar
