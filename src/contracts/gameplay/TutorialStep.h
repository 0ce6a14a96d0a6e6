#pragma once
// A step of the in-level tutorial. The tutorial completes this declaration with
// its members (and names it TutorialLevel::TutorialStep); signals only carry it.

namespace Zintar {

enum class TutorialStep : int;

}  // namespace Zintar
