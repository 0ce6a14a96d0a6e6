#include "contracts/social/NullSocialNetworkProvider.h"

#include "foundation/logging/CoreLogger.h"

namespace Zintar {

void NullSocialNetworkProvider::Init() { CoreLogger::LogDebug("NullSocialNetworkProvider", "Init"); }

}  // namespace Zintar
