#pragma once
// Signals of the player's progress.

#include "platform/ioc/Signal.h"

namespace Zintar {

// The new rank index.
struct RankUpSignal final : ioc::Signal<int> {};
// A new top score.
struct TopScoreSignal final : ioc::Signal<int> {};
// A win raised the player's highest level (the new highest level).
struct FirstWinInLevelSignal final : ioc::Signal<int> {};
struct SocialProgressUpdatedSignal final : ioc::Signal<> {};

}  // namespace Zintar
