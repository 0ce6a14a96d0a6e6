/*
 * Turns the rewards of one schedule into three lists of ids and fills one scroll panel from each.
 * The start signal brings the schedule id; its handler sorts first, then fills the panels, then
 * starts the in animation. Sorting keeps only ids, and the row filler looks each one up again in
 * the item or collectible configuration for its picture, amount and text. The view listens only
 * while it is both registered with its context and enabled. Closing runs through the animator: the
 * button sets a trigger and the out-finished signal closes the modal.
 */
#include "popups/mysterybox/ModalMysteryBoxPrizeListView.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalMysteryBoxPrizeListView";
// Path from a panel to the parent of its rows. It must match the scene, because a panel without it
// is skipped without a log entry.
constexpr const char* kRows = "ScrollView/ViewPort/ListOfItems";

// Puts a comma before a digit when the number of digits from it to the end is a multiple of three.
// For 1234567 that happens at index 1 (six left) and index 4 (three left), giving 1,234,567. The
// test i > 0 keeps a comma from leading a text such as 123456. The sign is put back last, so it is
// not counted as a digit.
std::string Grouped(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// true or false, any case; none for another text.
std::optional<bool> ParseBool(const std::optional<std::string>& value) {
    std::string v = value.value_or("");
    // tolower is defined only for values an unsigned char can hold, hence the unsigned parameter
    // for a char that may be negative.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (v == "true") return true;
    if (v == "false") return false;
    return std::nullopt;
}

using PrizeType = ModalMysteryBoxPrizeListView::PrizeType;
// Case matters here, unlike in ParseBool: "RARE" is a kind, "rare" gives none and makes the
// sorting stop. NONE is a valid kind that no list takes, so an entry can carry it without being
// shown.
std::optional<PrizeType> ParsePrizeType(const std::optional<std::string>& value) {
    const std::string v = value.value_or("");
    if (v == "NONE") return PrizeType::NONE;
    if (v == "RARE") return PrizeType::RARE;
    if (v == "SPECIAL") return PrizeType::SPECIAL;
    if (v == "COMMON") return PrizeType::COMMON;
    return std::nullopt;
}

}  // namespace

// Only references into the scene are remapped; the three sprites are shared pointers, which a
// copied row shares with its source.
void MysteryRareItem::RemapReferences(const engine::CloneMap& map) {
    map.Remap(iconImage);
    map.Remap(discText);
    map.Remap(amountText);
}

// A name other than these three leaves the sprite the row already has.
void MysteryRareItem::SetImageIcon(const std::string& name) {
    auto* icon = iconImage.Get();
    if (!icon) return;
    if (name == "hardCurrencyImage") icon->sprite = hardCurrencyImage;
    else if (name == "softCurrencyImage") icon->sprite = softCurrencyImage;
    else if (name == "tokenImage") icon->sprite = tokenImage;
}

// Virtual, because SetItem fills rare and special rows through a MysteryRareItem pointer and the
// special row leaves out the "x".
void MysteryRareItem::SetAmountPrice(const std::string& text) {
    if (auto* t = amountText.Get()) t->text = "x" + text;
}

void MysteryRareItem::SetDescriptionText(const std::string& text) {
    if (auto* t = discText.Get()) t->text = text;
}

void MysterySpecialItem::SetAmountPrice(const std::string& text) {
    if (auto* t = amountText.Get()) t->text = text;
}

void MysteryCommonItem::SetImageIcon(const std::string& name) {
    auto* icon = iconImage.Get();
    if (!icon) return;
    // Null entries in the list are skipped, and the first sprite with the name wins.
    for (const auto& sprite : spriteListRewards)
        if (sprite && sprite->name() == name) {
            icon->sprite = sprite;
            return;
        }
    icon->sprite = tempS;
}

void ModalMysteryBoxPrizeListView::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(rewardService);
    in.Into(itemConfigModel);
    in.Into(collectibleConfigModel);
    in.Into(modalMysteryBoxPrizeListStarted);
    in.Into(modalMysteryBoxPrizeListOutFinished);
}

// Covers the same five references the copy constructor copies. A new scene reference needs both
// places, or a clone would lose it or keep pointing at the source's object.
void ModalMysteryBoxPrizeListView::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(rarePanel);
    map.Remap(specialPanel);
    map.Remap(commonPanel);
    map.Remap(jackPotPrize);
    map.Remap(animator);
}

const engine::MessageTable* ModalMysteryBoxPrizeListView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnCloseButtomCliced", &ModalMysteryBoxPrizeListView::OnCloseButtomCliced);
    return &table;
}

// Registration and enabling can come in either order. Whichever comes second finds the other
// condition met and subscribes; subscribed_ keeps it to one registration.
void ModalMysteryBoxPrizeListView::AddListeners() {
    BaseModalView::AddListeners();
    if (sceneObject().activeInHierarchy() && enabled()) Subscribe();
}

void ModalMysteryBoxPrizeListView::RemoveListeners() {
    BaseModalView::RemoveListeners();
    Unsubscribe();
}

void ModalMysteryBoxPrizeListView::OnEnable() {
    BaseModalView::OnEnable();
    if (registeredWithContext()) Subscribe();
}

void ModalMysteryBoxPrizeListView::OnDisable() {
    Unsubscribe();
    BaseModalView::OnDisable();
}

void ModalMysteryBoxPrizeListView::Subscribe() {
    // Before injection the signal is null. subscribed_ then stays false, so a later call can still
    // register.
    if (subscribed_ || !modalMysteryBoxPrizeListStarted) return;
    subscribed_ = true;
    modalMysteryBoxPrizeListStarted->AddListener(this, &ModalMysteryBoxPrizeListView::OnMysteryBoxPrizeStarted);
    modalMysteryBoxPrizeListOutFinished->AddListener(this, &ModalMysteryBoxPrizeListView::OnOutFinished);
}

void ModalMysteryBoxPrizeListView::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    modalMysteryBoxPrizeListStarted->RemoveListener(this, &ModalMysteryBoxPrizeListView::OnMysteryBoxPrizeStarted);
    modalMysteryBoxPrizeListOutFinished->RemoveListener(this, &ModalMysteryBoxPrizeListView::OnOutFinished);
}

void ModalMysteryBoxPrizeListView::OnMysteryBoxPrizeStarted(std::string configID) {
    MysteryBoxConfigID = std::move(configID);
    // The lists must be complete before the panels read them. The result is not needed here, since
    // the panels show whatever was sorted before a stop.
    GetAndSortRewards();
    AddItemsInPanel(rarePanel.Get(), listOfRareItems);
    AddItemsInPanel(specialPanel.Get(), listOfSpecialItems);
    AddItemsInPanel(commonPanel.Get(), listOfCommonItems);
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

// Walks each element of each entry and files the entry's id by the element's type and the
// configured rarity. The lists are cleared first, so ids of an earlier schedule never mix with the
// new ones, even after a stop.
bool ModalMysteryBoxPrizeListView::GetAndSortRewards() {
    listOfRareItems.clear();
    listOfSpecialItems.clear();
    listOfCommonItems.clear();
    listAllRewarsInBox = rewardService->RewardsList(MysteryBoxConfigID);
    // Logs and yields false, so that "return stop(...)" ends the whole sorting and not just the
    // current entry.
    auto stop = [this](const std::string& what) {
        if (logger) logger->LogError(kTag, what);
        return false;
    };
    for (const auto& entry : listAllRewarsInBox) {
        for (const auto& element : entry.rewards) {
            if (!element) continue;
            // Tested before the general item case, because a jackpot is an item too. It goes to
            // the text and into no panel, and needs no visibility mark. A quantity of 50000 shows
            // as "50,000 COINS!"; with several jackpots the last one stays.
            if (element->type == GameElementType::Item && element->key.find("Jackpot") != std::string::npos) {
                if (auto* text = jackPotPrize.Get())
                    text->text = Grouped(itemConfigModel->GetQuantity(element->key)) + " COINS!";
            } else if (element->type == GameElementType::Item) {
                // The item is found by the entry's id, not by the element's key, and that same id
                // is what the lists store.
                auto item = itemConfigModel->GetItem(entry.id);
                if (!item) continue;
                // Hidden unless a property says otherwise. The whole property list is read before
                // the rarity, so the order of the two properties does not matter.
                bool visible = false;
                for (const auto& p : item->properties)
                    if (p.id == "visibleInPrizeList") {
                        auto parsed = ParseBool(p.value);
                        if (!parsed) return stop("visibleInPrizeList of " + item->id + " is neither true nor false");
                        visible = *parsed;
                    }
                if (!visible) continue;
                for (const auto& p : item->properties) {
                    if (p.id != "rarity") continue;
                    auto kind = ParsePrizeType(p.value);
                    if (!kind) return stop("rarity of " + item->id + " names no prize type");
                    // An item of kind COMMON or NONE passes without an error and is listed
                    // nowhere, as items fill only the rare and special panels.
                    if (*kind == PrizeType::RARE) listOfRareItems.push_back(entry.id);
                    if (*kind == PrizeType::SPECIAL) listOfSpecialItems.push_back(entry.id);
                }
            } else if (element->type == GameElementType::State) {
                const auto& properties = collectibleConfigModel->GetProperies(entry.id);
                bool visible = false;
                for (const auto& p : properties)
                    if (p.id == "visibleInPrizeList") {
                        auto parsed = ParseBool(p.value);
                        if (!parsed) return stop("visibleInPrizeList of " + entry.id + " is neither true nor false");
                        visible = *parsed;
                    }
                if (!visible) continue;
                for (const auto& p : properties) {
                    if (p.id != "rarity") continue;
                    auto kind = ParsePrizeType(p.value);
                    if (!kind) return stop("rarity of " + entry.id + " names no prize type");
                    // The counterpart for collectibles: RARE, SPECIAL and NONE are accepted but
                    // only COMMON is listed.
                    if (*kind == PrizeType::COMMON) listOfCommonItems.push_back(entry.id);
                }
            }
        }
    }
    return true;
}

// Rebuilds a panel's rows from its one template row. A missing panel or row parent ends the work
// quietly. Rows of an earlier fill are removed even when the new list is empty.
void ModalMysteryBoxPrizeListView::AddItemsInPanel(engine::SceneObject* panel, const std::vector<std::string>& ids) {
    if (!panel) return;
    auto* container = panel->transform().Find(kRows);
    if (!container) return;
    engine::Transform* templateRow = nullptr;
    // Gathered first and removed afterwards, because detaching a child during the loop would shift
    // the indices of those behind it.
    std::vector<engine::SceneObject*> stale;
    for (int k = 0; k < container->childCount(); ++k) {
        auto* child = container->GetChild(k);
        if (child->sceneObject().name() == "item") templateRow = child;
        else stale.push_back(&child->sceneObject());
    }
    for (auto* o : stale) {
        // Detached at once, so the container stops counting the row whenever Destroy takes effect.
        o->transform().SetParent(nullptr, false);
        engine::Destroy(o);
    }
    // The horizontal scroll back to its start.
    const auto p = container->localPosition();
    container->SetLocalPosition({0, p.y, p.z});
    if (!templateRow) return;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        engine::SceneObject* row = &templateRow->sceneObject();
        if (k > 0) {
            // The first id fills the template itself and later ones fill copies made from it, so
            // three ids give "item", "item1" and "item2". The number also marks a copy for removal
            // at the next fill, where only the exact name "item" is kept.
            row = engine::Instantiate(templateRow->sceneObject(), container, false);
            row->SetName("item" + std::to_string(k));
            row->transform().SetLocalScale(templateRow->localScale());
            row->transform().SetLocalPosition(templateRow->localPosition());
        }
        SetItem(*row, panel->name(), ids[k]);
    }
}

// The panel's scene name decides which component and which configuration are used, so renaming a
// panel object leaves its rows unfilled. A row without the expected component, or an id without an
// item, is left as it is.
void ModalMysteryBoxPrizeListView::SetItem(engine::SceneObject& row, const std::string& panelName, const std::string& id) {
    if (panelName == "RARE_PANEL" || panelName == "SPECIAL_PANEL") {
        auto* cell = row.GetComponent<MysteryRareItem>();
        auto item = itemConfigModel->GetItem(id);
        if (!cell || !item) return;
        for (const auto& asset : item->assets)
            if (asset.id && *asset.id == "rarityImage") cell->SetImageIcon(asset.value.value_or(""));
        // Goes through the virtual call, so a MysterySpecialItem shows 5 as "5" and a plain rare
        // row shows it as "x5".
        cell->SetAmountPrice(std::to_string(itemConfigModel->GetQuantity(id)));
        for (const auto& p : item->properties)
            if (p.id == "description") cell->SetDescriptionText(p.value.value_or(""));
    } else if (panelName == "COMMON_PANEL") {
        auto* cell = row.GetComponent<MysteryCommonItem>();
        if (!cell) return;
        for (const auto& asset : collectibleConfigModel->GetAssets(id))
            if (asset.id && *asset.id == "rarityImage") cell->SetImageIcon(asset.value.value_or(""));
    }
}

void ModalMysteryBoxPrizeListView::OnCloseButtomCliced() {
    // Only starts the animation; the view stays open until OnOutFinished.
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

bool ModalMysteryBoxPrizeListView::HandleBackButtonPress() {
    OnCloseButtomCliced();
    return true;
}

void ModalMysteryBoxPrizeListView::OnOutFinished() {
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

}  // namespace Zintar
