/*
 * Gives pickups a default Kill that removes nothing.
 */
#include "gameplay/pickups/Pickup.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void Pickup::Kill() { engine::Debug::LogError("PICK KILL"); }

}  // namespace Zintar
