/*
 * Fills the image cache ahead of use by requesting the picture of each row in the relationship
 * model.
 */
#include "social/relationships/HandleRelationshipsUpdateCommand.h"

#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void HandleRelationshipsUpdateCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(remoteImageService);
    in.Into(relationshipStateModel);
}

void HandleRelationshipsUpdateCommand::Execute() {
    engine::Debug::Log("HandleRelationshipsUpdageCommand.Execute - Updating all images");
    for (const auto& row : relationshipStateModel->GetAllSharedState()) {
        // The address is looked up in the model by the row's id, and an empty one means there is
        // nothing to fetch.
        const std::string url = relationshipStateModel->GetFriendImage(row.id);
        if (url.empty()) continue;
        engine::Debug::Log("HandleRelationshipsUpdateCommand - Adding image to cache...");
        // Called for its effect on the cache; the returned download is dropped, so a failure is
        // not reported here.
        remoteImageService->getCachedDownload(url);
    }
}

}  // namespace Zintar
