#include "contracts/social/NullSocialProvider.h"

#include "foundation/logging/CoreLogger.h"

namespace Zintar {

void NullSocialProvider::Init() { CoreLogger::LogDebug("NullSocialProvider", "init called"); }

}  // namespace Zintar
