/*
 * Answers the library's lookup hook by passing the name on to engine::Resources unchanged.
 */
#include "foundation/scene/EngineResourceLibrary.h"

#include "platform/engine/Resources.h"

namespace Zintar {

engine::SceneObject* EngineResourceLibrary::FindResource(const std::string& name) {
    return engine::Resources::LoadTemplate(name);
}

}  // namespace Zintar
