#pragma once
// Loads a scene directly with the engine's blocking single load, for
// interface controls in scene templates; the scene manager is not involved.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace Zintar {

class MatchStateModel;

class UIChangeScene final : public engine::CopyableComponent<UIChangeScene> {
public:
    // Marked for injection, but the component is not a view: never set, never read.
    std::shared_ptr<MatchStateModel> match;

    void LoadLevel(const std::string& level);
    void LoadLevel(int levelIndex);
};

}  // namespace Zintar
