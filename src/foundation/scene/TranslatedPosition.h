#pragma once
// A position with a translation to apply to it; immutable.
#include "platform/engine/Vector3.h"

namespace Zintar {

class TranslatedPosition {
public:
    TranslatedPosition(engine::Vector3 position, engine::Vector3 translation)
        : position_(position), translation_(translation) {}

    engine::Vector3 Position() const { return position_; }
    engine::Vector3 Translation() const { return translation_; }
    // The position moved by the translation.
    engine::Vector3 FinalPosition() const { return position_ + translation_; }

private:
    engine::Vector3 position_;
    engine::Vector3 translation_;
};

}  // namespace Zintar
