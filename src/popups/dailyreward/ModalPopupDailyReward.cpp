/*
 * Shows the daily schedule on a row of tickets and runs the claim of today's entry, plain or
 * doubled by a video. The started signal drives the main path: it reads the history and the
 * schedule, paints the tickets, picks the buttons and stores the day index and the entry that the
 * click handlers use later. The handlers only start the out animation; the modal is closed when
 * the animation-finished signal arrives. Signal subscriptions are guarded by flags, because both
 * the context and the enable callbacks can ask for them.
 */
#include "popups/dailyreward/ModalPopupDailyReward.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalPopupDailyReward";

// Compares without regard to case, so "True" and "TRUE" pass, while "1" or " true" with a blank
// does not. The lambda takes unsigned char because std::tolower is undefined for negative char
// values.
bool ParsesTrue(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

// Switches the button's whole object on or off; a button that isn't linked is passed over.
void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (auto* b = button.Get()) b->sceneObject().SetActive(shown);
}

}  // namespace

void ModalPopupDailyReward::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(rewardService);
    in.Into(rewardStateModel);
    in.Into(networkCheck);
    in.IntoOptional(soundManager);
    in.IntoOptional(deltaDNAEventsService);
    in.Into(dailyRewardModalStarted);
    in.Into(dailyRewardAnimationOutFinished);
    in.Into(rewardedAdReadySignal);
    in.Into(rewardedAdResultSignal);
    in.Into(requestRewardedAdsSignal);
    in.Into(collectGameElementsSignal);
}

// The copy constructor takes over the source's references, so a clone must have each of them
// remapped here to reach its own parts. A new layout reference belongs in both places.
void ModalPopupDailyReward::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    for (auto& ticket : rewardGrid) map.Remap(ticket);
    map.Remap(doubleButton);
    map.Remap(collectButton);
    map.Remap(okButton);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupDailyReward::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerCollect", &ModalPopupDailyReward::OnClickHandlerCollect)
                                                  .Add("OnClickHandlerDouble", &ModalPopupDailyReward::OnClickHandlerDouble)
                                                  .Add("OnClickHandlerClose", &ModalPopupDailyReward::OnClickHandlerClose);
    return &table;
}

// Joining the context and being enabled can come in either order. Here the view must already be
// active and enabled, in OnEnable it must already be registered, so whichever comes second
// subscribes.
void ModalPopupDailyReward::AddListeners() {
    if (sceneObject().activeInHierarchy() && enabled()) Subscribe();
}

// Unlike OnDisable, this also drops the video listener. A view that is merely disabled while the
// video plays therefore still gets its result.
void ModalPopupDailyReward::RemoveListeners() {
    Unsubscribe();
    StopListeningToVideo();
}

void ModalPopupDailyReward::OnEnable() {
    if (registeredWithContext()) Subscribe();
}

void ModalPopupDailyReward::OnDisable() { Unsubscribe(); }

void ModalPopupDailyReward::Subscribe() {
    // The flag keeps a second call from adding the listeners twice. An empty started signal means
    // nothing has been injected yet.
    if (subscribed_ || !dailyRewardModalStarted) return;
    subscribed_ = true;
    dailyRewardModalStarted->AddListener(this, &ModalPopupDailyReward::OnDailyRewardPopUpStarted);
    dailyRewardAnimationOutFinished->AddListener(this, &ModalPopupDailyReward::OnAnimationOutFinished);
    rewardedAdReadySignal->AddListener(this, &ModalPopupDailyReward::OnAdReady);
}

void ModalPopupDailyReward::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    dailyRewardModalStarted->RemoveListener(this, &ModalPopupDailyReward::OnDailyRewardPopUpStarted);
    dailyRewardAnimationOutFinished->RemoveListener(this, &ModalPopupDailyReward::OnAnimationOutFinished);
    rewardedAdReadySignal->RemoveListener(this, &ModalPopupDailyReward::OnAdReady);
}

void ModalPopupDailyReward::StopListeningToVideo() {
    if (!listeningToVideo_) return;
    listeningToVideo_ = false;
    rewardedAdResultSignal->RemoveListener(this, &ModalPopupDailyReward::CollectDoubleReward);
}

// Gives null both for an index outside the row and for an unlinked ticket, so callers need only
// one check.
DailyRewardTicket* ModalPopupDailyReward::Ticket(int index) const {
    if (index < 0 || index >= static_cast<int>(rewardGrid.size())) return nullptr;
    return rewardGrid[index].Get();
}

void ModalPopupDailyReward::Trigger(const char* trigger) { PopupFrame::SetTrigger(*this, animator, trigger); }

void ModalPopupDailyReward::OnDailyRewardPopUpStarted() {
    Trigger(PopupFrame::AnimationIn);
    oneDayPassFromStart = ParsesTrue(engine::PlayerPrefs::GetString("oneDayPass", "false"));
    const bool eligible = rewardService->EligbleForReward(dailyRewardConfigID);
    // Both conditions are needed to offer a claim: the service finds the reward due, and the
    // stored "oneDayPass" reads true. Otherwise only the OK button shows, even if the ticket below
    // is marked as today's.
    const bool collectMode = eligible && oneDayPassFromStart;
    Show(doubleButton, collectMode);
    Show(collectButton, collectMode);
    Show(okButton, !collectMode);

    dayspass = rewardStateModel->GetRewardIndexHistory(dailyRewardConfigID);
    // The number of past claims doubles as the zero-based index of today's ticket: with three
    // claims, tickets 0 to 2 are collected and ticket 3 is today's.
    presentday = static_cast<int>(dayspass.size());

    for (const auto& ticket : rewardGrid)
        if (auto* t = ticket.Get()) t->Reset();
    rewardsLocal.clear();
    const auto entries = rewardService->RewardsList(dailyRewardConfigID);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto first = entries[i].rewards.empty() ? nullptr : entries[i].rewards.front();
        // Null is stored for an entry without rewards, so that positions here stay equal to
        // positions in the schedule.
        rewardsLocal.push_back(first);
        auto* ticket = Ticket(static_cast<int>(i));
        if (!ticket || !first) continue;
        switch (first->type) {
            case GameElementType::Currency:
                if (first->key == "SOFT") ticket->SetCoinsReward(first->value);
                else if (first->key == "HARD") ticket->SetCashReward(first->value);
                break;
            case GameElementType::Item: ticket->SetItemReward(first->value); break;
            case GameElementType::State: ticket->SetCollectibleReward(first->value); break;
        }
    }

    // Up to seven claims mark that many tickets; above seven the whole row is marked.
    const int collected = presentday > 7 ? static_cast<int>(rewardGrid.size()) : presentday;
    for (int d = 0; d < collected; ++d)
        if (auto* t = Ticket(d)) t->SetCollectedReward();

    // The schedule's entry for today, held to the last entry of a short schedule.
    auto entry = [this](int index) -> std::shared_ptr<GameElementData> {
        // Without this check, size() - 1 would wrap around on an empty schedule.
        if (rewardsLocal.empty()) return nullptr;
        return rewardsLocal[std::min<std::size_t>(static_cast<std::size_t>(index), rewardsLocal.size() - 1)];
    };
    if (presentday > 6) {
        // Runs after the loop above, which has already marked ticket 6 as collected, so the last
        // ticket ends as today's.
        if (auto* t = Ticket(6)) t->SetToDayReward();
        // Index 9 is held to the schedule's end: ten entries give the tenth, seven entries give
        // the seventh.
        todayRewardForCollect = entry(9);
    } else {
        if (auto* t = Ticket(presentday)) {
            if (eligible) t->SetToDayReward();
            else t->SetNextDayReward();
        }
        todayRewardForCollect = entry(presentday);
    }
}

// From day 7 on nothing is marked, and ticket 6 keeps the look the started handler gave it.
void ModalPopupDailyReward::ShowCollected(int day) {
    if (day > 6) return;
    if (auto* t = Ticket(day)) t->SetCollectedReward();
}

void ModalPopupDailyReward::OnClickHandlerCollect() {
    PopupFrame::PlayClose(soundManager.get());
    ShowCollected(presentday);
    // The out animation starts before the claim, so the popup goes away even when the claim yields
    // nothing and is only logged.
    Trigger(PopupFrame::AnimationOut);
    const auto granted = rewardService->CollectReward(dailyRewardConfigID);
    if (granted.empty() || !granted.front()) {
        if (logger) logger->LogError(kTag, " FAIL TO REPORT OR COLLECT .... ");
        return;
    }
    ReportCollected(granted.front()->value, granted.front()->key, false);
}

void ModalPopupDailyReward::ReportCollected(std::int32_t amount, const std::string& currency, bool doubled) {
    if (!deltaDNAEventsService) return;
    const std::vector<TransactionItemData> items{TransactionItemData(1, dailyRewardConfigID, dailyRewardConfigID)};
    const std::vector<VirtualCurrencyData> currencies{VirtualCurrencyData(amount, currency, "GRIND")};
    deltaDNAEventsService->RewardCollectedEvent("DAILY REWARD", &items, &currencies, doubled);
}

void ModalPopupDailyReward::OnClickHandlerDouble() {
    PopupFrame::PlayTap(soundManager.get());
    if (!networkCheck->HasInternetConnection()) {
        networkCheck->ShowNoConnectionPopup();
        return;
    }
    ShowCollected(presentday);
    if (!listeningToVideo_) {
        listeningToVideo_ = true;
        // Added before the request goes out, so an answer given during the dispatch is still
        // heard. The flag keeps repeated presses from adding it twice.
        rewardedAdResultSignal->AddListener(this, &ModalPopupDailyReward::CollectDoubleReward);
    }
    requestRewardedAdsSignal->Dispatch(todayRewardForCollect);
}

void ModalPopupDailyReward::CollectDoubleReward(bool watched, std::shared_ptr<GameElementData> reward) {
    if (watched) {
        const auto granted = rewardService->CollectReward(dailyRewardConfigID);
        if (granted.empty() && logger) logger->LogError(kTag, " FAIL TO REPORT OR COLLECT .... ");
        // CollectReward has made the first grant; this dispatch makes the second, with a clone so
        // that receivers don't share the requested object.
        if (reward) collectGameElementsSignal->Dispatch(GameElementList{reward->Clone()});
        if (deltaDNAEventsService) deltaDNAEventsService->RVWatchedEvent("DAILY REWARD DOUBLE VIDEO");
        // A reward of 50 is reported as 100, the sum of both grants.
        if (reward) ReportCollected(2 * reward->value, reward->key, true);
    }
    Trigger(PopupFrame::AnimationOut);
    // Runs whether or not the video was watched, so each press of the double button that gets
    // through handles one result.
    StopListeningToVideo();
}

void ModalPopupDailyReward::OnClickHandlerClose() {
    Trigger(PopupFrame::AnimationOut);
    PopupFrame::PlayClose(soundManager.get());
}

void ModalPopupDailyReward::OnAnimationOutFinished() {
    if (auto* modal = GetComponent<AppModalView>(); modal && modal->IsOpen()) modal->Close();
}

// Changes only whether the button can be pressed; whether it is visible is decided when the popup
// starts.
void ModalPopupDailyReward::OnAdReady(bool ready) {
    if (auto* b = doubleButton.Get()) b->interactable = ready;
}

}  // namespace Zintar
