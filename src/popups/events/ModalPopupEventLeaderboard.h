#pragma once
// The leaderboard of the player's current event: the player with the players
// around them ("me", the default) or the top of the bucket. Each row is a copy
// of the row template, sorted by score (highest first); the player's row is
// the one whose rank text equals the answer's rank in plain digits, and the
// list scrolls to it.
//
// Rules:
// - A plain view: it does not answer the back button; Back closes it at once.
// - Every press of Me or Top empties the list and sends a fresh request; each
//   answer replaces the rows under the content object, so the last answer to
//   arrive is the one shown. A failed "me" request leaves the list empty.
// - Rows at even positions get the even-row colour unless they are the
//   player's; odd rows keep the template's colour.
// - The scroll routine waits two frames, stops the scroll view and, when the
//   rows overflow the viewport, centres the player's row within the content's
//   bounds. Without the player's row nothing scrolls.
#include <memory>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/popups/EventPopupSignals.h"
#include "data/records/EventLeaderboardItem.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Color.h"
#include "platform/engine/Routine.h"
#include "social/events/EventSystemService.h"

namespace Zintar {

class ModalPopupEventLeaderboard final : public engine::CopyableComponent<ModalPopupEventLeaderboard, GameView> {
public:
    static constexpr float RowPitch = 148;
    static constexpr float RowOffset = 71;
    static constexpr engine::Color32 PlayerColor{255, 192, 0, 255};
    static constexpr engine::Color32 EvenRowColor{204, 243, 255, 255};

    // Layout: the scroll view's content object (its parent the viewport, whose
    // parent carries the scroll view) and the row copied for each line.
    engine::Ref<engine::SceneObject> parent;
    engine::Ref<engine::SceneObject> rowTemplate;

    // The rows built from the last answer, in the order shown.
    std::vector<engine::Ref<EventLeaderboardItem>> meAndEventPlayersItems;

    // Injected.
    std::shared_ptr<EventLeaderboardPopupModalStarted> eventLeaderboardPopupModalStarted;
    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<DeltaDNAEventsService> ddnaEventsService;

    ModalPopupEventLeaderboard() { meAndEventPlayersItems.reserve(30); }
    ModalPopupEventLeaderboard(const ModalPopupEventLeaderboard& other)
        : CopyableComponent(other), parent(other.parent), rowTemplate(other.rowTemplate) {
        meAndEventPlayersItems.reserve(30);
    }

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnEventLeaderboardPopupModalStarted();
    void OnClickHandlerMe();
    void OnClickHandlerTop();
    void OnClickHandlerBack();
    void ShowLeaderboard(bool top);

    // The position of the player's row in the last answer shown; -1 when none.
    int PlayerPosition() const { return playerPosition_; }

protected:
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void DestroyRows();
    void BuildRows(const EventLeaderboardData& answer);
    static engine::Routine ScrollTo(engine::Ref<ModalPopupEventLeaderboard> view, int position);
    void Scroll(int position);

    bool listening_ = false;
    int playerPosition_ = -1;
    engine::RoutineHandle scrolling_;
};

}  // namespace Zintar
