#pragma once
// The resource library over the engine's packed resources (engine::Resources).
#include "foundation/scene/IResourceLibrary.h"

namespace Zintar {

class EngineResourceLibrary final : public IResourceLibrary {
protected:
    engine::SceneObject* FindResource(const std::string& name) override;
};

}  // namespace Zintar
