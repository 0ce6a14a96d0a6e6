#pragma once
// A position with a translation to apply to it; immutable.
#include "platform/engine/Vector3.h"

namespace Zintar {

class TranslatedPosition {
public:
    TranslatedPosition(engine::Vector3 position, engine::Vector3 translation)
        : _position(position), _translation(translation) {}

    engine::Vector3 Position() const { return _position; }
    engine::Vector3 Translation() const { return _translation; }
    // The position moved by the translation.
    engine::Vector3 FinalPosition() const { return _position + _translation; }

private:
    engine::Vector3 _position;
    engine::Vector3 _translation;
};

}  // namespace Zintar
