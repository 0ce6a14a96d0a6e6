#pragma once
// What a scene is for; descriptive only.
#include <cstdint>

namespace Zintar::SceneManager {

enum class SceneType : std::int32_t {
    Technical = 0,
    Menu = 1,
    Gameplay = 2,
    Advertising = 3,
    Testing = 4,
};

}  // namespace Zintar::SceneManager
