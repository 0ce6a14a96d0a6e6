/*
 * Converts the SDK's small enums to their member names, and audience texts to a mode. Inputs that
 * match nothing get a fallback value instead of an error.
 */
#include "vexa/core/VexaTypes.h"

namespace Zintar::Plugins::Vexa {

std::string ToString(AppLifeCycleResumeState state) {
    switch (state) {
        case AppLifeCycleResumeState::ALCRS_NONE: return "ALCRS_NONE";
        case AppLifeCycleResumeState::ALCRS_RESUME: return "ALCRS_RESUME";
        case AppLifeCycleResumeState::ALCRS_NEW_SESSION: return "ALCRS_NEW_SESSION";
        case AppLifeCycleResumeState::ALCRS_RESTART_APP: return "ALCRS_RESTART_APP";
    }
    // Reached only by a number outside the enumerators, for instance one cast from a native int: 7
    // gives "7".
    return std::to_string(static_cast<int>(state));
}

std::string ToString(ConsentType type) {
    switch (type) {
        case ConsentType::PA: return "PA";
        case ConsentType::NPA: return "NPA";
        case ConsentType::UA: return "UA";
        case ConsentType::NE: return "NE";
        case ConsentType::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

std::string ToString(VexaAudienceMode mode) {
    switch (mode) {
        case VexaAudienceMode::NON_CHILDREN: return "NON_CHILDREN";
        case VexaAudienceMode::CHILDREN: return "CHILDREN";
        case VexaAudienceMode::MIXED_NON_CHILDREN: return "MIXED_NON_CHILDREN";
        case VexaAudienceMode::MIXED_CHILDREN: return "MIXED_CHILDREN";
        case VexaAudienceMode::MIXED_UNKNOWN: return "MIXED_UNKNOWN";
    }
    // An out-of-range mode reads as NON_CHILDREN, the same fallback AudienceModeFromText uses.
    return "NON_CHILDREN";
}

// Not the inverse of ToString: "mixed-children" gives MIXED_CHILDREN, but the member name
// "MIXED_CHILDREN" matches nothing here and gives NON_CHILDREN.
VexaAudienceMode AudienceModeFromText(const std::string& text) {
    if (text == "children") return VexaAudienceMode::CHILDREN;
    if (text == "mixed-non-children") return VexaAudienceMode::MIXED_NON_CHILDREN;
    if (text == "mixed-children") return VexaAudienceMode::MIXED_CHILDREN;
    if (text == "mixed") return VexaAudienceMode::MIXED_UNKNOWN;
    return VexaAudienceMode::NON_CHILDREN;
}

}  // namespace Zintar::Plugins::Vexa
