#pragma once
// The map's rate-us manager: asked with the map's level index
// (ShowRateUsPanel), it opens the rate-us popup once for every one of its
// five spawn points ("RateUsSpawnPoint_1".."_5", 0 when absent) equal to the
// index, unless the stored "NeverShow" is set. The last index asked about
// (also when nothing opened) is class-wide: the popup records it as offered.
#include <array>
#include <memory>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "kernel/ioc/GameView.h"

namespace Zintar {

class RateUsManager final : public engine::CopyableComponent<RateUsManager, GameView> {
public:
    static constexpr const char* NeverShowKey = "NeverShow";

    std::array<int, 5> spawnPoints{};
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<ShowRateUsPanel> showRateUsPanel;
    std::shared_ptr<RateUsModalStarted> rateUsModalStarted;
    // Optional.
    std::shared_ptr<DeltaDNAEventsService> analytics;

    RateUsManager() = default;
    RateUsManager(const RateUsManager& other) : CopyableComponent(other) {}

    void Inject(ioc::Injector& in) override;

    static int GetRateUsLevelIndex();
    static void ResetForTests();

    void OpenRateUsPanel(int levelIndex);
    void ShowRateUs();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listening_ = false;
};

}  // namespace Zintar
