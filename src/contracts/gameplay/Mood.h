#pragma once
// A patron's mood (PatronConfigData::Mood).

namespace Zintar {

enum class Mood : int {
    CALM = 0,
    ANNOYED = 1,
    ANGRY = 2,
};

}  // namespace Zintar
