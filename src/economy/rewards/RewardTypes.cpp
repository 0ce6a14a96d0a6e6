/*
 * Gives the text form of the two schedule enumerations by a plain switch over their members.
 */
#include "economy/rewards/RewardTypes.h"

namespace Zintar {

std::string ToString(RewardType type) {
    switch (type) {
        case RewardType::Advent: return "Advent";
        case RewardType::Consecutive: return "Consecutive";
        case RewardType::NonConsecutive: return "NonConsecutive";
        case RewardType::Random: return "Random";
        case RewardType::MysteryBox: return "MysteryBox";
    }
    // Reached by a number cast to the enumeration that matches no member, for example 7, which
    // gives "7". The switch has no default, so a compiler that checks enumeration switches can
    // report a forgotten member.
    return std::to_string(static_cast<int>(type));
}

std::string ToString(DelayType type) {
    switch (type) {
        case DelayType::Hours: return "Hours";
        case DelayType::Days: return "Days";
        case DelayType::Minutes: return "Minutes";
        case DelayType::None: return "None";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Zintar
