#pragma once
// Signals of the hero, feeding and the patrons.
#include <memory>

#include "contracts/gameplay/Mood.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class Patron;
class Seat;
class Food;

struct FeedingStarted final : ioc::Signal<std::shared_ptr<Patron>> {};
// Meal progress from 0 to 1, and the patron.
struct FeedingUpdate final : ioc::Signal<float, std::shared_ptr<Patron>> {};
// The patron, and true when the meal was completed and eaten.
struct FeedingEnded final : ioc::Signal<std::shared_ptr<Patron>, bool> {};
struct HeroLeftPatron final : ioc::Signal<std::shared_ptr<Patron>> {};
struct Caught final : ioc::Signal<> {};
// The new mood (raised on every switch) and the patron.
struct PatronSwitchMood final : ioc::Signal<Mood, std::shared_ptr<Patron>> {};
struct PatronAngered final : ioc::Signal<std::shared_ptr<Patron>> {};
// The patron whose seat the beam turns to.
struct AlertWatcher final : ioc::Signal<std::shared_ptr<Patron>> {};
struct PatronBlockingStarted final : ioc::Signal<std::shared_ptr<Patron>> {};
struct PatronBlockingEnded final : ioc::Signal<std::shared_ptr<Patron>> {};
// The patron starts announcing that it leaves.
struct PatronStartedBlinking final : ioc::Signal<std::shared_ptr<Patron>> {};
// The patron has left for the rest of the level.
struct PatronLeft final : ioc::Signal<std::shared_ptr<Patron>> {};
// An alien patron sits at its new seat.
struct TeleportationSucceeded final : ioc::Signal<std::shared_ptr<Patron>, std::shared_ptr<Seat>> {};
struct FoodLaunched final : ioc::Signal<std::shared_ptr<Food>, std::shared_ptr<Patron>> {};
struct PatronVisuallyAngeredAtTheBeginningLevel final : ioc::Signal<std::shared_ptr<Patron>> {};
struct HeroSavedFromBeam final : ioc::Signal<> {};

}  // namespace Zintar
