#pragma once
// The small value types the SDK's native side and the game exchange.
#include <string>

#include "contracts/vexa/VexaAudienceMode.h"

namespace Zintar::Plugins::Vexa {

enum class AppLifeCycleResumeState { ALCRS_NONE = 0, ALCRS_RESUME = 1, ALCRS_NEW_SESSION = 2, ALCRS_RESTART_APP = 3 };
enum class ConsentType { PA = 0, NPA = 1, UA = 2, NE = 3, UNKNOWN = 4 };
enum class ConsentFormType { NONE = 0, ANY = 1, NO_PURCHASE = 2 };
enum class CDPReason { SERVER_CHANGE = 0, ACCOUNT_CHANGE = 1 };
enum class CDPResponse { LOCAL = 0, REMOTE = 1, INTERNAL_VEXA = 2 };

// The member names: "ALCRS_RESUME", "PA", "MIXED_UNKNOWN", ...
std::string ToString(AppLifeCycleResumeState state);
std::string ToString(ConsentType type);
std::string ToString(VexaAudienceMode mode);

// The native side's audience texts, compared exactly: "non-children",
// "children", "mixed-non-children", "mixed-children", "mixed"; anything else
// is NON_CHILDREN.
VexaAudienceMode AudienceModeFromText(const std::string& text);

}  // namespace Zintar::Plugins::Vexa
