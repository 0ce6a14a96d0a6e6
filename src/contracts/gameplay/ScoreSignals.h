#pragma once
// Signals of score and coins in a level.
#include <memory>

#include "platform/ioc/Signal.h"

namespace Zintar {

class Patron;

// The meals a completed feeding cycle is worth.
struct IncreaseScore final : ioc::Signal<int> {};
// Bonus points.
struct IncreaseBonusScore final : ioc::Signal<int> {};
// Score and maximum (in the event mode: this play's meals and the top prize).
struct ScoreChanged final : ioc::Signal<int, int> {};
struct StarEarned final : ioc::Signal<> {};
// Distinct patrons angered so far.
struct AngryPatronsNewCount final : ioc::Signal<int> {};
// The patron and the coins it dropped.
struct LevelDropSoftCurrency final : ioc::Signal<std::shared_ptr<Patron>, int> {};

}  // namespace Zintar
