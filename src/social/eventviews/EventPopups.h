#pragma once
// The event popups' resource paths and how the event views open them: a
// handle of the default mask, added as overriding and stacking (the current
// popup goes to the background).
#include <memory>
#include <string>

#include "contracts/presentation/IModalityManager.h"

namespace Zintar::EventPopups {

inline constexpr const char* NotConnected = "GamePopups/EventNotConnectedPopup";
inline constexpr const char* CurrentEvent = "GamePopups/CurrentEventPopup";
inline constexpr const char* AvailableEvents = "GamePopups/AvailableEventsPopup";
inline constexpr const char* NoEvents = "GamePopups/NoEventsPopup";
inline constexpr const char* EnterEventName = "GamePopups/EnterEventNamePopup";
inline constexpr const char* ShowNotConnected = "GamePopups/ShowNotConnectedPopup";
inline constexpr const char* CurrentEvents = "GamePopups/CurrentEventsPopup";

void Open(IModalityManager& modalityManager, const std::string& path);

}  // namespace Zintar::EventPopups
