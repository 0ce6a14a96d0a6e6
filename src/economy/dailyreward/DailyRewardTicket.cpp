/*
 * Drives one reward tile by switching its children on and off. OnCreate looks the children up, and
 * until then the setters have nothing to act on. Reset puts every child into a known state; after
 * it a look setter chooses background and labels, and a reward setter chooses icon and amount.
 * Reset is also the only method that hides STATE, so a tile that showed a collectible must pass
 * through it before taking another kind.
 */
#include "economy/dailyreward/DailyRewardTicket.h"

#include "platform/engine/Transform.h"

namespace Zintar {

namespace {

// An empty reference is skipped, which lets each look name all its children whether or not the
// template has them.
void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// Switches the whole object that carries the text, not just the text component.
void ShowText(const engine::Ref<engine::Text>& text, bool active) {
    if (auto* t = text.Get()) t->sceneObject().SetActive(active);
}

engine::Ref<engine::SceneObject> Child(engine::Transform& parent, const char* name) {
    auto* child = parent.Find(name);
    return child ? engine::Ref<engine::SceneObject>(&child->sceneObject()) : engine::Ref<engine::SceneObject>();
}

// Only a reference that points at something is looked up in the map; an empty one stays empty.
template <class T>
void Remap(engine::Ref<T>& ref, const engine::CloneMap& map) {
    if (auto* o = ref.Get()) ref = map.Find(o);
}

}  // namespace

// A copy finds its own children when it is created; until then it refers to nothing,
// never to the original's children.
DailyRewardTicket::DailyRewardTicket(const DailyRewardTicket& other) : CopyableComponent(other) {}

void DailyRewardTicket::OnCreate() {
    auto& t = transform();
    BG_White_Top = Child(t, "BG_White_Top");
    TODAY = Child(t, "TODAY");
    BG_Orange = Child(t, "BG_Orange");
    BG_Pink = Child(t, "BG_Pink");
    BG_Green = Child(t, "BG_Green");
    DAY = Child(t, "DAY");
    Mska = Child(t, "Mska");
    COINS = Child(t, "COINS");
    HARDS = Child(t, "HARDS");
    ITEM = Child(t, "ITEM");
    // PRICE is held as its Text component because the amount is written into it, so it cannot go
    // through Child.
    auto* price = t.Find("PRICE");
    PRICE = price ? engine::Ref<engine::Text>(price->sceneObject().GetComponent<engine::Text>())
                  : engine::Ref<engine::Text>();
    Gray_Overlay = Child(t, "Gray_Overlay");
    Checkmark = Child(t, "Checkmark");
    CASH = Child(t, "CASH");
    STATE = Child(t, "STATE");
}

// The list holds pointers to the members, so the references themselves are replaced. PRICE has
// another type and is handled apart. A new child field belongs here as well as in OnCreate.
void DailyRewardTicket::RemapReferences(const engine::CloneMap& map) {
    for (auto* ref : {&BG_White_Top, &TODAY, &BG_Orange, &BG_Pink, &BG_Green, &DAY, &Mska, &COINS, &HARDS, &ITEM,
                      &Gray_Overlay, &Checkmark, &CASH, &STATE})
        Remap(*ref, map);
    Remap(PRICE, map);
}

void DailyRewardTicket::Reset() {
    Show(BG_White_Top, false);
    Show(TODAY, false);
    Show(BG_Orange, false);
    Show(BG_Pink, true);
    Show(BG_Green, false);
    Show(DAY, true);
    Show(Mska, true);
    Show(Gray_Overlay, false);
    Show(Checkmark, false);
    Show(COINS, false);
    Show(HARDS, true);
    Show(ITEM, false);
    Show(CASH, false);
    Show(STATE, false);
    ShowText(PRICE, true);
    // One character, not a literal copied over the old text: GCC 12 takes
    // the latter for a possibly overlapping copy (-Wrestrict) once inlined.
    if (auto* text = PRICE.Get()) text->text.assign(1, '0');
}

// Leaves icon and amount alone, so it can run before or after a reward setter. TODAY takes the
// place of DAY.
void DailyRewardTicket::SetToDayReward() {
    Show(BG_White_Top, true);
    Show(TODAY, true);
    Show(BG_Orange, true);
    Show(BG_Pink, false);
    Show(BG_Green, false);
    Show(DAY, false);
    Show(Gray_Overlay, false);
    Show(Checkmark, false);
}

// Shares the orange background with today's look but keeps the DAY label and hides the white top.
void DailyRewardTicket::SetNextDayReward() {
    Show(BG_White_Top, false);
    Show(TODAY, false);
    Show(BG_Orange, true);
    Show(BG_Pink, false);
    Show(BG_Green, false);
    Show(DAY, true);
    Show(Gray_Overlay, false);
    Show(Checkmark, false);
}

// The only look that turns on the overlay and the checkmark; the other looks switch both off
// again.
void DailyRewardTicket::SetCollectedReward() {
    Show(BG_White_Top, false);
    Show(TODAY, false);
    Show(BG_Orange, false);
    Show(BG_Pink, false);
    Show(BG_Green, true);
    Show(DAY, true);
    Show(Mska, true);
    Show(Gray_Overlay, true);
    Show(Checkmark, true);
}

void DailyRewardTicket::ShowAmount(std::int32_t amount) {
    Show(Mska, true);
    ShowText(PRICE, true);
    if (auto* text = PRICE.Get()) text->text = std::to_string(amount);
}

// Compares addresses, not the objects referred to, so the argument must be one of this tile's own
// four members. A copy of COINS would match none of them and hide all four.
void DailyRewardTicket::ShowIcon(const engine::Ref<engine::SceneObject>& icon) {
    for (const auto* kind : {&COINS, &HARDS, &ITEM, &CASH}) Show(*kind, kind == &icon);
}

void DailyRewardTicket::SetHardsReward(std::int32_t amount) {
    ShowAmount(amount);
    ShowIcon(HARDS);
}

void DailyRewardTicket::SetCoinsReward(std::int32_t amount) {
    ShowAmount(amount);
    ShowIcon(COINS);
}

void DailyRewardTicket::SetItemReward(std::int32_t amount) {
    ShowAmount(amount);
    ShowIcon(ITEM);
}

void DailyRewardTicket::SetCashReward(std::int32_t amount) {
    ShowAmount(amount);
    ShowIcon(CASH);
}

// Does not use ShowIcon, because STATE is not among the four icons it switches.
void DailyRewardTicket::SetCollectibleReward(std::int32_t amount) {
    ShowAmount(amount);
    // "STATE" is the only icon shown; the other four are hidden.
    for (const auto* kind : {&COINS, &HARDS, &ITEM, &CASH}) Show(*kind, false);
    Show(STATE, true);
}

}  // namespace Zintar
