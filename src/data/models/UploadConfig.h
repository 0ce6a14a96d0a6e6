#pragma once
// The designers' config upload, run in the editor's upload scene: a view that
// sends every row of every config table to the server through the model sync,
// one request per row, all started in the same frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/models/ConfigModel.h"
#include "data/models/IConfigUploadService.h"
#include "platform/engine/Component.h"

namespace Zintar {

// The framework's version: holds its models and uploads nothing.
class UploadConfig : public engine::Component {
public:
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<IConfigUploadService> modelSyncService;
    std::shared_ptr<IConfigModel> itemConfigModel;
    std::shared_ptr<IConfigModel> iapConfigModel;
    std::shared_ptr<IConfigModel> achievementsConfigModel;
    std::shared_ptr<IConfigModel> leaderboardConfigModel;
    std::shared_ptr<IConfigModel> generalParametersConfigModel;
    std::shared_ptr<IConfigModel> categoryConfigModel;
    std::shared_ptr<IConfigModel> textConfigModel;
    std::shared_ptr<IConfigModel> rankConfigModel;

protected:
    void OnStart() override {}
};

// The game's version: uploads every table once, at the start of the view.
class MogwinUploadConfig : public engine::Component {
public:
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<IConfigUploadService> modelSyncService;
    std::shared_ptr<IConfigModel> itemConfigModel;
    std::shared_ptr<IConfigModel> iapConfigModel;
    std::shared_ptr<IConfigModel> achievementsConfigModel;
    std::shared_ptr<IConfigModel> leaderboardConfigModel;
    std::shared_ptr<IConfigModel> generalParametersConfigModel;
    std::shared_ptr<IConfigModel> categoryConfigModel;
    std::shared_ptr<IConfigModel> textConfigModel;
    std::shared_ptr<IConfigModel> rankConfigModel;
    std::shared_ptr<IConfigModel> mapConfigModel;
    std::shared_ptr<IConfigModel> watcherConfigModel;
    std::shared_ptr<IConfigModel> watcherBeamConfigModel;
    std::shared_ptr<IConfigModel> visualStyleConfigModel;
    std::shared_ptr<IConfigModel> powerupConfigModel;
    std::shared_ptr<IConfigModel> patronConfigModel;
    std::shared_ptr<IConfigModel> outfitConfigModel;
    std::shared_ptr<IConfigModel> levelConfigModel;
    std::shared_ptr<IConfigModel> layoutConfigModel;
    std::shared_ptr<IConfigModel> collectibleConfigModel;
    std::shared_ptr<IConfigModel> eventConfigModel;
    std::shared_ptr<IConfigModel> itemGroupConfigModel;
    std::shared_ptr<IConfigModel> rewardConfigModel;
    std::shared_ptr<IConfigModel> rewardItemConfigModel;

    // Starts the model sync's upload of each row of the model, in table order,
    // as routines of this view.
    void UploadConfigModel(const IConfigModel& model);

    // The tables in upload order, as (property name, model) pairs.
    std::vector<std::pair<const char*, std::shared_ptr<IConfigModel>*>> UploadOrder();

protected:
    void OnStart() override;
};

}  // namespace Zintar
