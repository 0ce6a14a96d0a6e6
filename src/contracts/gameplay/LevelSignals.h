#pragma once
// Signals of a level's life, from its build to leaving it.
#include <memory>
#include <string>

#include "contracts/gameplay/LevelEndCause.h"
#include "contracts/gameplay/ReasonForRevive.h"
#include "platform/ioc/Signal.h"

namespace Zintar {

class LevelData;
class LevelConfigData;

// Second frame of the level build: the scene's references can be read.
struct SceneObjectReferencesValid final : ioc::Signal<> {};
// The level being built.
struct SetupTutorialInLevel final : ioc::Signal<std::shared_ptr<LevelConfigData>> {};
// Third frame of the level build.
struct LevelInitialized final : ioc::Signal<std::shared_ptr<LevelData>> {};
struct BriefingStarted final : ioc::Signal<> {};
// The objective banner slid out.
struct BriefingFinished final : ioc::Signal<> {};
struct GameplayStarted final : ioc::Signal<> {};
// True pauses, false resumes.
struct LevelTogglePause final : ioc::Signal<bool> {};
// Whole seconds left.
struct LevelTimerUpdated final : ioc::Signal<int> {};
// Seconds left on the level clock, read as the hunger meter.
struct HungerChanged final : ioc::Signal<float> {};
struct LevelEndAnimationsStarted final : ioc::Signal<> {};
struct LevelEndAnimationsEnded final : ioc::Signal<> {};
// Massive: three-star meals with the objective met, or the event goal reached.
struct LevelWon final : ioc::Signal<bool> {};
struct LevelFailed final : ioc::Signal<LevelEndCause> {};
// Reason, the popup's countdown in seconds, show-cache flag.
struct ReviveStart final : ioc::Signal<ReasonForRevive, float, bool> {};
// Extra seconds of play.
struct ReviveSuccess final : ioc::Signal<int> {};
struct ReviveFailed final : ioc::Signal<ReasonForRevive> {};
struct ShowEndScreen final : ioc::Signal<LevelEndCause> {};
// Why the player leaves the level for the map.
enum class ReasonForLeavingLevel : int { NEXT_LEVEL = 0, EXIT_FROM_FAIL = 1, QUIT = 2 };
struct GoToMap final : ioc::Signal<ReasonForLeavingLevel> {
    using ReasonForLeavingLevel = Zintar::ReasonForLeavingLevel;
};
// Replay after a win.
struct LevelRestart final : ioc::Signal<> {};
// Replay after a failure.
struct LevelRetry final : ioc::Signal<> {};
struct OutroIn final : ioc::Signal<> {};
struct GoToLevel final : ioc::Signal<std::string> {};
struct LevelChosen final : ioc::Signal<std::shared_ptr<LevelData>> {};
struct LevelTimeDroppedBelowTutorialLimit final : ioc::Signal<> {};

}  // namespace Zintar
