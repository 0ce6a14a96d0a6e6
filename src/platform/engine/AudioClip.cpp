/*
 * Checks the length after the members are set, so the message reads name_, the parameter being
 * moved from.
 */
#include "platform/engine/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {
    if (!(length >= 0 && std::isfinite(length)))
        throw std::invalid_argument("AudioClip '" + name_ + "': the length must be finite and not negative");
}

}  // namespace engine
