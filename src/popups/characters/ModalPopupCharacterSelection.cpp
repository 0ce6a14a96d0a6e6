/*
 * Runs the costume picker: it builds two lists of costume cells from the item configuration,
 * previews the chosen costume with its buy part, and handles wearing, buying and the first-visit
 * tutorial. OnCharacterSelectionModalStarted fills the lists and calls EnableTab, which sends a
 * costume through characterSelectionShowBig; OnShowBig stores its id and redraws the preview.
 * SwitchItem and the purchase act on that stored id, so a costume has to be shown before it is
 * worn or bought. Work spread over frames, such as the delayed opening and the glide to the
 * centre, waits in updater, which OnUpdate runs.
 */
#include "popups/characters/ModalPopupCharacterSelection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/popups/ShopFlags.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalPopupCharacterSelection";
// Looked up by name both on the costume cells and on the two tab buttons, so a layout must give
// its mark objects exactly this name for CheckCallToActionMarks to switch them.
constexpr const char* kCallToActionMark = "CallToActionMark";
constexpr const char* kFbConnect = "FbConnect";

using Tabs = ModalPopupCharacterSelection::CharacterSelectionTabs;

// This helper and the ones after it accept references that resolve to nothing and then do nothing,
// so callers can pass optional layout parts without testing them.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
// Switches the whole object that carries the component, and so hides it from view; Interactable
// only changes whether a visible button reacts.
template <class C>
void Show(const engine::Ref<C>& component, bool shown) {
    if (auto* c = component.Get()) c->sceneObject().SetActive(shown);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}
template <class C>
void Interactable(const engine::Ref<C>& button, bool on) {
    if (auto* b = button.Get()) b->interactable = on;
}

// An object without a rectangle counts as zero wide, so PlaceInContent then leaves just the fixed
// gap after the previous cell.
float Width(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    return rect ? rect->sizeDelta().x : 0.0f;
}
// Changes the width and keeps the height; a rectangle is added first when the object has none.
void SetWidth(engine::SceneObject& object, float width) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) rect = object.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({width, rect->sizeDelta().y});
}

// Searches direct children only, not deeper levels, and returns the first one with that name or
// null.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
    auto& t = parent.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->sceneObject().name() == name) return &t.GetChild(i)->sceneObject();
    return nullptr;
}

// A number as the properties hold it; none when the text is not one.
std::optional<float> ParseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text has to be consumed: "2.5" gives 2.5, while "2.5x" stops early and gives none.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}
// Anything but a complete integer that fits an int becomes 0: "250" gives 250, while "", "25a" and
// an overflowing number give 0. SetBuyPart relies on this to read a missing old price as no
// discount.
int ParseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Null entries in the restriction list are stepped over instead of being read.
bool HasFbConnectRestriction(const ItemConfigData& item) {
    return std::any_of(item.restrictions.begin(), item.restrictions.end(),
                       [](const auto& r) { return r && r->key == kFbConnect; });
}

}  // namespace

// Copies only what the layout defines: scene references, buy part layouts and the snapping and
// scaling numbers. Cell lists, listener flags and the current selection are left out, so a clone
// starts with empty lists and builds its own cells on its first opening.
ModalPopupCharacterSelection::ModalPopupCharacterSelection(const ModalPopupCharacterSelection& other)
    : CopyableComponent(other),
      buyPartLayouts(other.buyPartLayouts),
      snapAreaWidth(other.snapAreaWidth),
      scaleForCentredElement(other.scaleForCentredElement),
      scaleForUncentredElement(other.scaleForUncentredElement) {
// The field list lives in one macro that both this copy and RemapReferences expand. A reference
// left out of it would be neither copied into a clone nor pointed at the clone's own objects.
#define ZINTAR_COPY_REF(field) field = other.field;
    ZINTAR_CHARACTER_SELECTION_REFS(ZINTAR_COPY_REF)
#undef ZINTAR_COPY_REF
}

void ModalPopupCharacterSelection::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(modalityManager);
    in.Into(soundManager);
    in.Into(itemGroupConfigModel);
    in.Into(itemConfigModel);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(mapStateModel);
    in.Into(progressStateModel);
    in.Into(itemServices);
    in.Into(generalServices);
    in.Into(restrictionVerifier);
    in.Into(storeManager);
    in.Into(networkCheck);
    // These two services may be absent, so each use of them is behind a null test; the other
    // members are used without one.
    in.IntoOptional(deltaDNAEventsService);
    in.IntoOptional(achievementManager);
    in.Into(characterSelectionModalStarted);
    in.Into(socialNetworkLoginCompletedSignal);
    in.Into(modelSyncCompletedSignal);
    in.Into(characterSelectionShowBig);
    in.Into(characterSelectionPopupAnimationInFinished);
    in.Into(characterSelectionPopupAnimationOutFinished);
    in.Into(currencyStateChanged);
    in.Into(buyNotificationPopupAnimationOutFinished);
    in.Into(promptAnimationOutFinished);
    in.Into(characterSelectionNewElementInCenter);
    in.Into(characterSelectionOpenedSignal);
    in.Into(characterSelectionClosedSignal);
    in.Into(characterSelectionHeroSwitched);
    in.Into(buyNotificationPopupStarted);
    in.Into(shopModalStarted);
    in.Into(promptModalStarted);
}

// After a copy the references still name the objects of the source popup. The clone map redirects
// them to the matching cloned objects, without which a clone would drive its template's buttons
// and texts.
void ModalPopupCharacterSelection::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
#define ZINTAR_REMAP_REF(field) map.Remap(field);
    ZINTAR_CHARACTER_SELECTION_REFS(ZINTAR_REMAP_REF)
#undef ZINTAR_REMAP_REF
    for (auto& layout : buyPartLayouts) map.Remap(layout);
}

const engine::MessageTable* ModalPopupCharacterSelection::Messages() const {
    using P = ModalPopupCharacterSelection;
    // Built once and shared by all instances, starting from the base view's entries. Buttons find
    // their handlers by these strings, so a spelling such as OnclickHandlerBuy must match the
    // layout exactly.
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerClose", &P::OnClickHandlerClose)
                                                  .Add("OnClickHandlerMogwin", &P::OnClickHandlerMogwin)
                                                  .Add("OnClickHandlerDances", &P::OnClickHandlerDances)
                                                  .Add("DragStarted", &P::DragStarted)
                                                  .Add("DragFinished", &P::DragFinished)
                                                  .Add("OnClickHandlerSwitch", &P::OnClickHandlerSwitch)
                                                  .Add("OnclickHandlerBuy", &P::OnclickHandlerBuy)
                                                  .Add("OnClickHandlerFacebook", &P::OnClickHandlerFacebook)
                                                  .Add("OnClickHandlerSoftCurrencyPlus", &P::OnClickHandlerSoftCurrencyPlus)
                                                  .Add("OnClickHandlerHardCurrencyPlus", &P::OnClickHandlerHardCurrencyPlus);
    return &table;
}

// --- Listeners ------------------------------------------------------------

void ModalPopupCharacterSelection::AddListeners() {
    BaseModalView::AddListeners();
    // Kept apart from the listeners in SubscribeEnabled because this signal starts the opening and
    // must be heard whether or not the popup is enabled at that moment.
    characterSelectionModalStarted->AddListener(this, &ModalPopupCharacterSelection::OnCharacterSelectionModalStarted);
    // Registration may come after the object was enabled, in which case OnEnable has already
    // passed without subscribing. This line catches up; in the opposite order OnEnable does it.
    if (sceneObject().activeInHierarchy() && enabled()) SubscribeEnabled();
}

void ModalPopupCharacterSelection::RemoveListeners() {
    BaseModalView::RemoveListeners();
    characterSelectionModalStarted->RemoveListener(this,
                                                   &ModalPopupCharacterSelection::OnCharacterSelectionModalStarted);
    // The flag tells whether OnStart ever attached this pair; clearing it lets a later OnStart
    // attach them again.
    if (frameListeners_) {
        frameListeners_ = false;
        socialNetworkLoginCompletedSignal->RemoveListener(this, &ModalPopupCharacterSelection::OnSocialLoginCompleted);
        modelSyncCompletedSignal->RemoveListener(this, &ModalPopupCharacterSelection::OnModelSyncCompleted);
    }
    UnsubscribeEnabled();
}

void ModalPopupCharacterSelection::OnStart() {
    BaseModalView::OnStart();
    // Stops a second attachment, and also leaves early when the signals have not been injected
    // yet.
    if (frameListeners_ || !socialNetworkLoginCompletedSignal) return;
    frameListeners_ = true;
    socialNetworkLoginCompletedSignal->AddListener(this, &ModalPopupCharacterSelection::OnSocialLoginCompleted);
    modelSyncCompletedSignal->AddListener(this, &ModalPopupCharacterSelection::OnModelSyncCompleted);
}

void ModalPopupCharacterSelection::OnEnable() {
    BaseModalView::OnEnable();
    // Before registration with the context the signals cannot be relied on, so subscribing is left
    // to AddListeners.
    if (registeredWithContext()) SubscribeEnabled();
}

void ModalPopupCharacterSelection::OnDisable() {
    UnsubscribeEnabled();
    BaseModalView::OnDisable();
}

void ModalPopupCharacterSelection::SubscribeEnabled() {
    // Both AddListeners and OnEnable lead here, so the flag keeps each handler attached once; a
    // doubled handler would react twice to one signal. The null test covers a call before
    // injection.
    if (enabledListeners_ || !currencyStateChanged) return;
    enabledListeners_ = true;
    using P = ModalPopupCharacterSelection;
    characterSelectionShowBig->AddListener(this, &P::OnShowBig);
    characterSelectionPopupAnimationInFinished->AddListener(this, &P::OnAnimationFinished);
    characterSelectionPopupAnimationOutFinished->AddListener(this, &P::OnAnimationFinished);
    currencyStateChanged->AddListener(this, &P::OnCurrencyStateChanged);
    buyNotificationPopupAnimationOutFinished->AddListener(this, &P::OnBuyNotificationPopupAnimationOutFinished);
    promptAnimationOutFinished->AddListener(this, &P::OnPromptAnimationOutFinished);
    characterSelectionNewElementInCenter->AddListener(this, &P::OnNewElementInCenter);
}

void ModalPopupCharacterSelection::UnsubscribeEnabled() {
    // Safe to reach from both OnDisable and RemoveListeners, since the second call finds the flag
    // already cleared.
    if (!enabledListeners_) return;
    enabledListeners_ = false;
    using P = ModalPopupCharacterSelection;
    characterSelectionShowBig->RemoveListener(this, &P::OnShowBig);
    characterSelectionPopupAnimationInFinished->RemoveListener(this, &P::OnAnimationFinished);
    characterSelectionPopupAnimationOutFinished->RemoveListener(this, &P::OnAnimationFinished);
    currencyStateChanged->RemoveListener(this, &P::OnCurrencyStateChanged);
    buyNotificationPopupAnimationOutFinished->RemoveListener(this, &P::OnBuyNotificationPopupAnimationOutFinished);
    promptAnimationOutFinished->RemoveListener(this, &P::OnPromptAnimationOutFinished);
    characterSelectionNewElementInCenter->RemoveListener(this, &P::OnNewElementInCenter);
}

// --- Per frame --------------------------------------------------------------

void ModalPopupCharacterSelection::OnUpdate() {
    // Runs the queued per-frame steps, OpenInTwoFrames and CenterElement, which stay queued until
    // they are removed.
    updater.Invoke();
    if (PopupFrame::EscapeReleased()) {
        PopupFrame::PlayClose(soundManager.get());
        Close();
        if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
    }
}

// --- Opening ------------------------------------------------------------------

void ModalPopupCharacterSelection::OnCharacterSelectionModalStarted() {
    // A login that succeeded earlier only raised this flag; the refresh itself waits until the
    // popup is next started, ahead of EnableTab, which sends out the costume to preview.
    if (refreshFbConnectItems) {
        RefreshFbConnectItems();
        refreshFbConnectItems = false;
    }
    // The cells are built on the first opening and reused afterwards. If the configuration holds
    // no groups the list stays empty, and the next opening tries again.
    if (allGroupConfigDataList.empty()) {
        // Works on copies of the rows, so whatever the sorting changes inside a group does not
        // reach the configuration model.
        for (const auto& row : itemGroupConfigModel->GetAllGroups())
            if (row) allGroupConfigDataList.push_back(std::make_shared<ItemGroupConfigData>(*row));
        itemServices->Init();
        itemServices->SortGroupListItems(allGroupConfigDataList, ItemServices::SortOrder::ASC);
        BuildCarousel(DuskoCategory, charactersContent.Get());
        BuildCarousel(QuilloCategory, dancesContent.Get());
        // The starting tab follows the selected hero only when the lists are first built; later
        // openings return to the tab last used.
        currentTab = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::DUSKO ? Tabs::DUSKO : Tabs::QUILLO;
    }
    EnableTab(currentTab);
    ChangeCurrencyText();
    if (auto* anchor = centerSnapElement.Get()) {
        // The snap area is a band around the anchor in world units: with the anchor at 0 and a
        // width of 0.5 it runs from -0.5 to 0.5. CenterElement uses it to decide when a cell has
        // arrived.
        const float x = anchor->transform().position().x;
        leftSnapAreaLimit = x - snapAreaWidth;
        rightSnapAreaLimit = x + snapAreaWidth;
    }
    if (!mapStateModel->IsTutorialFirstOpenCharacterSelectionShown()) SetupTutorial();
    // Removing before adding leaves a single entry even when a second start arrives while the
    // first is still waiting.
    updater.Remove(Updater::Of(this, &ModalPopupCharacterSelection::OpenInTwoFrames));
    updater.Add(Updater::Of(this, &ModalPopupCharacterSelection::OpenInTwoFrames));
    // CheckCallToActionMarks only raises these flags and never lowers them. EnableTab has already
    // drawn the tab marks by now, so clearing them here just makes the next check count afresh.
    foundCallToActionForFamale = false;
    foundCallToActionForMale = false;
}

// Prepares the guided first purchase: the hand moves to its first place and pulses, leaving and
// topping up are blocked, and one cell in each list stays clickable. OnBought undoes the locks
// after a successful purchase.
void ModalPopupCharacterSelection::SetupTutorial() {
    if (inventoryStateModel->HasItem("AllCostumesUnlockCost")) {
        // Every costume owned: the tutorial ends here, and locking the cells
        // would leave them locked (only a tutorial purchase frees them).
        Show(tutorialHand, false);
        mapStateModel->SetTutorialFirstOpenCharacterSelectionShown();
        return;
    }
    if (auto* hand = tutorialHand.Get()) {
        if (auto* pos = tutFirstStepPosHolder.Get()) hand->transform().SetPosition(pos->transform().position());
        Interactable(closeButton, false);
        Interactable(plusCurrencyButton, false);
        hand->StartPulse(false);
    }
    // The hidden list is scrolled, so the visible one stays still.
    scrollContent = currentTab == Tabs::DUSKO ? dancesContent : charactersContent;
    for (const auto* cells : {&maleCells, &femaleCells}) {
        // The position is counted even for a cell that no longer exists, so only the second entry
        // of each list, at index 1, is made clickable.
        int i = 0;
        for (const auto& [groupId, cell] : *cells) {
            if (auto* c = cell.Get())
                if (auto* b = c->charachterButton.Get()) b->interactable = i == 1;
            ++i;
        }
    }
}

// The first call only raises the flag and the second does the opening, which gives the freshly
// built content one frame in between. Close lowers the flag again so that the next opening waits
// as well.
void ModalPopupCharacterSelection::OpenInTwoFrames() {
    if (!openCharacterSelection) {
        openCharacterSelection = true;
        return;
    }
    characterSelectionOpenedSignal->Dispatch();
    sceneObject().SetActive(true);
    updater.Remove(Updater::Of(this, &ModalPopupCharacterSelection::OpenInTwoFrames));
}

// Makes one cell for each group of the category. A group without a prefab path, without items or
// without a usable cell is logged and passed over, so one bad entry does not stop the others. The
// finished cell is filed by group id under the category of its costume.
void ModalPopupCharacterSelection::BuildCarousel(const std::string& category, engine::SceneObject* content) {
    for (const auto& group : allGroupConfigDataList) {
        if (group->category != category) continue;
        std::optional<std::string> path;
        // The loop has no early exit, so when several assets carry this id the last one decides
        // the path.
        for (const auto& asset : group->assets)
            if (asset.id && *asset.id == "prefabPath") path = asset.value;
        if (!path) {
            LogError(NoPrefabPathError);
            continue;
        }
        if (group->items.empty()) {
            LogError(NoItemsError + group->id);
            continue;
        }
        // The group's costumes; one that needs the social network while it is
        // not allowed takes the whole group out (before any cell is made).
        const bool socialAllowed = engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", 0) == 1;
        // Costumes are collected before a cell is created, so a group that is turned down leaves
        // no half-filled object to clean up.
        std::vector<std::shared_ptr<ItemConfigData>> costumes;
        bool skipped = false;
        for (const auto& itemId : group->items) {
            auto item = itemConfigModel->GetItem(itemId);
            // An id unknown to the item model is dropped; the group can still go ahead with its
            // remaining costumes.
            if (!item) continue;
            if (!socialAllowed && HasFbConnectRestriction(*item)) {
                skipped = true;
                break;
            }
            costumes.push_back(std::move(item));
        }
        if (skipped) continue;
        ItemCharacter* cell = nullptr;
        if (auto* original = engine::Resources::LoadTemplate(*path))
            if (auto* copy = engine::Instantiate(*original)) {
                cell = copy->GetComponent<ItemCharacter>();
                if (!cell) engine::Destroy(copy);
            }
        if (!cell) {
            LogError(group->category + " item is not instantiate successful! itemID = " + group->id);
            continue;
        }
        std::shared_ptr<ItemConfigData> costume;
        // Each pass overwrites the same cell, so for a group with several costumes the last one
        // supplies the data, the images and the name. The costume variable remembers that same one
        // for the lists below.
        for (const auto& item : costumes) {
            cell->groupID = group->id;
            cell->itemData = item;
            itemServices->SetImageOnItemHolder(cell->silhouetteHolder.Get(),
                                               itemServices->GetPropertyFromItemDataById(*item, "imageSilhouette"));
            itemServices->SetImageOnItemHolder(cell->imageHolder.Get(),
                                               itemServices->GetPropertyFromItemDataById(*item, "imageScroll"));
            Show(cell->charachterButton, true);
            // The object's name becomes the costume id, which CheckCallToActionMarks later
            // compares with the list of affordable items. Renaming a cell elsewhere would break
            // that match.
            cell->sceneObject().SetName(item->id);
            costume = item;
        }
        // Reached when none of the group's ids was known or the list has no content object. The
        // cell is hidden before it is destroyed so that it cannot be seen in the meantime.
        if (!costume || !content) {
            LogError(group->category + " item not populated successful! itemID = " + group->id);
            cell->sceneObject().SetActive(false);
            engine::Destroy(&cell->sceneObject());
            continue;
        }
        cell->sceneObject().SetActive(true);
        PlaceInContent(*cell, *content);
        if (costume->category == DuskoCategory) {
            allmaleCostumes.Set(group->id, costume);
            maleCells.Set(group->id, engine::Ref<ItemCharacter>(cell));
        } else {
            allfemaleCostumes.Set(group->id, costume);
            femaleCells.Set(group->id, engine::Ref<ItemCharacter>(cell));
        }
    }
}

// Appends a cell to the right of the last one and widens the content to fit. With cells 300 wide
// the positions are 550, 1000 and 1450, and the content then measures 300 + 1450 + 550 = 2300.
void ModalPopupCharacterSelection::PlaceInContent(ItemCharacter& cell, engine::SceneObject& content) {
    auto& c = content.transform();
    // Counted before the cell is attached; afterwards the new cell itself would be the last child
    // and would be measured against its own position.
    const int before = c.childCount();
    const float previousX = before > 0 ? std::fabs(c.GetChild(before - 1)->localPosition().x) : 0.0f;
    const float width = Width(cell.sceneObject());
    auto& t = cell.transform();
    // Attaching without keeping the world placement is followed by resetting the scale, so the
    // cell takes its size from the list it joins.
    t.SetParent(&c, false);
    t.SetLocalScale({1, 1, 1});
    const float x = before == 0 ? 550.0f : previousX + width + 150.0f;
    auto p = t.localPosition();
    t.SetLocalPosition({x, p.y, p.z});
    SetWidth(content, width + x + 550.0f);
}

// --- Tabs -------------------------------------------------------------------------

const OrderedById<engine::Ref<ItemCharacter>>& ModalPopupCharacterSelection::TabCells() const {
    return currentTab == Tabs::DUSKO ? maleCells : femaleCells;
}

// Null when the tab's content reference resolves to nothing; CenterElement checks for that before
// moving it.
engine::SceneObject* ModalPopupCharacterSelection::TabContent() const {
    return currentTab == Tabs::DUSKO ? charactersContent.Get() : dancesContent.Get();
}

// Makes one hero's list the visible and scrollable one, picks a costume to preview and sends it
// out, then sets the scroll position and the marks. It runs on every opening as well as on a tab
// click.
void ModalPopupCharacterSelection::EnableTab(CharacterSelectionTabs tab) {
    currentTab = tab;
    const bool dusko = tab == Tabs::DUSKO;
    scrollContent = dusko ? charactersContent : dancesContent;
    Show(charactersContent, dusko);
    Show(dancesContent, !dusko);
    // The chosen tab shows its inactive picture in place of its button, so the button on view is
    // the one for the other hero.
    Show(duskoButtonInactive, dusko);
    Show(duskoButton, !dusko);
    const bool quillo = tab == Tabs::QUILLO;
    Show(quillaButtonInactive, quillo);
    Show(quillaButton, !quillo);

    const auto& costumes = dusko ? allmaleCostumes : allfemaleCostumes;
    // A costume in use wins and ends the search. One with index 1 is only a fallback, so the loop
    // goes on after finding it in case a worn costume follows.
    std::optional<std::pair<std::string, std::shared_ptr<ItemConfigData>>> found;
    for (const auto& [groupId, costume] : costumes) {
        if (!costume) continue;
        if (inventoryStateModel->ItemInUse(costume->id)) {
            found = {groupId, costume};
            break;
        }
        if (costume->index == 1) found = {groupId, costume};
    }
    // When the search finds nothing, the earlier choice is kept, and it may still be null if no
    // costume was ever found.
    if (found) initialCostume = *found;
    // A tab without any costume has nothing to preview.
    if (initialCostume.second) characterSelectionShowBig->Dispatch(initialCostume.second, initialCostume.first);

    engine::Vector2 position{0, 0};
    if (auto* list = charactersContent.Get()) {
        const int n = list->transform().childCount();
        for (int i = 0; i < n; ++i) {
            auto* cell = list->transform().GetChild(i)->sceneObject().GetComponent<ItemCharacter>();
            if (!cell || !cell->itemData || !inventoryStateModel->ItemInUse(cell->itemData->id)) continue;
            if (auto* light = cell->spotLight.Get()) light->SetEnabled(true);
            // The cell's place in the row as a fraction: the third of ten gives 2 / 10 = 0.2 and
            // the list starts there. The second gives 0.1, which is under 0.15, so the list stays
            // at its beginning.
            const float x = static_cast<float>(i) / static_cast<float>(n);
            if (x >= 0.15f) position = {x, 0};
            break;
        }
    }
    scrollNormalizedPosition = position;
    if (auto* view = scrollView.Get()) {
        view->horizontalNormalizedPosition = position.x;
        view->verticalNormalizedPosition = position.y;
    }
    CheckCallToActionMarks();
    if (deltaDNAEventsService) deltaDNAEventsService->ShopEnteredEvent("KX7", "KX7", "CHARACTER_SELECT", "MAP");
}

// Marks each cell whose costume can be bought with soft currency, then the tab button of the hero
// not on view if that hero has such a costume. Callers that need a fresh count must clear the two
// found flags first.
void ModalPopupCharacterSelection::CheckCallToActionMarks() {
    availableItems = itemServices->GetItemsAvailableToBuy(ItemServices::CheckAvailabilityIn::CHARACTER_SELECTION,
                                                          Currency::SOFT);
    const auto mark = [this](const OrderedById<engine::Ref<ItemCharacter>>& cells, bool& found) {
        for (const auto& [groupId, ref] : cells) {
            auto* cell = ref.Get();
            if (!cell) continue;
            auto* child = Child(cell->sceneObject(), kCallToActionMark);
            // A cell made without a mark is skipped altogether, so it does not raise its hero's
            // flag either.
            if (!child) continue;
            const bool shown =
                std::find(availableItems.begin(), availableItems.end(), cell->sceneObject().name()) != availableItems.end();
            child->SetActive(shown);
            if (shown) found = true;
        }
    };
    mark(maleCells, foundCallToActionForMale);
    mark(femaleCells, foundCallToActionForFamale);
    // The mark points the player to the other tab, so a tab already on view never carries it.
    if (auto* b = duskoButton.Get())
        if (auto* m = Child(b->sceneObject(), kCallToActionMark))
            m->SetActive(currentTab != Tabs::DUSKO && foundCallToActionForMale);
    if (auto* b = quillaButton.Get())
        if (auto* m = Child(b->sceneObject(), kCallToActionMark))
            m->SetActive(currentTab == Tabs::DUSKO && foundCallToActionForFamale);
}

void ModalPopupCharacterSelection::OnCurrencyStateChanged() {
    ChangeCurrencyText();
    // A balance that dropped may leave nothing affordable, and the old flags would keep the tab
    // marks lit, so they are cleared before recounting.
    foundCallToActionForFamale = false;
    foundCallToActionForMale = false;
    CheckCallToActionMarks();
}

// --- Preview and centring ------------------------------------------------------------

void ModalPopupCharacterSelection::OnShowBig(std::shared_ptr<ItemConfigData> costume, std::string groupId) {
    if (!costume) return;
    // These two ids are what SwitchItem, the purchase and the notification work on later, so they
    // must follow whatever the preview shows.
    currentGroupItemID = groupId;
    currentItemID = costume->id;
    FillMainWindow(costume);
    // Showing the costume that is already centred must not start the glide again; only a different
    // id queues CenterElement.
    if (costume->id != lastInCenter) {
        lastInCenter = costume->id;
        updater.Remove(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement));
        updater.Add(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement));
    }
}

// Called when a cell reaches the middle of the row. It moves the checkmark and the larger scale to
// that cell and resets the others in the tab, then passes the id on to the preview.
void ModalPopupCharacterSelection::OnNewElementInCenter(std::string itemId) {
    PopupFrame::PlayClose(soundManager.get());
    for (const auto& [key, ref] : TabCells()) {
        auto* cell = ref.Get();
        if (!cell) continue;
        const bool centred = key == itemId;
        if (auto* check = cell->checkmark.Get()) check->SetEnabled(centred);
        // The scale goes on the picture inside the holder, not on the holder, so an empty holder
        // is passed over.
        if (auto* holder = cell->imageHolder.Get(); holder && holder->transform().childCount() > 0)
            holder->transform().GetChild(0)->SetLocalScale(centred ? scaleForCentredElement : scaleForUncentredElement);
    }
    // Stored before the dispatch, so OnShowBig finds the id unchanged when the costume carries the
    // same one and does not queue another glide to a cell that is already there.
    lastInCenter = itemId;
    // When the item model has nothing under this id a null costume is sent, which OnShowBig
    // ignores.
    characterSelectionShowBig->Dispatch(itemConfigModel->GetItem(itemId), itemId);
}

// Null both for a group that has no cell and for a cell that has since been destroyed.
ItemCharacter* ModalPopupCharacterSelection::Cell(const std::string& groupId, bool dusko) const {
    const auto* ref = (dusko ? maleCells : femaleCells).Find(groupId);
    return ref ? ref->Get() : nullptr;
}

// One frame of the glide that brings the wanted cell to the anchor by moving the whole content. It
// waits for the list to come to rest, moves a share of the remaining distance, and takes itself
// off updater once the cell has spent long enough inside the snap area.
void ModalPopupCharacterSelection::CenterElement() {
    const auto& cells = TabCells();
    // Nothing can be centred in an empty tab, so the step removes itself instead of running every
    // frame for nothing.
    if (cells.empty()) {
        updater.Remove(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement));
        return;
    }
    // Keys are group ids: a costume id that names no group aims at the first cell.
    const auto* aimed = cells.Find(lastInCenter);
    auto* target = (aimed ? *aimed : cells.front().second).Get();
    auto* content = TabContent();
    auto* anchor = centerSnapElement.Get();
    // Leaves the step queued, so it tries again next frame if a reference resolves by then.
    if (!target || !content || !anchor) return;
    elementForSnapPosX = target->transform().position().x + 0.15f;
    scrollContentSnap = engine::Ref<engine::SceneObject>(content);
    currentFramePosx = content->transform().position().x;
    // Movement of 0.005 or more since the last frame means the list is still sliding, so the glide
    // holds back. A zero means that no earlier position has been recorded or the content sits
    // exactly at the origin.
    if (currentFramePosx != 0 && previusFramePosx != 0 && std::fabs(currentFramePosx - previusFramePosx) < 0.005f) {
        posDiffSnap = anchor->transform().position().x - elementForSnapPosX;
        auto p = content->transform().position();
        // Moves three times the gap per second: at 60 frames a second a gap of 1 shrinks by 1 x 3
        // / 60 = 0.05 in this step. The steps get smaller as the cell nears the anchor, which
        // gives a soft stop.
        newPosSnap = {p.x + posDiffSnap * 3 * engine::Time::deltaTime(), p.y, p.z};
        content->transform().SetPosition(newPosSnap);
        if (elementForSnapPosX > leftSnapAreaLimit && elementForSnapPosX < rightSnapAreaLimit) {
            // Sums the cell's distance from the world origin over the frames spent in the snap
            // area. A cell staying near 0.5 reaches 2 on the fourth such frame, and the glide
            // ends.
            acumalateToUnsubscribeUpdater += std::fabs(elementForSnapPosX);
            if (acumalateToUnsubscribeUpdater >= 2)
                updater.Remove(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement));
        }
    }
    diffBetweenFrames = currentFramePosx - previusFramePosx;
    // Records the position read before this frame's move, so the next frame counts the glide's own
    // step as movement too.
    previusFramePosx = currentFramePosx;
}

void ModalPopupCharacterSelection::DragStarted() {
    // A glide still running would pull the list against the player's finger.
    updater.Remove(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement));
}

void ModalPopupCharacterSelection::DragFinished() {
    // The sum from an earlier glide would otherwise end the new one after too few frames.
    acumalateToUnsubscribeUpdater = 0;
    updater.Remove(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement));
    updater.Add(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement));
}

// Redraws the preview for a costume: spot lights, tab buttons, tutorial help, texts, picture and
// the two effect blocks, and finally the buy part. It does not change the selection, which
// OnShowBig has already stored.
void ModalPopupCharacterSelection::FillMainWindow(const std::shared_ptr<ItemConfigData>& costume) {
    if (!costume) return;
    for (const auto& [groupId, ref] : TabCells())
        if (auto* cell = ref.Get())
            if (auto* light = cell->spotLight.Get())
                light->SetEnabled(cell->itemData && cell->itemData->id == costume->id);

    // Opened by default and closed again just below while the tutorial runs, so the first preview
    // after the tutorial finds both tabs usable.
    Interactable(duskoButton, true);
    Interactable(quillaButton, true);
    if (!mapStateModel->IsTutorialFirstOpenCharacterSelectionShown()) {
        Interactable(duskoButton, false);
        Interactable(quillaButton, false);
        if (costume->index == 1) {
            const int balance = currencyStateModel->GetCurrencyAmount(Currency::SOFT);
            for (const auto& cost : costume->costs) {
                // The player must be able to afford the guided purchase, so the first currency
                // cost above the balance is topped up by the difference: a cost of 500 against 200
                // adds 300. Costs already covered add nothing.
                if (!cost || cost->type != GameElementType::Currency || cost->value <= balance) continue;
                currencyStateModel->IncreaseCurrency(Currency::SOFT, cost->value - balance);
                // Sent after the increase so that OnCurrencyStateChanged writes the new amount and
                // recounts the marks.
                currencyStateChanged->Dispatch();
                break;
            }
            if (auto* hand = tutorialHand.Get()) {
                if (auto* pos = tutSecondStepPosHolder.Get()) hand->transform().SetPosition(pos->transform().position());
                auto angles = hand->transform().localEulerAngles();
                hand->transform().SetLocalEulerAngles({angles.x, angles.y, angles.z + 15.0f});
            }
        }
    }

    // Properties can come in any order, so the effect values are gathered first and drawn after
    // the loop, when the name, description and number of each are all known.
    std::string effect1Txt, effect1Desc, effect2Txt, effect2Desc;
    float effect1 = 0, effect2 = 0;
    for (const auto& property : costume->properties) {
        const std::string value = property.value.value_or("");
        if (property.id == "title") SetText(title, value);
        else if (property.id == "description") SetText(description, value);
        else if (property.id == "imageBig") {
            // The picture on show is handed back before the next one is placed, so the holder does
            // not collect one picture per preview.
            if (itemServices->mapImagesHolder)
                itemServices->mapImagesHolder->ReturnImageFromHolderToReturnPoint(imageHolder.Get());
            itemServices->SetImageOnItemHolder(imageHolder.Get(), value);
        } else if (property.id == "effect_1_int") effect1 = ParseFloat(value).value_or(0);
        else if (property.id == "effect_2_int") effect2 = ParseFloat(value).value_or(0);
        else if (property.id == "effect_1_txt") effect1Txt = value;
        else if (property.id == "effect_1_desc") effect1Desc = value;
        else if (property.id == "effect_2_txt") effect2Txt = value;
        else if (property.id == "effect_2_desc") effect2Desc = value;
    }
    // Holds references to the members and to the local strings above, so a block must not outlive
    // this call.
    struct Block {
        const engine::Ref<engine::Text>& counter;
        const engine::Ref<engine::Text>& text;
        const engine::Ref<engine::Image>& fill;
        const std::string& name;
        const std::string& desc;
        float value;
    };
    for (const Block& b : {Block{Effect1Counter, Effect1Description, Effect1FillImage, effect1Txt, effect1Desc, effect1},
                           Block{Effect2Counter, Effect2Description, Effect2FillImage, effect2Txt, effect2Desc, effect2}}) {
        // An effect without a name is treated as absent, and its counter's parent object is
        // hidden, which takes the rest of the block with it.
        const bool shown = !b.name.empty();
        if (auto* counter = b.counter.Get(); counter && counter->transform().parent())
            counter->transform().parent()->sceneObject().SetActive(shown);
        if (!shown) continue;
        SetText(b.counter, b.name);
        SetText(b.text, b.desc);
        // A positive value shortens the bar by tenths: 3 gives (10 - 3) / 10 = 0.7. Zero, or text
        // that is not a number, leaves the bar full.
        if (auto* fill = b.fill.Get()) fill->SetFillAmount(b.value > 0 ? (10 - b.value) / 10 : 1);
    }
    SetBuyPart(costume);
}

// Chooses what is offered under the preview from ownership, costs and restrictions, in that order.
// An owned costume returns early, so prices and requirements are looked at only for one the player
// does not have.
void ModalPopupCharacterSelection::SetBuyPart(const std::shared_ptr<ItemConfigData>& costume) {
    if (!costume) return;
    // Hides what the previous costume left visible; the branches below then only have to turn on
    // what they need.
    for (const auto& layout : buyPartLayouts) Show(layout, false);
    const bool owned = inventoryStateModel->HasItem(costume->id);
    if (owned && inventoryStateModel->ItemInUse(costume->id)) {
        Show(buyPartInUse, false);
        return;
    }
    if (owned) {
        Show(buyPartSwitch, true);
        return;
    }
    if (!costume->costs.empty()) {
        // An old price above zero selects the discount layout, and SetCurrency gets the same
        // number so that it fills the texts of the layout just shown.
        const int old = ParseInt(itemServices->GetPropertyFromItemDataById(*costume, "OldPrice"));
        Show(old <= 0 ? buyPartStandardBuy : buyPartStandardBuyWithDiscount, true);
        SetCurrency(*costume, old);
    }
    if (costume->restrictions.empty()) return;
    if (restrictionVerifier->VerifyRestrictions(costume->restrictions)) {
        Show(buyPartSwitch, true);
    } else if (HasFbConnectRestriction(*costume)) {
        Show(buyPartFacebook, false);
        Show(buyPartStandardBuy, true);
    } else {
        // Only the first restriction is shown as progress, even when the costume has several.
        const auto& first = costume->restrictions.front();
        if (!first) return;
        const int progress = progressStateModel->GetProgressValue(first->key);
        if (progress >= first->value) return;
        Show(buyPartCollectProgress, true);
        if (auto* holder = collectiblesTokenImageHolder.Get()) {
            // Hands back the token picture of the costume shown before, so two pictures do not lie
            // on top of each other.
            if (holder->transform().childCount() > 0 && itemServices->mapImagesHolder)
                itemServices->mapImagesHolder->ReturnImageFromHolderToReturnPoint(holder);
            const std::string image = itemServices->GetCollectibleRewardImage(first->key);
            if (!image.empty())
                itemServices->SetImageOnItemHolder(
                    holder, image + itemServices->GetPropertyFromItemDataById(*costume, "tokenCollectibleSuffix"));
        }
        // With 3 collected of 10 the bar is filled to 0.3 and the text reads 3/10. The test for a
        // positive goal avoids a division by zero.
        if (auto* fill = collectiblesFillAmount.Get())
            fill->SetFillAmount(first->value > 0 ? static_cast<float>(progress) / static_cast<float>(first->value) : 1);
        SetText(currentCollectibleCounterText, std::to_string(progress) + "/" + std::to_string(first->value));
    }
}

// Writes the price into the fields of the layout that SetBuyPart has just shown, the discount pair
// when there is an old price and the standard pair otherwise.
void ModalPopupCharacterSelection::SetCurrency(const ItemConfigData& costume, int oldPriceValue) {
    const bool discount = oldPriceValue > 0;
    auto& icon = discount ? priceIconDiscount : priceIconStandard;
    auto& text = discount ? priceDiscount : priceStandard;
    const int balance = currencyStateModel->GetCurrencyAmount(Currency::SOFT);
    auto* images = itemServices->mapImagesHolder.Get();
    for (const auto& cost : costume.costs) {
        if (!cost) continue;
        if (cost->key == "SOFT" || cost->key == "HARD") {
            if (auto* i = icon.Get(); i && images)
                i->sprite = cost->key == "SOFT" ? images->softCurrencyImage : images->hardCurrencyImage;
            SetText(text, engine::TextFormat::Format("{0:N0}", cost->value));
        }
        // Set on each pass, so with several costs the last one that is not null decides whether
        // the mark is seen.
        Show(callToActionMark, balance >= cost->value);
    }
    if (discount) SetText(oldPrice, engine::TextFormat::Format("{0:N0}", oldPriceValue));
}

// Only amounts from 1000 up go through the grouping pattern; smaller ones have nothing to group
// and are written as they are.
void ModalPopupCharacterSelection::ChangeCurrencyText() {
    const int soft = currencyStateModel->GetCurrencyAmount(Currency::SOFT);
    SetText(softCurrency, soft >= 1000 ? engine::TextFormat::Format("{0:0,0}", soft) : std::to_string(soft));
}

// --- Wearing, buying ------------------------------------------------------------------

void ModalPopupCharacterSelection::SwitchItem() {
    for (const auto* costumes : {&allmaleCostumes, &allfemaleCostumes})
        for (const auto& [groupId, costume] : *costumes)
            if (costume && inventoryStateModel->HasItem(costume->id)) inventoryStateModel->SetItemUnUsed(costume->id);
    GameDefinitions::selectedCheater() =
        currentTab == Tabs::DUSKO ? GameDefinitions::Cheaters::DUSKO : GameDefinitions::Cheaters::VOSSA;
    // Listeners run at a point where the hero is already changed but the new costume is not yet in
    // use, so they should not read the worn costume here.
    characterSelectionHeroSwitched->Dispatch();
    inventoryStateModel->SetItemInUse(currentItemID);
    Show(buyPartSwitch, false);
    Show(buyPartInUse, false);
}

void ModalPopupCharacterSelection::OnClickHandlerSwitch() {
    PopupFrame::PlayTap(soundManager.get());
    SwitchItem();
    Close();
}

// Covers the popup with the waiting overlay and asks the store for the previewed costume. Both the
// answer and an immediate failure end in OnBought, which lifts the overlay.
void ModalPopupCharacterSelection::OnclickHandlerBuy() {
    PopupFrame::PlayTap(soundManager.get());
    Show(contactingStoreOverlay, true);
    // The answer can come after the popup is gone. The callback holds this reference instead of a
    // bare pointer and does nothing when it no longer resolves.
    engine::Ref<ModalPopupCharacterSelection> self(this);
    promise::Promise<BuyItemResult> answer;
    try {
        answer = storeManager->BuyItem(currentItemID, CurrencyType::AutoDetect);
    } catch (const std::exception& e) {
        // A store that cannot take the purchase is a failed purchase to the player.
        LogError(std::string("The store could not take the purchase: ") + e.what());
        OnBought(BuyItemResultCode::InAppPurchaseFailed);
        return;
    }
    answer.Then([self](const BuyItemResult& result) {
        if (auto* s = self.Get()) s->OnBought(result.resultCode);
    });
}

// Ends a purchase, whatever its result: success also counts the achievements, puts the costume on
// and finishes the tutorial. The notification opens in every case, so the player hears of a
// failure too.
void ModalPopupCharacterSelection::OnBought(BuyItemResultCode code) {
    Show(contactingStoreOverlay, false);
    if (code == BuyItemResultCode::Success) {
        Show(buyPartStandardBuy, false);
        Show(buyPartStandardBuyWithDiscount, false);
        if (achievementManager)
            for (const char* key : {"New_Look", "Lookin_Good", "High_Class_Cheater"})
                achievementManager->IncreaseProgress(key, 1);
        SwitchItem();
        // Frees everything that SetupTutorial and FillMainWindow locked. The shown flag is set in
        // the same place, so no later preview locks the tabs again.
        if (!mapStateModel->IsTutorialFirstOpenCharacterSelectionShown()) {
            for (const auto* cells : {&maleCells, &femaleCells})
                for (const auto& [groupId, ref] : *cells)
                    if (auto* cell = ref.Get()) Interactable(cell->charachterButton, true);
            Show(tutorialHand, false);
            for (auto* b : {&closeButton, &plusCurrencyButton, &duskoButton, &quillaButton}) Interactable(*b, true);
            mapStateModel->SetTutorialFirstOpenCharacterSelectionShown();
            // The popup cannot close yet because the notification is about to open; it closes when
            // that notification has finished leaving.
            closeAfterTutorial = true;
        }
    }
    ShowNotificationPopup(code, currentGroupItemID, currentItemID);
}

void ModalPopupCharacterSelection::ShowNotificationPopup(BuyItemResultCode code, const std::string& groupId,
                                                         const std::string& itemId) {
    // Stays empty when there is no item id, when the item is unknown, or when its first cost is
    // missing or null.
    std::string currency;
    if (!itemId.empty())
        if (auto item = itemConfigModel->GetItem(itemId); item && !item->costs.empty() && item->costs.front())
            currency = item->costs.front()->key;
    PopupFrame::Open(modalityManager.get(), PopupPaths::ShopNotification, IModalMaskType::Masked, true, true,
                     buyNotificationPopupStarted, code, groupId, currency);
}

void ModalPopupCharacterSelection::OnBuyNotificationPopupAnimationOutFinished(BuyItemResultCode code,
                                                                             std::string currencyKey) {
    // Too little currency leads straight to the shop at the tab for that currency. OpenStore
    // closes this popup itself, so the steps below are not needed.
    if (code == BuyItemResultCode::InsufficientCurrency) {
        ModalPopupShopFlags::ShopOpenedFrom() = "INSUFFICIENT_CURRENCY";
        OpenStore(currencyKey);
        return;
    }
    if (closeAfterTutorial) {
        // Lowered before closing so that a notification in a later visit does not close the popup
        // again.
        closeAfterTutorial = false;
        Close();
    }
    currencyStateChanged->Dispatch();
}

void ModalPopupCharacterSelection::OpenStore(const std::string& currencyKey) {
    // This popup closes before the shop is opened, so the two are not asked to be open together.
    Close();
    PopupFrame::Open(modalityManager.get(), PopupPaths::Shop, IModalMaskType::Masked, true, false, shopModalStarted,
                     ShopTabs::STORE, currencyKey);
}

// --- Social connection ------------------------------------------------------------------

void ModalPopupCharacterSelection::RefreshFbConnectItems() {
    for (const auto& item : itemServices->GetAllItemsWithFbConnectedRestriction())
        if (item && item->category == DuskoCategory) SetBuyPart(item);
}

// A failed login changes nothing. A successful one is only noted here and acted on at the next
// opening.
void ModalPopupCharacterSelection::OnSocialLoginCompleted(bool success, std::string) {
    if (!success) return;
    refreshFbConnectItems = true;
    // One success is enough, so the handler detaches itself. The flag stays up because the model
    // sync listener is still attached and RemoveListeners has to take it off.
    if (frameListeners_) socialNetworkLoginCompletedSignal->RemoveListener(this, &ModalPopupCharacterSelection::OnSocialLoginCompleted);
}

void ModalPopupCharacterSelection::OnClickHandlerFacebook() {
    PopupFrame::PlayTap(soundManager.get());
    // Without a connection the login could not work, and for a player already verified it is not
    // needed, so in both cases the click ends after its sound.
    if (!networkCheck->HasInternetConnection() || generalServices->FacebookIsLoggedInAndVerified()) return;
    PopupFrame::Open(modalityManager.get(), PopupPaths::Prompt, IModalMaskType::NonMasked, true, true,
                     promptModalStarted, true, false);
}

// --- Buttons -----------------------------------------------------------------------------------

void ModalPopupCharacterSelection::OnClickHandlerSoftCurrencyPlus() {
    PopupFrame::PlayTap(soundManager.get());
    ModalPopupShopFlags::ShopOpenedFrom() = "CHARACTER_SELECT_PLUS";
    OpenStore("SOFT");
}

void ModalPopupCharacterSelection::OnClickHandlerHardCurrencyPlus() { OpenStore("HARD"); }

void ModalPopupCharacterSelection::OnClickHandlerClose() {
    PopupFrame::PlayClose(soundManager.get());
    Close();
}

void ModalPopupCharacterSelection::OnClickHandlerMogwin() {
    PopupFrame::PlayTap(soundManager.get());
    EnableTab(Tabs::DUSKO);
}

void ModalPopupCharacterSelection::OnClickHandlerDances() {
    PopupFrame::PlayTap(soundManager.get());
    EnableTab(Tabs::QUILLO);
}

bool ModalPopupCharacterSelection::HandleBackButtonPress() {
    Close();
    return true;
}

// The common way out for the close button, the back button, the shop and the end of the tutorial.
// It announces the closing first, then resets the opening delay and closes the modal view.
void ModalPopupCharacterSelection::Close() {
    characterSelectionClosedSignal->Dispatch();
    openCharacterSelection = false;
    PopupFrame::PlayClose(soundManager.get());
    // A modal that is missing or already closed is left alone, so calling this twice does not
    // close the view twice.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

void ModalPopupCharacterSelection::LogError(const std::string& message) const {
    // The logger may be absent, and the message is then dropped.
    if (logger) logger->LogError(kTag, message);
}

}  // namespace Zintar
