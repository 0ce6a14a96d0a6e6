/*
 * Shows the running event: its banner, time left, progress through the goals and rank prizes, with
 * buttons to the leaderboard and into an event level. The banner load begins at the view's start
 * and the counter is refreshed on each update, while goals and ranks are filled anew each time the
 * started signal arrives. Prize pictures are duplicates placed in holders and tracked in copies_,
 * so that the next filling can remove them first. The player's rank arrives later through a
 * promise that must outlive neither check nor view, hence the weak-style reference it captures.
 */
#include "popups/events/ModalPopupCurrentEvent.h"

#include <algorithm>
#include <charconv>

#include "contracts/levelflow/LevelLoader.h"
#include "data/records/EventModeGlobalVars.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextFormat.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"
#include "social/eventviews/BannerRoutine.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalPopupCurrentEvent";

// Groups the digits in thousands and drops decimals, so 12500 reads as 12,500.
std::string Grouped(int value) { return engine::TextFormat::Format("{0:n0}", value); }

// Gives null for an index outside the list or an empty reference. SetText, FillPrize and
// CopyPicture accept that null, so a template with fewer slots is filled as far as it goes.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[index].Get();
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Sorts a copy and leaves the configuration as it is. Entries with equal values keep their
// configured order.
std::vector<EventPrizeData> Ascending(const std::vector<EventPrizeData>& prizes) {
    auto sorted = prizes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EventPrizeData& a, const EventPrizeData& b) { return a.value < b.value; });
    return sorted;
}

// The whole number the entry holds; none for anything else (signs, blanks or trailing text included).
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Text after the digits, as in "12a", leaves ptr short of the end, and a number too large for
    // int sets ec; both count as no number.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Copies layout references only. The injected services, the banner load, the tracked copies and
// the listening flag start fresh, so a clone doesn't clear pictures that belong to its source.
ModalPopupCurrentEvent::ModalPopupCurrentEvent(const ModalPopupCurrentEvent& other)
    : CopyableComponent(other),
      bannerImage(other.bannerImage),
      eventCounter(other.eventCounter),
      nextGoalText(other.nextGoalText),
      nextGoalPointsNumberText(other.nextGoalPointsNumberText),
      pointsBubble(other.pointsBubble),
      barArrows(other.barArrows),
      objectiveWonGfx(other.objectiveWonGfx),
      prizeIcon(other.prizeIcon),
      pointsGoalTextNotWon(other.pointsGoalTextNotWon),
      pointsGoalTextWon(other.pointsGoalTextWon),
      prizeTextNotWon(other.prizeTextNotWon),
      prizeTextWon(other.prizeTextWon),
      winnersPrizeText(other.winnersPrizeText),
      prizesYourRank(other.prizesYourRank),
      winnersPrizeImage(other.winnersPrizeImage),
      topPlaceTiersText(other.topPlaceTiersText),
      tierRewardsText(other.tierRewardsText),
      tierRewardsImage(other.tierRewardsImage),
      softCurrencyImage(other.softCurrencyImage),
      mysteryBoxImage(other.mysteryBoxImage),
      summonDuskoImage(other.summonDuskoImage),
      winnerCoinsImage(other.winnerCoinsImage) {}

void ModalPopupCurrentEvent::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(currentEventPopupModalStarted);
    in.Into(eventLeaderboardPopupModalStarted);
    in.Into(eventSystemService);
    in.Into(eventConfigModel);
    in.Into(remoteImageService);
    in.Into(itemServices);
    in.Into(matchStateModel);
    in.Into(modalityManager);
}

void ModalPopupCurrentEvent::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(bannerImage);
    map.Remap(eventCounter);
    map.Remap(nextGoalText);
    map.Remap(nextGoalPointsNumberText);
    map.Remap(pointsBubble);
    // The references are of different types, and a braced list in a loop needs a single one, hence
    // one loop for objects and one for texts.
    for (auto* list : {&barArrows, &objectiveWonGfx, &prizeIcon, &tierRewardsImage})
        for (auto& ref : *list) map.Remap(ref);
    for (auto* list : {&pointsGoalTextNotWon, &pointsGoalTextWon, &prizeTextNotWon, &prizeTextWon, &topPlaceTiersText,
                       &tierRewardsText})
        for (auto& ref : *list) map.Remap(ref);
    map.Remap(winnersPrizeText);
    map.Remap(prizesYourRank);
    map.Remap(winnersPrizeImage);
    map.Remap(softCurrencyImage);
    map.Remap(mysteryBoxImage);
    map.Remap(summonDuskoImage);
    map.Remap(winnerCoinsImage);
}

const engine::MessageTable* ModalPopupCurrentEvent::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnClickHandlerClose", &ModalPopupCurrentEvent::OnClickHandlerClose)
            .Add("OnClickHandlerLeaderboardsButton", &ModalPopupCurrentEvent::OnClickHandlerLeaderboardsButton)
            .Add("OnClickHandlerGoButton", &ModalPopupCurrentEvent::OnClickHandlerGoButton);
    return &table;
}

void ModalPopupCurrentEvent::AddListeners() {
    BaseModalView::AddListeners();
    // The flag prevents a double subscription, and the null check covers a view that has not been
    // injected.
    if (listening_ || !currentEventPopupModalStarted) return;
    listening_ = true;
    currentEventPopupModalStarted->AddListener(this, &ModalPopupCurrentEvent::OnCurrentEventPopupModalStarted);
}

void ModalPopupCurrentEvent::RemoveListeners() {
    BaseModalView::RemoveListeners();
    if (!listening_) return;
    listening_ = false;
    currentEventPopupModalStarted->RemoveListener(this, &ModalPopupCurrentEvent::OnCurrentEventPopupModalStarted);
}

// Takes the first of the current events as the one to show. Null means either no service or no
// current event, and callers must check for it.
EventStateModel::Row ModalPopupCurrentEvent::CurrentEvent() const {
    if (!eventSystemService) return nullptr;
    const auto& current = eventSystemService->GetCurrentEvents();
    return current.empty() ? nullptr : current.front();
}

void ModalPopupCurrentEvent::OnStart() {
    BaseModalView::OnStart();
    if (!itemServices) return;  // joined no context
    itemServices->Init();
    const auto event = CurrentEvent();
    if (!event) return;
    const auto& assets = eventConfigModel->GetAssets(event->id);
    if (assets.empty()) {
        if (logger) logger->LogError(kTag, engine::TextFormat::Format("{0} {1} {2}", "Event with id", event->id,
                                                                      "has no assets defined"));
        return;
    }
    // The first asset is used as the banner. The load is kept in a member as well as being handed
    // to the coroutine that sets the image.
    bannerLoad_ = remoteImageService->LoadRemoteImage(assets.front());
    if (bannerLoad_) StartCoroutine(SetBanner(bannerLoad_, bannerImage));
}

void ModalPopupCurrentEvent::OnUpdate() {
    auto* counter = eventCounter.Get();
    if (!counter || !eventSystemService) return;
    // The last known id is kept, so the counter goes on showing that event's time after it has
    // left the current list.
    if (const auto event = CurrentEvent()) shownEventId_ = event->id;
    if (shownEventId_.empty()) return;
    counter->text = eventSystemService->TimeUntilEventEndsFormatted(shownEventId_, EventSystemService::DailyTimeFormat,
                                                                    EventSystemService::IntraDayTimeFormat);
}

void ModalPopupCurrentEvent::OnCurrentEventPopupModalStarted() {
    const auto event = CurrentEvent();
    if (!event) {
        if (logger) logger->LogError(kTag, "Started without a current event");
        return;
    }
    // Must come before the filling: otherwise each new start would put another picture on top of
    // the last one in every holder.
    ClearCopies();
    FillProgression(*event);
    FillRanks(event->id);
}

void ModalPopupCurrentEvent::FillProgression(EventStateData& event) {
    const auto prizes = Ascending(eventConfigModel->GetProgressionPrizes(event.id));
    const int listed = std::min<int>(GoalSlots, static_cast<int>(prizes.size()));
    int reached = 0;
    for (int k = 0; k < listed; ++k) {
        const auto& prize = prizes[k];
        SetText(At(pointsGoalTextNotWon, k), Grouped(prize.value));
        SetText(At(pointsGoalTextWon, k), Grouped(prize.value));
        // Goals are in ascending order, so this ends as the count of goals reached. With goals
        // 100, 250 and 500 and a score of 300, it is 2.
        if (event.score >= prize.value) reached = k + 1;
        FillPrize(prize.prize, At(prizeTextNotWon, k), At(prizeTextWon, k), At(prizeIcon, k), 1.0f);
    }
    // Runs over all slots and not just the listed ones, so marks in slots without a prize are
    // switched off too.
    for (int k = 0; k < GoalSlots; ++k) {
        if (auto* arrow = At(barArrows, k)) arrow->SetActive(k < reached);
        if (auto* won = At(objectiveWonGfx, k)) won->SetActive(k < reached);
    }
    // The event is passed by reference, so the count is written into the event's own state and not
    // just shown.
    event.progressionIndex = reached;

    // With two of three goals reached, prizes[2] is the next one. The comparison also covers an
    // empty prize list, which shows the completed text, and keeps prizes[reached] in range.
    SetText(nextGoalText.Get(), reached >= listed ? std::string(GoalComplete)
                                                  : "NEXT GOAL: " + std::to_string(prizes[reached].value) + " FOOD");
    if (auto* bubble = pointsBubble.Get()) {
        // The index runs from 0 for no goal up to GoalSlots for all of them, so the table needs
        // one position more than there are slots.
        const float x = bubblePositions[reached];
        if (auto* rect = bubble->GetComponent<engine::RectTransform>()) {
            // Only x moves; the height set in the layout is kept, here and in the branch for
            // objects without a RectTransform.
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        } else {
            auto position = bubble->transform().localPosition();
            position.x = x;
            bubble->transform().SetLocalPosition(position);
        }
    }
    SetText(nextGoalPointsNumberText.Get(), std::to_string(event.score));
}

void ModalPopupCurrentEvent::FillRanks(const std::string& eventId) {
    const auto prizes = Ascending(eventConfigModel->GetRankPrizes(eventId));
    // The answer may come after the view is destroyed. The callbacks hold this reference instead
    // of a bare pointer and do nothing when it no longer resolves.
    engine::Ref<ModalPopupCurrentEvent> self(this);
    eventSystemService->GetRankAndNeighbours(eventId)
        .Then([self](const EventLeaderboardData& answer) {
            if (auto* view = self.Get()) SetText(view->prizesYourRank.Get(), Grouped(answer.rank));
        })
        .Catch([self](const promise::Error& error) {
            if (auto* view = self.Get(); view && view->logger)
                view->logger->LogWarning(kTag, "Rank request failed: " + error.Message());
        });

    // Placed after the request, so the player's rank is still shown for an event without rank
    // prizes.
    if (prizes.empty()) return;
    SetText(winnersPrizeText.Get(), Grouped(prizes.front().prize.value) + " COINS");
    CopyPicture(winnersPrizeImage.Get(), winnerCoinsImage, 1.0f);
    // The lowest value is the winner's prize, shown above, so tier t takes prizes[t + 1]. With
    // three prizes, tiers 0 and 1 are filled and later tiers keep what they had.
    for (int t = 0; t < RankTiers && t + 1 < static_cast<int>(prizes.size()); ++t) {
        const auto& prize = prizes[t + 1];
        SetText(At(topPlaceTiersText, t), Grouped(prize.value));
        FillPrize(prize.prize, At(tierRewardsText, t), nullptr, At(tierRewardsImage, t), 0.7f);
    }
}

void ModalPopupCurrentEvent::FillPrize(const GameElementData& prize, engine::Text* text, engine::Text* secondText,
                                       engine::SceneObject* holder, float scale) {
    std::string shown;
    const engine::Ref<engine::SceneObject>* picture = nullptr;
    if (prize.type == GameElementType::Currency) {
        shown = Grouped(prize.value);
        picture = &softCurrencyImage;
    } else if (prize.type == GameElementType::Item && prize.key == "MysteryBox") {
        // The box is shown by name, without its amount, unlike the other two kinds.
        shown = "Lunch Box";
        picture = &mysteryBoxImage;
    } else if (prize.type == GameElementType::Item && prize.key == ItemServices::SummonDuskoId) {
        shown = Grouped(prize.value);
        picture = &summonDuskoImage;
    } else {
        // A prize of another kind leaves the texts and the holder untouched.
        return;
    }
    SetText(text, shown);
    SetText(secondText, shown);
    CopyPicture(holder, *picture, scale);
}

void ModalPopupCurrentEvent::CopyPicture(engine::SceneObject* holder, const engine::Ref<engine::SceneObject>& picture,
                                         float scale) {
    if (!holder) return;
    const int before = holder->transform().childCount();
    itemServices->SetImageDuplicateOnItemHolder(holder, picture.Get(), scale);
    const int after = holder->transform().childCount();
    // The copy is recognised by the growth in the child count and taken to be the last child. If
    // nothing was added, nothing is tracked, so ClearCopies can't remove a child that belongs to
    // the layout.
    if (after > before) copies_.emplace_back(&holder->transform().GetChild(after - 1)->sceneObject());
}

void ModalPopupCurrentEvent::ClearCopies() {
    for (const auto& copy : copies_)
        if (auto* object = copy.Get()) {
            // Detaching first takes the copy out of the holder at once, so the child counts in
            // CopyPicture don't depend on when the destruction takes effect.
            object->transform().SetParent(nullptr, false);
            engine::Destroy(object);
        }
    copies_.clear();
}

void ModalPopupCurrentEvent::Close() {
    if (auto* modal = GetComponent<AppModalView>(); modal && modal->IsOpen()) modal->Close();
}

void ModalPopupCurrentEvent::OnClickHandlerClose() {
    // Leaving through the close button or the back button also ends event mode, so a level started
    // later isn't taken for an event level.
    EventModeGlobalVars::isLevelEventMode() = false;
    Close();
}

bool ModalPopupCurrentEvent::HandleBackButtonPress() {
    OnClickHandlerClose();
    return true;
}

void ModalPopupCurrentEvent::OnClickHandlerLeaderboardsButton() {
    // This popup is not closed here. The started signal is handed along with the path of the popup
    // to open.
    PopupFrame::Open(modalityManager.get(), PopupPaths::EventLeaderboard, IModalMaskType::Masked, true, false,
                     eventLeaderboardPopupModalStarted);
}

void ModalPopupCurrentEvent::OnClickHandlerGoButton() {
    const auto event = CurrentEvent();
    if (!event) return;
    const auto& levels = eventConfigModel->GetLevels(event->id);
    // Both bounds come from the first two entries, and any further ones are ignored. With fewer
    // than two entries both stay empty and the check below stops the start.
    const auto first = levels.size() >= 2 ? WholeNumber(levels[0]) : std::nullopt;
    const auto second = levels.size() >= 2 ? WholeNumber(levels[1]) : std::nullopt;
    // Checked before anything is changed, so a bad range leaves the popup open and the event mode
    // as it was. Equal bounds are refused too.
    if (!first || !second || *first >= *second) {
        if (logger)
            logger->LogError(kTag, "Event " + event->id +
                                       " has no level range (two whole numbers, the first below the second)");
        return;
    }
    // Closing may take the view down: hold what the start needs first.
    const auto match = matchStateModel;
    EventModeGlobalVars::isLevelEventMode() = true;
    // Calls Close directly, since OnClickHandlerClose would set the event mode back to false.
    Close();
    const int level = engine::Random::Range(*first, *second);
    // From the close onwards only locals and static calls are used, so these steps still work if
    // the view is gone.
    match->StartMatchInLevel(std::to_string(level));
    LevelLoaderBase::LoadLevel();
}

}  // namespace Zintar
