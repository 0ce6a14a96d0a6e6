#pragma once
// Why a level ended. The level controller completes this declaration with its
// members (and names it Game::LevelEndCause); signals only carry it.

namespace Zintar {

enum class LevelEndCause : int;

}  // namespace Zintar
