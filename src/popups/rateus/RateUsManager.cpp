/*
 * Decides when the map offers the rate-us popup. While enabled, the manager listens for requests
 * carrying a level index, compares the index with the spawn points read at enabling, and opens the
 * popup through PopupFrame. The last index accepted is kept in one variable shared by all
 * instances, which other code reads through GetRateUsLevelIndex.
 */
#include "popups/rateus/RateUsManager.h"

#include <string>

#include "platform/engine/PlayerPrefs.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {
int indexOfLevelRateUsShowed = 0;
}

int RateUsManager::GetRateUsLevelIndex() { return indexOfLevelRateUsShowed; }
void RateUsManager::ResetForTests() { indexOfLevelRateUsShowed = 0; }

void RateUsManager::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(generalParameters);
    in.Into(modalityManager);
    in.Into(showRateUsPanel);
    in.Into(rateUsModalStarted);
    in.IntoOptional(analytics);
}

void RateUsManager::OnEnable() {
    GameView::OnEnable();
    // Names count from 1 while the array counts from 0: spawnPoints[0] comes from
    // "RateUsSpawnPoint_1".
    for (std::size_t i = 0; i < spawnPoints.size(); ++i)
        spawnPoints[i] =
            generalParameters ? generalParameters->GetInt("RateUsSpawnPoint_" + std::to_string(i + 1), 0) : 0;
    if (showRateUsPanel && !listening_) {
        listening_ = true;
        showRateUsPanel->AddListener(this, &RateUsManager::OpenRateUsPanel);
    }
}

void RateUsManager::OnDisable() {
    // listening_ is set only after a null check, so the signal can be used here without another.
    if (listening_) showRateUsPanel->RemoveListener(this, &RateUsManager::OpenRateUsPanel);
    listening_ = false;
    GameView::OnDisable();
}

void RateUsManager::OpenRateUsPanel(int levelIndex) {
    // A set flag returns before the index is stored, leaving the previous one.
    if (engine::PlayerPrefs::GetInt(NeverShowKey, 0) != 0) return;
    indexOfLevelRateUsShowed = levelIndex;
    for (int point : spawnPoints)
        if (point == levelIndex) ShowRateUs();
}

void RateUsManager::ShowRateUs() {
    if (analytics) analytics->RateGameImpressionEvent();
    PopupFrame::Open(modalityManager.get(), PopupPaths::RateUs, IModalMaskType::Masked, true, false, rateUsModalStarted);
}

}  // namespace Zintar
