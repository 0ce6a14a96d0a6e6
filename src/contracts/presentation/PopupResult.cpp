/*
 * Builds the text form of a popup result from the ending's name and, when there is a payload, the
 * payload's type but not its value.
 */
#include "contracts/presentation/PopupResult.h"

#include "platform/engine/TypeRegistry.h"

namespace Zintar::Publishing {

const char* ToString(PopupEndResult result) {
    switch (result) {
        case PopupEndResult::Unknown: return "Unknown";
        case PopupEndResult::Fail: return "Fail";
        case PopupEndResult::ContentConsumed: return "ContentConsumed";
        case PopupEndResult::Close: return "Close";
        case PopupEndResult::NoContent: return "NoContent";
    }
    // Reached only by a number outside the enum, which then reads the same as a real Unknown.
    return "Unknown";
}

std::string PopupResult::ToString() const {
    // The qualifier is needed: inside this member a plain ToString would find the member itself,
    // which takes no argument.
    std::string text = std::string("PopupResult(") + Publishing::ToString(Result);
    if (Payload.has_value()) text += ", " + engine::DemangledName(Payload.type());
    return text + ")";
}

}  // namespace Zintar::Publishing
