#pragma once
// Signals of the sound manager and the settings toggles.

#include "platform/ioc/Signal.h"

namespace Zintar {

// The sound manager has finished its set-up.
struct SoundManagerReadySignal final : ioc::Signal<> {};
// True: the SDK asks the game to pause its music; false: the music may resume.
struct PauseGameMusicSignal final : ioc::Signal<bool> {};
struct VibrationSignal final : ioc::Signal<> {};
// The settings button asks for the settings popup.
struct RequestOpenSettingsSignal final : ioc::Signal<> {};

}  // namespace Zintar
