#pragma once
// The asynchronous form of loading a packed resource (a template) by path. The
// stand-in loads within the call, so the operation is done at once; a routine
// that yields it resumes in the next frame.
#include <memory>
#include <string_view>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class ResourceRequest final : public AsyncOperation {
public:
    // ResourceFiles::LoadTemplate(path), wrapped.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);

    explicit ResourceRequest(SceneObject* asset) : asset_(asset) {}
    // The template; null when there is none at the path (or it is gone since).
    SceneObject* asset() const { return asset_.Get(); }

private:
    Ref<SceneObject> asset_;
};

}  // namespace engine
