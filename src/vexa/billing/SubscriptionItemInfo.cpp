/*
 * Turns subscription answers into text and maps the store package's answers onto the game's own
 * three values.
 */
#include "vexa/billing/SubscriptionItemInfo.h"

namespace Zintar {

std::string ToString(SubscriptionItemInfoResult result) {
    switch (result) {
        case SubscriptionItemInfoResult::True: return "True";
        case SubscriptionItemInfoResult::False: return "False";
        case SubscriptionItemInfoResult::Unsupported: return "Unsupported";
    }
    // Reached only by a value outside the enum, such as one cast from the integer 3.
    return "Unsupported";
}

SubscriptionItemInfoResult SubscriptionItemInfoWrapper::Map(store::SubscriptionResult answer) {
    switch (answer) {
        case store::SubscriptionResult::True: return SubscriptionItemInfoResult::True;
        case store::SubscriptionResult::False: return SubscriptionItemInfoResult::False;
        default: return SubscriptionItemInfoResult::Unsupported;
    }
}

}  // namespace Zintar
