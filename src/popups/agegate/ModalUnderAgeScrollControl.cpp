/*
 * Builds a scrolling number wheel and keeps it moving, snapping and readable. OnStart clones the
 * template into a column of entries; from then on the anchors report which entry touches them
 * through the Set...Element methods, into slots shared by the whole file. Each OnUpdate runs the
 * armed callbacks first, then checks whether a drag has slowed, sets the arrows' visibility, moves
 * the list for a clicked arrow and hides numbers outside the view. Snap and SelectedYear both
 * depend on the centre slot: one pulls that entry to the centre anchor, the other parses its text.
 */
#include "popups/agegate/ModalUnderAgeScrollControl.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/engine/Collider2D.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {

// A bare pointer, so OnDestroyed has to clear it before the wheel is gone.
ModalUnderAgeScrollControl* live = nullptr;
engine::Ref<engine::SceneObject> upSlot;
engine::Ref<engine::SceneObject> centreSlot;
engine::Ref<engine::SceneObject> downSlot;

// Finds the number by the child's name, so the template must keep a child called "YearNumberText";
// callers treat nullptr as an entry without a number.
engine::Text* NumberText(engine::SceneObject& entry) {
    auto* child = entry.transform().Find("YearNumberText");
    return child ? child->sceneObject().GetComponent<engine::Text>() : nullptr;
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Copies the links and the snap width only. Movement flags, limits and the updater start fresh,
// because the updater's callbacks are bound to the wheel that added them.
ModalUnderAgeScrollControl::ModalUnderAgeScrollControl(const ModalUnderAgeScrollControl& other)
    : CopyableComponent(other),
      scrollView(other.scrollView),
      ItemTamplateYear(other.ItemTamplateYear),
      ParentAnch(other.ParentAnch),
      UpAnch(other.UpAnch),
      CentarAnch(other.CentarAnch),
      DownAnch(other.DownAnch),
      ArrowUpButton(other.ArrowUpButton),
      ArrowDownButton(other.ArrowDownButton),
      snapAreaWidth(other.snapAreaWidth) {}

// Covers the same eight links as the copy constructor; a new link has to be added in both places,
// or a clone misses it.
void ModalUnderAgeScrollControl::RemapReferences(const engine::CloneMap& map) {
    map.Remap(scrollView);
    map.Remap(ItemTamplateYear);
    map.Remap(ParentAnch);
    map.Remap(UpAnch);
    map.Remap(CentarAnch);
    map.Remap(DownAnch);
    map.Remap(ArrowUpButton);
    map.Remap(ArrowDownButton);
}

const engine::MessageTable* ModalUnderAgeScrollControl::Messages() const {
    // OnBeginDrag has two overloads, so the cast picks the one without arguments.
    static const engine::MessageTable table = engine::MessageTable()
                                                  .Add("OnClickArrowUP", &ModalUnderAgeScrollControl::OnClickArrowUP)
                                                  .Add("OnClickArrowDOWN", &ModalUnderAgeScrollControl::OnClickArrowDOWN)
                                                  .Add("OnBeginDrag", static_cast<void (ModalUnderAgeScrollControl::*)()>(&ModalUnderAgeScrollControl::OnBeginDrag))
                                                  .Add("OnDrag", &ModalUnderAgeScrollControl::OnDrag)
                                                  .Add("OnEndDrag", &ModalUnderAgeScrollControl::OnEndDrag);
    return &table;
}

ModalUnderAgeScrollControl* ModalUnderAgeScrollControl::Control() { return live; }
void ModalUnderAgeScrollControl::SetUPElement(engine::SceneObject* entry) {
    upSlot = engine::Ref<engine::SceneObject>(entry);
}
void ModalUnderAgeScrollControl::SetCENTARElement(engine::SceneObject* entry) {
    centreSlot = engine::Ref<engine::SceneObject>(entry);
}
void ModalUnderAgeScrollControl::SetDOWNElement(engine::SceneObject* entry) {
    downSlot = engine::Ref<engine::SceneObject>(entry);
}
engine::SceneObject* ModalUnderAgeScrollControl::UpElement() { return upSlot.Get(); }
engine::SceneObject* ModalUnderAgeScrollControl::CentarElement() { return centreSlot.Get(); }
engine::SceneObject* ModalUnderAgeScrollControl::DownElement() { return downSlot.Get(); }
void ModalUnderAgeScrollControl::ResetForTests() {
    live = nullptr;
    upSlot = {};
    centreSlot = {};
    downSlot = {};
}

std::string ModalUnderAgeScrollControl::EntryText(int i) {
    // Without this case entry -100 would read "0". Examples: -99 gives "1", -1 gives "99", 0 gives
    // "--" and 1 gives "1".
    if (i == FirstEntry || i == 0) return "--";
    return std::to_string(i < 0 ? i + 100 : i);
}

int ModalUnderAgeScrollControl::SelectedYear() const {
    auto* entry = centreSlot.Get();
    auto* text = entry ? NumberText(*entry) : nullptr;
    if (!text) return 0;
    const std::string& s = text->text;
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be a number: "--" fails to parse, and digits followed by anything else
    // stop short of the end.
    if (error != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

void ModalUnderAgeScrollControl::OnCreate() { live = this; }

void ModalUnderAgeScrollControl::OnDestroyed() {
    // A newer wheel may already have taken the place; destroying the older one must not clear it.
    if (live == this) live = nullptr;
}

// Places entry k, counted from 0 at the top, by its centre below the content's top edge. With
// height 100 and room 200, entry 0 lies at -250 and entry 1 at -350.
void ModalUnderAgeScrollControl::LayOut(engine::SceneObject& entry, int k, float height, float room) {
    auto* rect = entry.GetComponent<engine::RectTransform>();
    if (!rect) rect = entry.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 0.5f});
    if (rect->sizeDelta().y <= 0) rect->SetSizeDelta({rect->sizeDelta().x, height});
    rect->SetAnchoredPosition({0, -(room + height * (static_cast<float>(k) + 0.5f))});
    // Added after the size is set, since the box takes its size from the rectangle at this moment.
    // A collider the template brought along is kept.
    if (!entry.GetComponent<engine::Collider2D>()) entry.AddComponent<engine::BoxCollider2D>(rect->rect().size());
}

void ModalUnderAgeScrollControl::OnStart() {
    auto* view = scrollView.Get();
    if (view) view->verticalNormalizedPosition = 0.5f;
    if (auto* tmpl = ItemTamplateYear.Get()) {
        if (auto* text = NumberText(*tmpl)) text->text = "--";
        auto* parent = ParentAnch.Get();
        auto* tmplRect = tmpl->GetComponent<engine::RectTransform>();
        const float height =
            tmplRect && tmplRect->sizeDelta().y > 0 ? tmplRect->sizeDelta().y : DefaultEntryHeight;
        // Room at both ends, so the first and the last entry can sit on the centre line.
        engine::RectTransform* viewRect = nullptr;
        if (view) viewRect = view->viewport.Get() ? view->viewport.Get() : view->sceneObject().GetComponent<engine::RectTransform>();
        // A viewport 500 high with entries of 100 leaves (500 - 100) / 2 = 200 at each end; one
        // shorter than an entry leaves 0.
        const float room = viewRect ? std::max(0.0f, (viewRect->rect().height - height) / 2) : 0;
        // Both bounds count, so there are 100 - (-100) + 1 = 201 entries: at height 100 and room
        // 200 the content becomes 400 + 20100 = 20500 high.
        if (auto* content = parent ? parent->GetComponent<engine::RectTransform>() : nullptr)
            content->SetSizeDelta({content->sizeDelta().x, 2 * room + height * (LastEntry - FirstEntry + 1)});
        for (int i = FirstEntry; i <= LastEntry; ++i) {
            auto* entry = engine::Instantiate(*tmpl, parent ? &parent->transform() : nullptr, false);
            entry->SetName("item_" + std::to_string(i));
            // An inactive template still has to give visible entries.
            entry->SetActive(true);
            if (parent) LayOut(*entry, i - FirstEntry, height, room);
            entry->transform().SetLocalScale({EntryScale, EntryScale, EntryScale});
            if (auto* text = NumberText(*entry)) text->text = EntryText(i);
        }
        // The template is the source of each clone, so it goes only after the loop.
        engine::Destroy(tmpl);
    }
    updater.Add(Updater::Of(this, &ModalUnderAgeScrollControl::Idle));
    if (auto* centre = CentarAnch.Get()) {
        const float y = centre->transform().position().y;
        // The window is fixed at start: an anchor at y 3 with width 0.05 accepts entries between
        // 2.95 and 3.05.
        topSnapAreaLimit = y + snapAreaWidth;
        bottomSnapAreaLimit = y - snapAreaWidth;
    }
}

void ModalUnderAgeScrollControl::OnUpdate() {
    // Runs before the arming steps below, so a snap armed in this frame first pulls in the next
    // one.
    updater.Invoke();
    if (subsscribeOnSnapMethod) {
        auto* view = scrollView.Get();
        if (!view || view->velocity.y <= SnapVelocity) {
            ArmSnap();
            // Clearing the flag arms the snap once per drag instead of in each slow frame.
            subsscribeOnSnapMethod = false;
        }
    }
    if (auto* list = ParentAnch.Get()) {
        const float y = list->transform().localPosition().y;
        const bool upShown = y > UpArrowHiddenAtOrBelow;
        const bool downShown = y < DownArrowHiddenAtOrAbove;
        SetShown(ArrowUpButton, upShown);
        SetShown(ArrowDownButton, downShown);
    }
    if (moveUP && numOfPoint <= ArrowFrames) {
        // A click sets the count to 0 and the steps run for 0 to 10. The last step arms the snap
        // and still moves the list, so one upward run covers 11 x -12 = -132.
        if (numOfPoint == ArrowFrames) {
            moveUP = false;
            ArmSnap();
            subsscribeOnSnapMethod = false;
        }
        MoveList(UpStep);
        ++numOfPoint;
    }
    if (moveDOWN && numOfPoint <= ArrowFrames) {
        // Same course as the upward run, with 11 x 13 = 143 in total.
        if (numOfPoint == ArrowFrames) {
            moveDOWN = false;
            ArmSnap();
            subsscribeOnSnapMethod = false;
        }
        MoveList(DownStep);
        ++numOfPoint;
    }
    HideOutsideView();
}

// Compares each entry's centre with the view's bottom and top edges; one exactly on an edge still
// shows. Only the text is switched off, so the entry stays active and its collider can still reach
// the anchors.
void ModalUnderAgeScrollControl::HideOutsideView() {
    auto* view = scrollView.Get();
    auto* list = ParentAnch.Get();
    if (!view || !list) return;
    auto* viewRect = view->viewport.Get() ? view->viewport.Get() : view->sceneObject().GetComponent<engine::RectTransform>();
    if (!viewRect) return;
    const float base = viewRect->transform().position().y;
    const auto r = viewRect->rect();
    const float bottom = base + r.y;
    const float top = base + r.y + r.height;
    auto& content = list->transform();
    for (int i = 0; i < content.childCount(); ++i) {
        auto& entry = content.GetChild(i)->sceneObject();
        auto* text = NumberText(entry);
        if (!text) continue;
        const float y = entry.transform().position().y;
        text->SetEnabled(y >= bottom && y <= top);
    }
}

void ModalUnderAgeScrollControl::MoveList(float dy) {
    if (auto* list = ParentAnch.Get()) {
        auto p = list->transform().localPosition();
        p.y += dy;
        list->transform().SetLocalPosition(p);
    }
}

void ModalUnderAgeScrollControl::ArmSnap() {
    const auto snap = Updater::Of(this, &ModalUnderAgeScrollControl::Snap);
    // Removing first keeps a single Snap in the updater however often it is armed; two would pull
    // twice per frame.
    updater.Remove(snap);
    updater.Add(snap);
}

bool ModalUnderAgeScrollControl::SnapArmed() const {
    return updater.Count(Updater::Of(const_cast<ModalUnderAgeScrollControl*>(this), &ModalUnderAgeScrollControl::Snap)) > 0;
}

void ModalUnderAgeScrollControl::Snap() {
    auto* entry = centreSlot.Get();
    auto* centre = CentarAnch.Get();
    auto* list = ParentAnch.Get();
    // Returns without disarming, so the snap waits until an anchor has filled the centre slot.
    if (!entry || !centre || !list) return;
    const float dt = engine::Time::deltaTime();
    const float d = centre->transform().position().y - entry->transform().position().y;
    auto p = list->transform().position();
    // Moves the whole list by a share of the gap: a gap of 2 with dt 0.02 gives 2 x 5 x 0.02 =
    // 0.2, a tenth of it. The pull weakens as the entry comes closer.
    p.y += d * SnapEase * dt;
    list->transform().SetPosition(p);
    // Read again after the move, because the entry travels with the list.
    const float y = entry->transform().position().y;
    if (y > bottomSnapAreaLimit && y < topSnapAreaLimit) {
        acumalateToUnsubscribeUpdater += dt;
        if (acumalateToUnsubscribeUpdater >= SettleTime) {
            acumalateToUnsubscribeUpdater = 0;
            updater.Remove(Updater::Of(this, &ModalUnderAgeScrollControl::Snap));
        }
    }
}

void ModalUnderAgeScrollControl::OnBeginDrag() {
    subsscribeOnSnapMethod = true;
    // An armed snap would pull against the finger. The centre slot is left filled, so SelectedYear
    // and the next snap still have an entry.
    updater.Remove(Updater::Of(this, &ModalUnderAgeScrollControl::Snap));
    upSlot = {};
    downSlot = {};
}

void ModalUnderAgeScrollControl::OnClickArrowUP() {
    moveUP = true;
    // A click during a run starts the count again, which lengthens the run.
    numOfPoint = 0;
}

void ModalUnderAgeScrollControl::OnClickArrowDOWN() {
    moveDOWN = true;
    numOfPoint = 0;
}

}  // namespace Zintar
