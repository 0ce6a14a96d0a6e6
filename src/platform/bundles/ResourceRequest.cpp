/*
 * Wraps the template loaded within the call in a request that is completed before it is returned.
 */
#include "platform/bundles/ResourceRequest.h"

#include "platform/engine/ResourceFiles.h"

namespace engine {

std::shared_ptr<ResourceRequest> ResourceRequest::LoadAsync(std::string_view path) {
    auto request = std::make_shared<ResourceRequest>(ResourceFiles::LoadTemplate(path));
    request->Complete();
    return request;
}

}  // namespace engine
