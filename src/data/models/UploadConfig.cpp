/*
 * Goes through a fixed list of model properties when the view starts and starts one upload routine
 * for each row they hold. A property left unset, or an absent sync service, costs an error line
 * and that table's upload, while the loop goes on to the next table.
 */
#include "data/models/UploadConfig.h"

#include "platform/engine/Debug.h"

namespace Zintar {

// The pairs point at this view's own members, so the list reflects later assignments but must not
// outlive the view. The names serve only the error line in OnStart; a new model property is
// uploaded only once it is added here.
std::vector<std::pair<const char*, std::shared_ptr<IConfigModel>*>> MogwinUploadConfig::UploadOrder() {
    // "welk_config" is deliberately not uploaded.
    return {{"textConfigModel", &textConfigModel},
            {"generalParametersConfigModel", &generalParametersConfigModel},
            {"itemConfigModel", &itemConfigModel},
            {"iapConfigModel", &iapConfigModel},
            {"rankConfigModel", &rankConfigModel},
            {"achievementsConfigModel", &achievementsConfigModel},
            {"leaderboardConfigModel", &leaderboardConfigModel},
            {"levelConfigModel", &levelConfigModel},
            {"categoryConfigModel", &categoryConfigModel},
            {"mapConfigModel", &mapConfigModel},
            {"watcherConfigModel", &watcherConfigModel},
            {"watcherBeamConfigModel", &watcherBeamConfigModel},
            {"visualStyleConfigModel", &visualStyleConfigModel},
            {"powerupConfigModel", &powerupConfigModel},
            {"patronConfigModel", &patronConfigModel},
            {"outfitConfigModel", &outfitConfigModel},
            {"layoutConfigModel", &layoutConfigModel},
            {"collectibleConfigModel", &collectibleConfigModel},
            {"eventConfigModel", &eventConfigModel},
            {"itemGroupConfigModel", &itemGroupConfigModel},
            {"rewardConfigModel", &rewardConfigModel},
            {"rewardItemConfigModel", &rewardItemConfigModel}};
}

void MogwinUploadConfig::OnStart() {
    for (const auto& [name, model] : UploadOrder()) {
        if (!*model) {
            engine::Debug::LogError(std::string("MogwinUploadConfig: ") + name + " is not set; its table is not uploaded");
            continue;
        }
        UploadConfigModel(**model);
    }
}

void MogwinUploadConfig::UploadConfigModel(const IConfigModel& model) {
    // Tested per model: with no service and all 22 listed models set, 22 errors are logged, one
    // naming each table.
    if (!modelSyncService) {
        engine::Debug::LogError("MogwinUploadConfig: no model sync service; " + model.GetTableName() + " is not uploaded");
        return;
    }
    // The routine gets ownership of its row, which can therefore outlive this loop. A model
    // without rows starts nothing.
    for (auto& row : model.GetAllConfigData()) StartCoroutine(modelSyncService->UploadConfig(std::move(row)));
}

}  // namespace Zintar
