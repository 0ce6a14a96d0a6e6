/*
 * Turns a leaderboard answer into a sorted, coloured list of rows and moves the list to the
 * player's place. The started signal and the Me and Top buttons go through ShowLeaderboard, which
 * empties the list and sends a request. The answer reaches BuildRows, which starts ScrollTo, and
 * that calls Scroll two frames later. BuildRows sets the row list and playerPosition_ together, so
 * a position belongs to the rows it was counted in.
 */
#include "popups/events/ModalPopupEventLeaderboard.h"

#include <algorithm>

#include "platform/engine/Image.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextFormat.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalPopupEventLeaderboard";

// The cast gives null for an empty reference as well as for another kind of widget, so a row laid
// out without this text is filled as far as it goes.
void SetText(const TextWidgetRef& widget, const std::string& value) {
    if (auto* text = dynamic_cast<engine::Text*>(widget.Get())) text->text = value;
}

void Paint(const ImageWidgetRef& widget, engine::Color color) {
    if (auto* image = dynamic_cast<engine::Image*>(widget.Get())) image->color = color;
}

// A missing object or one without a rect counts as height 0.
float Height(const engine::SceneObject* object) {
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->rect().height : 0.0f;
}

}  // namespace

void ModalPopupEventLeaderboard::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(eventLeaderboardPopupModalStarted);
    in.Into(eventSystemService);
    in.IntoOptional(ddnaEventsService);
}

void ModalPopupEventLeaderboard::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(parent);
    map.Remap(rowTemplate);
}

const engine::MessageTable* ModalPopupEventLeaderboard::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages())
            .Add("OnClickHandlerMe", &ModalPopupEventLeaderboard::OnClickHandlerMe)
            .Add("OnClickHandlerTop", &ModalPopupEventLeaderboard::OnClickHandlerTop)
            .Add("OnClickHandlerBack", &ModalPopupEventLeaderboard::OnClickHandlerBack);
    return &table;
}

void ModalPopupEventLeaderboard::AddListeners() {
    GameView::AddListeners();
    // One listener at most: a second one would send two requests for each start.
    if (listening_ || !eventLeaderboardPopupModalStarted) return;
    listening_ = true;
    eventLeaderboardPopupModalStarted->AddListener(this, &ModalPopupEventLeaderboard::OnEventLeaderboardPopupModalStarted);
}

void ModalPopupEventLeaderboard::RemoveListeners() {
    GameView::RemoveListeners();
    if (!listening_) return;
    listening_ = false;
    eventLeaderboardPopupModalStarted->RemoveListener(this,
                                                      &ModalPopupEventLeaderboard::OnEventLeaderboardPopupModalStarted);
}

void ModalPopupEventLeaderboard::OnEventLeaderboardPopupModalStarted() { ShowLeaderboard(false); }
void ModalPopupEventLeaderboard::OnClickHandlerMe() { ShowLeaderboard(false); }
void ModalPopupEventLeaderboard::OnClickHandlerTop() { ShowLeaderboard(true); }

void ModalPopupEventLeaderboard::OnClickHandlerBack() {
    if (auto* modal = GetComponent<AppModalView>(); modal && modal->IsOpen()) modal->Close();
}

void ModalPopupEventLeaderboard::DestroyRows() {
    auto* content = parent.Get();
    if (!content) return;
    auto& transform = content->transform();
    // Runs from the last child to the first because detaching a row shifts the indexes of those
    // behind it.
    for (int i = transform.childCount() - 1; i >= 0; --i) {
        auto& child = transform.GetChild(i)->sceneObject();
        if (&child == rowTemplate.Get()) continue;  // a template laid out in the list stays
        // Detached before it is destroyed, so the content stops counting the row as a child at
        // once, whenever the destruction itself takes effect.
        child.transform().SetParent(nullptr, false);
        engine::Destroy(&child);
    }
}

void ModalPopupEventLeaderboard::ShowLeaderboard(bool top) {
    DestroyRows();
    // These references point at the rows just destroyed and must go with them.
    meAndEventPlayersItems.clear();
    const auto& current = eventSystemService->GetCurrentEvents();
    if (current.empty()) {
        if (logger) logger->LogError(kTag, "No current event to show");
        return;
    }
    // A copy of the id, so nothing below depends on the service's list staying unchanged.
    const std::string eventId = current.front()->id;
    if (ddnaEventsService) ddnaEventsService->LeaderboardEvent(eventId);
    // The answer may come after the popup has gone. The callbacks hold this reference and ask it
    // for the view first, instead of capturing a bare this.
    engine::Ref<ModalPopupEventLeaderboard> self(this);
    auto request = top ? eventSystemService->GetTopLeaderboard(eventId) : eventSystemService->GetRankAndNeighbours(eventId);
    request
        .Then([self](const EventLeaderboardData& answer) {
            if (auto* view = self.Get()) view->BuildRows(answer);
        })
        .Catch([self](const promise::Error& error) {
            if (auto* view = self.Get(); view && view->logger)
                view->logger->LogWarning(kTag, "Leaderboard request failed: " + error.Message());
        });
}

void ModalPopupEventLeaderboard::BuildRows(const EventLeaderboardData& answer) {
    // Emptied again although ShowLeaderboard has done so: after Me and Top in quick succession
    // both requests are under way, and the second answer would otherwise add its rows below those
    // of the first.
    DestroyRows();
    meAndEventPlayersItems.clear();
    // Reset before the early returns, so no position from an earlier answer outlives its rows.
    playerPosition_ = -1;
    auto* content = parent.Get();
    auto* templ = rowTemplate.Get();
    if (!content || !templ) {
        if (logger) logger->LogError(kTag, "The list or its row template is missing");
        return;
    }
    if (answer.leaderboardData) {
        for (const auto& line : *answer.leaderboardData) {
            auto* row = engine::Instantiate(*templ, &content->transform());
            auto* item = row->GetComponent<EventLeaderboardItem>();
            // Every row is a copy of the same template, so a missing item shows on the first line
            // and the whole build stops there.
            if (!item) {
                engine::Destroy(row);
                if (logger) logger->LogError(kTag, "The row template has no EventLeaderboardItem");
                return;
            }
            SetText(item->rank, engine::TextFormat::Format("{0:n0}", line.rank));
            SetText(item->name, line.playerName);
            SetText(item->score, engine::TextFormat::Format("{0:n0}", line.score));
            // The text above is formatted for reading; the sort needs the plain number.
            item->scoreNumber = line.score;
            item->ID = std::to_string(line.playerId);
            meAndEventPlayersItems.emplace_back(item);
        }
    }
    // Stable, so equal scores keep the order of the answer: 50, 80, 50 becomes 80, then the first
    // 50, then the second.
    std::stable_sort(meAndEventPlayersItems.begin(), meAndEventPlayersItems.end(),
                     [](const engine::Ref<EventLeaderboardItem>& a, const engine::Ref<EventLeaderboardItem>& b) {
                         return a->scoreNumber > b->scoreNumber;
                     });
    const std::string playerRank = std::to_string(answer.rank);
    for (int i = 0; i < static_cast<int>(meAndEventPlayersItems.size()); ++i) {
        auto* item = meAndEventPlayersItems[i].Get();
        const auto* rank = dynamic_cast<const engine::Text*>(item->rank.Get());
        if (rank && rank->text == playerRank) {
            Paint(item->background, engine::Color(PlayerColor));
            playerPosition_ = i;
        } else if (i % 2 == 0) {
            Paint(item->background, engine::Color(EvenRowColor));
        }
        auto& placement = item->sceneObject().transform();
        // The copies were added in the answer's order. Moving each one to the end in sorted order
        // makes the order on screen match the list, and the resets of rotation, depth and scale
        // give all rows the same placement.
        placement.SetParent(&content->transform(), false);
        placement.SetLocalRotation(engine::Quaternion::identity());
        auto position = placement.localPosition();
        position.z = 0;
        placement.SetLocalPosition(position);
        placement.SetLocalScale(engine::Vector3(1, 1, 1));
        placement.SetAsLastSibling();
        // A copy of an inactive template starts inactive as well.
        item->sceneObject().SetActive(true);
    }
    // A scroll still waiting from an earlier answer would move the new rows to an old position.
    if (scrolling_) StopCoroutine(scrolling_);
    scrolling_ = StartCoroutine(ScrollTo(engine::Ref<ModalPopupEventLeaderboard>(this), playerPosition_));
}

// Static, with the view passed as a reference that is checked after the wait, so the routine
// touches no member of a view that has gone. The position is passed by value for the rows it was
// started with.
engine::Routine ModalPopupEventLeaderboard::ScrollTo(engine::Ref<ModalPopupEventLeaderboard> view, int position) {
    co_yield nullptr;
    co_yield nullptr;
    if (auto* v = view.Get()) v->Scroll(position);
}

void ModalPopupEventLeaderboard::Scroll(int position) {
    auto* content = parent.Get();
    auto* viewport = content ? content->transform().parent() : nullptr;
    auto* scrollHolder = viewport ? viewport->parent() : nullptr;
    // Stops leftover movement from a drag, which would carry the list on from the place set below.
    // This happens even when there is no player row.
    if (auto* scroll = scrollHolder ? scrollHolder->sceneObject().GetComponent<engine::ScrollRect>() : nullptr)
        scroll->velocity = engine::Vector2(0, 0);
    if (position < 0 || !viewport) return;
    const float v = Height(&viewport->sceneObject());
    const float rows = static_cast<float>(meAndEventPlayersItems.size());
    // Rows that fit need no scrolling: with a viewport of 1000, six rows take 888 and stay put,
    // while seven take 1036 and go on.
    if (!(v < RowPitch * rows)) return;
    const float h = Height(content);
    // A y of -h/2 shows the top of the list and (h - 2v)/2 its end; between them the row's centre
    // is put in the middle of the viewport. With h 2960 and v 1000, position 10 gives -1480 + 1480
    // + 71 - 500 = -429. Position 0 gives -1909 and is held at -1480, position 19 gives 903 and is
    // held at 480.
    const float y = std::min(std::max(-h / 2 + RowPitch * position + RowOffset - v / 2, -h / 2), (h - 2 * v) / 2);
    // Only y is replaced; x and z stay as laid out.
    auto local = content->transform().localPosition();
    local.y = y;
    content->transform().SetLocalPosition(local);
}

}  // namespace Zintar
