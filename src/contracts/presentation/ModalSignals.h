#pragma once
// Signals of the modality manager's popups.
#include <string>

#include "platform/ioc/Signal.h"

namespace Zintar {

// A popup view completed its open (the popup object's name).
struct ModalOpenedSignal final : ioc::Signal<std::string> {};
// A popup view completed its close (the popup object's name).
struct ModalClosedSignal final : ioc::Signal<std::string> {};
// True: hide the HUD elements; false: show them.
struct InnerPopUpHideHudElementsSignal final : ioc::Signal<bool> {};

}  // namespace Zintar
