#pragma once
// Run on RelationshipsUpdateSignal: starts the cached download of every
// friend's picture, so the friends' lists find them on the device. Friends
// without a picture are skipped; the downloads are not awaited.
#include <memory>

#include "kernel/ioc/GameCommand.h"
#include "server/images/RemoteImageService.h"
#include "social/relationships/RelationshipStateModel.h"

namespace Zintar {

class HandleRelationshipsUpdateCommand final : public GameCommand {
public:
    std::shared_ptr<RemoteImageService> remoteImageService;
    std::shared_ptr<RelationshipStateModel> relationshipStateModel;

    void Inject(ioc::Injector& in) override;
    void Execute() override;
};

}  // namespace Zintar
