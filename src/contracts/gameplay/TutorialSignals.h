/*
 * Declares the message types through which the in-level tutorial's steps, power-up spawns and
 * animation ends are announced, each told apart by its own type even where the payload is the
 * same.
 */
#pragma once
// Signals of the in-level tutorial.
#include <memory>

#include "contracts/gameplay/TutorialStep.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

// A forward declaration is enough, as the signals hold it by shared pointer.
class Powerup;

struct TutorialStepStarted final : ioc::Signal<TutorialStep> {};
struct TutorialStepFinished final : ioc::Signal<TutorialStep> {};
struct TutorialInvisibilityPowerupSpawned final : ioc::Signal<std::shared_ptr<Powerup>> {};
struct TutorialPibboPowerupSpawned final : ioc::Signal<std::shared_ptr<Powerup>> {};
struct TutorialLevelAnimInFinised final : ioc::Signal<> {};
struct TutorialLevelAnimOutFinised final : ioc::Signal<> {};
struct SuppressedWatcherAlert final : ioc::Signal<> {};
struct TutorialPowerupActivated final : ioc::Signal<bool> {};

}  // namespace Zintar
