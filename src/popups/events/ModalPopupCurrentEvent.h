#pragma once
// The popup of the event the player has joined: banner, time left, six
// progression goals with their prizes and the player's way through them, the
// prizes of the top ranks with the player's rank, a button to the event
// leaderboard and GO, which starts a random level of the event.
//
// Rules:
// - A back-button aware popup without animations: close, back and GO close
//   it at once. Close and back clear the event-mode flag, GO sets it.
// - The event shown is the first current event; the popup is opened only
//   while there is one (a start without one is logged and fills nothing).
// - Goals are taken in ascending order of their thresholds; the number of
//   goals reached is written into the current event's record, which the
//   popup does not save. "GOAL COMPLETE!" shows once every listed goal
//   (at most six) is reached.
// - GO reads the first two entries of the event's level list as a whole-number
//   range [a, b); a list that is shorter, not numeric or not rising is logged
//   and starts nothing (the popup stays, the flag unchanged).
// - The rank text follows the rank request's answer (when the popup still
//   lives); a failed request leaves it as laid out.
// - The time left follows the event shown every frame, and empties once that
//   event has ended (it is then no longer current).
// - Prize pictures are copies of the popup's picture templates; a second
//   start replaces the copies of the first.
#include <memory>
#include <string>
#include <vector>

#include "contracts/economy/GameElementData.h"
#include "contracts/popups/EventPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "economy/items/ItemServices.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "server/images/RemoteImageService.h"
#include "social/events/EventConfigModel.h"
#include "social/events/EventSystemService.h"

namespace Zintar {

class ModalPopupCurrentEvent final : public engine::CopyableComponent<ModalPopupCurrentEvent, BaseModalView> {
public:
    static constexpr const char* GoalComplete = "GOAL COMPLETE!";
    static constexpr int GoalSlots = 6;
    static constexpr int RankTiers = 5;
    // The points marker's anchored x by the number of goals reached (0 to 6).
    static constexpr float bubblePositions[7] = {-290, -190, -55, 70, 210, 340, 430};

    // Layout.
    engine::Ref<engine::RawImage> bannerImage;
    engine::Ref<engine::Text> eventCounter, nextGoalText, nextGoalPointsNumberText;
    engine::Ref<engine::SceneObject> pointsBubble;
    std::vector<engine::Ref<engine::SceneObject>> barArrows, objectiveWonGfx, prizeIcon;
    std::vector<engine::Ref<engine::Text>> pointsGoalTextNotWon, pointsGoalTextWon, prizeTextNotWon, prizeTextWon;
    engine::Ref<engine::Text> winnersPrizeText, prizesYourRank;
    engine::Ref<engine::SceneObject> winnersPrizeImage;
    std::vector<engine::Ref<engine::Text>> topPlaceTiersText, tierRewardsText;
    std::vector<engine::Ref<engine::SceneObject>> tierRewardsImage;
    engine::Ref<engine::SceneObject> softCurrencyImage, mysteryBoxImage, summonDuskoImage, winnerCoinsImage;

    // Injected.
    std::shared_ptr<CurrentEventPopupModalStarted> currentEventPopupModalStarted;
    std::shared_ptr<EventLeaderboardPopupModalStarted> eventLeaderboardPopupModalStarted;
    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<EventConfigModel> eventConfigModel;
    std::shared_ptr<RemoteImageService> remoteImageService;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<MatchStateModel> matchStateModel;
    std::shared_ptr<IModalityManager> modalityManager;

    ModalPopupCurrentEvent() = default;
    ModalPopupCurrentEvent(const ModalPopupCurrentEvent& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnCurrentEventPopupModalStarted();
    void OnClickHandlerClose();
    void OnClickHandlerLeaderboardsButton();
    void OnClickHandlerGoButton();
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

    // The banner's download started on the first frame; none without assets.
    const std::shared_ptr<RemoteImageDownload>& BannerLoad() const { return bannerLoad_; }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    EventStateModel::Row CurrentEvent() const;
    void FillProgression(EventStateData& event);
    void FillRanks(const std::string& eventId);
    // The prize's text(s) and a copy of its picture in the holder; other prizes leave the slot as laid out.
    void FillPrize(const GameElementData& prize, engine::Text* text, engine::Text* secondText,
                   engine::SceneObject* holder, float scale);
    void CopyPicture(engine::SceneObject* holder, const engine::Ref<engine::SceneObject>& picture, float scale);
    void ClearCopies();
    void Close();

    bool listening_ = false;
    // The event whose time left shows; kept once it has ended, so the counter empties.
    std::string shownEventId_;
    std::shared_ptr<RemoteImageDownload> bannerLoad_;
    std::vector<engine::Ref<engine::SceneObject>> copies_;
};

}  // namespace Zintar
