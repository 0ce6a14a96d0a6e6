#pragma once
// The map's social-connect prompt manager: asked with the map's level index
// (ShowPromptPanel), it opens the prompt once for every one of its five spawn
// points ("FBPanelSpawnPoint_1".."_5", 0 when absent) equal to the index.
//
// Rules:
// - Nothing opens while the player is logged in and verified (the recorded
//   index is then 0) or while the age gate did not allow social features
//   ("isSocialNetworkAllowed" not 1).
// - The last index accepted is class-wide; the prompt records it as offered.
#include <array>
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/general/GeneralServices.h"
#include "kernel/ioc/GameView.h"

namespace Zintar {

class PromptManager final : public engine::CopyableComponent<PromptManager, GameView> {
public:
    static constexpr const char* SocialAllowedKey = "isSocialNetworkAllowed";

    std::array<int, 5> spawnPoints{};
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<ShowPromptPanel> showPromptPanel;
    std::shared_ptr<PromptModalStarted> promptModalStarted;

    PromptManager() = default;
    PromptManager(const PromptManager& other) : CopyableComponent(other) {}

    void Inject(ioc::Injector& in) override;

    static int GetPromptLevelIndex();
    static void ResetForTests();

    void OpenPromptPanel(int levelIndex);
    void ShowPrompt();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool LoggedInAndVerified() const;
    bool listening_ = false;
};

}  // namespace Zintar
