#pragma once
// The audience modes the SDK's native side reports for the player.
namespace Zintar::Plugins::Vexa {

enum class VexaAudienceMode { NON_CHILDREN = 0, CHILDREN = 1, MIXED_NON_CHILDREN = 2, MIXED_CHILDREN = 3, MIXED_UNKNOWN = 4 };

}  // namespace Zintar::Plugins::Vexa
