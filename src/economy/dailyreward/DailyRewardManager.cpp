#include "economy/dailyreward/DailyRewardManager.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TextCase.h"
#include "platform/engine/YieldInstruction.h"
#include "presentation/modality/AppModalHandle.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "DailyRewardManager";

// "true"/"false" in any case, as the flag is written; anything else is read as
// false, so a damaged preference only postpones the reward.
bool ReadFlag(const std::string& text) { return engine::TextCase::ToLower(text) == "true"; }

}  // namespace

DailyRewardManager::DailyRewardManager(const DailyRewardManager& other)
    : CopyableComponent(other), dailyRewardConfigID(other.dailyRewardConfigID) {}

void DailyRewardManager::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(rewardService);
    in.Into(modalityManager);
    in.Into(dailyRewardModalStarted);
    in.Into(serverTime);
    // The probe is optional so the map still starts where none is bound; IsAvailable
    // then answers false, as it does offline.
    in.IntoOptional(networkCheck);
    in.Into(rewardStateModel);
}

void DailyRewardManager::OnStart() {
    GameView::OnStart();
    if (IsAvailable()) StartCoroutine(WaitToShowDailyReward(engine::Ref<DailyRewardManager>(this)));
}

engine::Routine DailyRewardManager::WaitToShowDailyReward(engine::Ref<DailyRewardManager> manager) {
    co_yield engine::WaitForSeconds{ShowDelaySeconds};
    if (auto* m = manager.Get()) m->ShowDailyRewardPanel();
}

void DailyRewardManager::ShowDailyRewardPanel() {
    if (!modalityManager) {
        engine::Debug::LogError(std::string(kTag) + ": no modality manager to open the daily reward popup");
        return;
    }
    // Overriding and not stacking: a current popup steps back until this one has closed.
    modalityManager->Add(std::make_shared<AppModalHandle<>>(PopupPath, IModalMaskType::NonMasked), true, false);
    if (dailyRewardModalStarted) dailyRewardModalStarted->Dispatch();
}

bool DailyRewardManager::IsAvailable() {
    if (!networkCheck) {
        engine::Debug::LogError(std::string(kTag) + ": no reachability probe; the daily reward is not offered");
        return false;
    }
    if (!networkCheck->HasInternetConnection()) return false;
    if (!serverTime || !rewardService || !rewardStateModel) {
        engine::Debug::LogError(std::string(kTag) +
                                ": the clock, the reward service and the reward state are required");
        return false;
    }

    const Data::DateTime now = serverTime->GetLocalTime();
    if (engine::PlayerPrefs::GetInt(PresentDayKey, 0) == 0) {
        engine::PlayerPrefs::SetInt(PresentDayKey, now.Day());
        engine::PlayerPrefs::SetString(OneDayPassKey, "false");
    }
    startDay = engine::PlayerPrefs::GetInt(PresentDayKey, 0);

    // Only the day of the month is compared, so the same day of a later month
    // still counts as the day of the first check.
    oneDayPassFromStart = ReadFlag(engine::PlayerPrefs::GetString(OneDayPassKey, "false"));
    if (!oneDayPassFromStart && now.Day() != startDay) engine::PlayerPrefs::SetString(OneDayPassKey, "true");
    oneDayPassFromStart = ReadFlag(engine::PlayerPrefs::GetString(OneDayPassKey, "false"));
    engine::PlayerPrefs::Save();

    if (!oneDayPassFromStart) return false;
    if (!rewardService->EligbleForReward(dailyRewardConfigID)) return false;

    // Calendar dates, midnight-based: a claim the day before yesterday or earlier
    // restarts the schedule.
    if (!rewardStateModel->GetRewardHistory(dailyRewardConfigID).empty()) {
        const std::string lastText = rewardStateModel->GetLastRewardedDate(dailyRewardConfigID);
        Data::DateTime lastClaim;
        try {
            lastClaim = serverTime->ToLocal(lastText);
        } catch (const std::exception& e) {
            // Counted from the never-claimed date, as the reward service counts the wait:
            // that is long past, so the schedule starts again at day 1.
            engine::Debug::LogError(std::string(kTag) + ": the last claim date \"" + lastText + "\" of " +
                                    dailyRewardConfigID + " cannot be read (" + e.what() + "); counting from " +
                                    RewardStateModel::NeverClaimedDate);
            lastClaim = serverTime->ToLocal(std::string_view(RewardStateModel::NeverClaimedDate));
        }
        if (now.Date() - lastClaim.Date() > Data::TimeSpan::FromDays(1)) rewardService->ResetState(dailyRewardConfigID);
    }
    return true;
}

}  // namespace Zintar
