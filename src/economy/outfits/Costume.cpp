/*
 * Matches the trigger name exactly, case included; any other trigger keeps the costume on.
 */
#include "economy/outfits/Costume.h"

namespace Zintar {

bool Costume::IsTakenOffBefore(const std::string& trigger) const {
    if (hasAllAnimations) return false;
    return trigger == "win mega" || trigger == "win small" || trigger == "lose" || trigger == "beam hit";
}

}  // namespace Zintar
