/*
 * Builds the shop popup from item group configuration and carries its purchases through to the
 * inventory, the row looks and the analytics. The first start signal creates one row per usable
 * group and keeps it in allItems; later openings reuse those rows, and a per-frame step shows the
 * popup a little after the signal. A tap on a row is routed by group category to one of the
 * purchase methods, whose answers arrive through promises and usually end in a notification popup;
 * when that closes, the rows are refreshed. FillItem runs both for new rows and for refreshes, so
 * what it sets must hold when it is repeated. Signals other than the start and sync ones are
 * listened to only while the popup is enabled.
 */
#include "popups/shop/ModalPopupShop.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "contracts/popups/ShopFlags.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {

constexpr const char* kTag = "ModalPopupShop";
// Looked up by name among a row's or the upgrades button's direct children; an object without such
// a child just shows no mark.
constexpr const char* kCallToActionMark = "CallToActionMark";

// The categories in loading order, with their contents and whether they are inner contents.
struct CategoryLoad {
    // Both the key into categoryScrollContents and the value compared with a group's category, so
    // the spelling must match the configuration exactly.
    const char* category;
    // True when the content sits in a parent whose height has to follow the rows, and when one of
    // the content's children is not a row.
    bool inner;
};
// The order is visible to the player: "RewardVideo", "Boost" and "CorridorDoors" share one
// content, and rows are stacked in the order they are loaded. For inner contents it also decides
// the offsets, since each is moved down by the heights its parent's children have at that moment.
constexpr CategoryLoad kLoadOrder[] = {{"Single Use", true}, {"Powerup", true},        {"RewardVideo", false},
                                       {"Boost", false},     {"CorridorDoors", false}, {"Store", false}};

// "EMPTY" in the configuration means the same as no product id, so such an item is priced in game
// currency or as a reward instead of through the billing service.
bool HasProduct(const ItemConfigData& item) { return !item.iapConfigId.empty() && item.iapConfigId != "EMPTY"; }

// Letter case is ignored, so "True" and "TRUE" count as true, while a missing value, "1" or "true
// " with a space gives false.
bool ParsesTrue(const std::optional<std::string>& value) {
    if (!value) return false;
    std::string v = *value;
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return v == "true";
}

// The helpers below skip unlinked references, so a row template may leave out parts it has no use
// for and FillItem needs no check for each of them.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
// Switches the whole scene object that carries the component, children included, and not just the
// component itself.
template <class C>
void Show(const engine::Ref<C>& component, bool shown) {
    if (auto* c = component.Get()) c->sceneObject().SetActive(shown);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

// An object without a RectTransform counts as 0 high, so it adds nothing to the layout sums.
float Height(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    return rect ? rect->sizeDelta().y : 0.0f;
}
// Keeps the width and adds a RectTransform where there is none, so that a later Height call reads
// back the value set here.
void SetHeight(engine::SceneObject& object, float height) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) rect = object.AddComponent<engine::RectTransform>();
    auto size = rect->sizeDelta();
    rect->SetSizeDelta({size.x, height});
}

// Thousands separated by commas ("{0:0,0}").
std::string Grouped(std::int64_t value) {
    // The sign is taken off first so that it is not counted as a digit: -123456 becomes
    // "-123,456".
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in front of a digit when the number of digits still to write is a multiple
        // of three. For 1234567 that holds at i = 1 (six left) and i = 4 (three left), giving
        // "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// Searches direct children only and returns the first with that name, or null.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
    auto& t = parent.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->sceneObject().name() == name) return &t.GetChild(i)->sceneObject();
    return nullptr;
}

// The shop's achievement for a power-up group at its top level.
}  // namespace

// The strings go to analytics as tab names through EnableTab, so changing one changes the reported
// data.
const char* ToString(ShopTabs tab) {
    switch (tab) {
        case ShopTabs::NONE: return "NONE";
        case ShopTabs::UPGRADES: return "UPGRADES";
        case ShopTabs::FREE_STUFF: return "FREE_STUFF";
        case ShopTabs::STORE: return "STORE";
    }
    // Reached only by a value that is none of the enumerators, for instance one cast from an
    // integer.
    return "NONE";
}

// A copied row starts with references to the parts of the object it was copied from; each one has
// to be passed through the clone map to reach the copy's own parts. A linked member added to the
// row must be added here too. The loops are split by type because a braced list of pointers needs
// a single element type.
void ShopListItem::RemapReferences(const engine::CloneMap& map) {
    for (auto* r : {&title, &description, &priceLabel, &priceLabelAdditional, &priceLabelPrefix, &freeText,
                    &quantityLabel, &statusLabel, &markerText})
        map.Remap(*r);
    for (auto* r : {&imageHolder, &buyButtonImage, &notAvailableLabel, &onCheckmark, &marker, &markerPopular,
                    &markerBest, &doubleMark, &packPart})
        map.Remap(*r);
    for (auto* r : {&buyButton, &claimedButton, &FbConnectButton, &showPrizesButton}) map.Remap(*r);
    map.Remap(priceIconHolder);
    map.Remap(shakeAnimator);
    // The lists are remapped in place, so positions stay the same; FillItem and PopulateItemPack
    // rely on that when they pair an index with a star or a pack picture.
    for (auto& r : packImageHolders) map.Remap(r);
    for (auto& r : packQuantityTexts) map.Remap(r);
    for (auto& r : emptyUpgradeStars) map.Remap(r);
    for (auto& r : fullUpgradeStars) map.Remap(r);
}

// Copies the linked scene references and leaves the rest at its defaults: the copy has no injected
// services, no rows, no running steps and no subscriptions, and gets its own later. A new linked
// member belongs both here and in RemapReferences.
ModalPopupShop::ModalPopupShop(const ModalPopupShop& other)
    : CopyableComponent(other),
      scrollList(other.scrollList),
      contentUpgrades(other.contentUpgrades),
      contentUpgradesSingleUse(other.contentUpgradesSingleUse),
      contentUpgradesPowerups(other.contentUpgradesPowerups),
      contentFreeStuff(other.contentFreeStuff),
      contentStore(other.contentStore),
      upgradesButton(other.upgradesButton),
      freeStuffButton(other.freeStuffButton),
      storeButton(other.storeButton),
      upgradesPressed(other.upgradesPressed),
      freeStuffPressed(other.freeStuffPressed),
      storePressed(other.storePressed),
      closeButton(other.closeButton),
      softCurrencyText(other.softCurrencyText),
      contactingStoreOverlay(other.contactingStoreOverlay),
      tutorialHand(other.tutorialHand),
      tutorialHandPosHolder(other.tutorialHandPosHolder) {}

void ModalPopupShop::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(modalityManager);
    in.Into(soundManager);
    in.Into(storeManager);
    in.Into(itemGroupConfigModel);
    in.Into(itemConfigModel);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(mapStateModel);
    in.Into(mapConfigModel);
    in.Into(itemServices);
    in.Into(generalServices);
    in.Into(energySystemService);
    in.Into(rewardItemConfigModel);
    in.Into(billingService);
    in.Into(rewardedAds);
    in.Into(networkCheck);
    // These two may stay null, so their uses are guarded; the other services and signals are used
    // without a check and must be bound.
    in.IntoOptional(deltaDNAEventsService);
    in.IntoOptional(achievementManager);
    in.Into(shopModalStarted);
    in.Into(modelSyncCompletedSignal);
    in.Into(shopPopupAnimationInFinished);
    in.Into(shopPopupAnimationOutFinished);
    in.Into(currencyStateChanged);
    in.Into(singleUseItemQuantuityChanged);
    in.Into(modalMysteryBoxRewardOutFinished);
    in.Into(rewardedAdResultSignal);
    in.Into(requestRewardedAdsSignal);
    in.Into(buyNotificationPopupAnimationOutFinished);
    in.Into(buyNotificationPopupStarted);
    in.Into(socialNetworkLoginCompletedSignal);
    in.Into(shopOpenedSignal);
    in.Into(shopClosedSignal);
    in.Into(modalMysteryBoxPrizeListStarted);
    in.Into(promptModalStarted);
    in.Into(collectGameElementsSignal);
    in.Into(openMysteryBoxSignal);
    in.Into(corridorDoorUnlocked);
}

void ModalPopupShop::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    for (auto* r : {&scrollList, &contentUpgrades, &contentUpgradesSingleUse, &contentUpgradesPowerups,
                    &contentFreeStuff, &contentStore, &upgradesPressed, &freeStuffPressed, &storePressed,
                    &contactingStoreOverlay, &tutorialHandPosHolder})
        map.Remap(*r);
    for (auto* r : {&upgradesButton, &freeStuffButton, &storeButton, &closeButton}) map.Remap(*r);
    map.Remap(softCurrencyText);
    map.Remap(tutorialHand);
}

// Maps method names to methods for calls made by name. "TryToStartTutorial" and "AfterRewardVideo"
// are also passed as strings to Invoke in this file, so a rename has to be made in both places.
const engine::MessageTable* ModalPopupShop::Messages() const {
    // Built on the first call and shared by all instances; it starts from the base class's table
    // so that the inherited messages keep working.
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnClickHandlerClose", &ModalPopupShop::OnClickHandlerClose)
            .Add("OnClickHandlerUpgrades", &ModalPopupShop::OnClickHandlerUpgrades)
            .Add("OnClickHandlerFreeStuff", &ModalPopupShop::OnClickHandlerFreeStuff)
            .Add("OnClickHandlerStore", &ModalPopupShop::OnClickHandlerStore)
            .Add("OnClickHandlerSoftCurrencyPlus", &ModalPopupShop::OnClickHandlerSoftCurrencyPlus)
            .Add("OnClickHandlerHardCurrencyPlus", &ModalPopupShop::OnClickHandlerHardCurrencyPlus)
            .Add("OnClickHandlerFbConnect", &ModalPopupShop::OnClickHandlerFbConnect)
            .Add("TryToStartTutorial", &ModalPopupShop::TryToStartTutorial)
            .Add("AfterRewardVideo", &ModalPopupShop::AfterRewardVideo);
    return &table;
}

// --- Listeners ------------------------------------------------------------

void ModalPopupShop::AddListeners() {
    // The start and sync signals are taken here, regardless of the enabled state, because the
    // start signal is what leads to the popup being shown.
    BaseModalView::AddListeners();
    shopModalStarted->AddListener(this, &ModalPopupShop::OnShopModalStarted);
    modelSyncCompletedSignal->AddListener(this, &ModalPopupShop::OnModelSyncCompleted);
    // Adds the idle step only to an empty list, so registering again does not disturb steps that
    // are still waiting.
    if (updater_.empty()) AddStep("Idle", &ModalPopupShop::Idle);
    // OnEnable may have run before registration and then skipped its subscription; this catches
    // up, so either order ends with the listeners in place.
    if (sceneObject().activeInHierarchy() && enabled()) SubscribeEnabled();
}

void ModalPopupShop::RemoveListeners() {
    BaseModalView::RemoveListeners();
    shopModalStarted->RemoveListener(this, &ModalPopupShop::OnShopModalStarted);
    modelSyncCompletedSignal->RemoveListener(this, &ModalPopupShop::OnModelSyncCompleted);
    UnsubscribeEnabled();
}

void ModalPopupShop::OnEnable() {
    BaseModalView::OnEnable();
    // Before registration the signals may not be injected yet, and AddListeners does the
    // subscribing instead.
    if (registeredWithContext()) SubscribeEnabled();
}

void ModalPopupShop::OnDisable() {
    UnsubscribeEnabled();
    BaseModalView::OnDisable();
}

// Safe to call repeatedly: the flag keeps a listener from being added twice, which would run its
// handler twice per signal. A null currencyStateChanged is taken to mean that injection has not
// happened yet.
void ModalPopupShop::SubscribeEnabled() {
    if (enabledListeners_ || !currencyStateChanged) return;
    enabledListeners_ = true;
    shopPopupAnimationInFinished->AddListener(this, &ModalPopupShop::OnAnimationFinished);
    shopPopupAnimationOutFinished->AddListener(this, &ModalPopupShop::OnAnimationFinished);
    currencyStateChanged->AddListener(this, &ModalPopupShop::OnCurrencyStateChanged);
    singleUseItemQuantuityChanged->AddListener(this, &ModalPopupShop::OnSingleUseItemQuantityChanged);
    modalMysteryBoxRewardOutFinished->AddListener(this, &ModalPopupShop::OnMysteryBoxRewardOutFinished);
    rewardedAdResultSignal->AddListener(this, &ModalPopupShop::OnRewardedAdResultSignal);
    buyNotificationPopupAnimationOutFinished->AddListener(this,
                                                          &ModalPopupShop::OnBuyNotificationPopupAnimationOutFinished);
    socialNetworkLoginCompletedSignal->AddListener(this, &ModalPopupShop::OnSocialLoginCompletedSignal);
}

// Mirrors SubscribeEnabled entry by entry; a signal added there must be removed here. Without a
// prior subscription it returns at once, so it can run from both OnDisable and RemoveListeners.
void ModalPopupShop::UnsubscribeEnabled() {
    if (!enabledListeners_) return;
    enabledListeners_ = false;
    shopPopupAnimationInFinished->RemoveListener(this, &ModalPopupShop::OnAnimationFinished);
    shopPopupAnimationOutFinished->RemoveListener(this, &ModalPopupShop::OnAnimationFinished);
    currencyStateChanged->RemoveListener(this, &ModalPopupShop::OnCurrencyStateChanged);
    singleUseItemQuantuityChanged->RemoveListener(this, &ModalPopupShop::OnSingleUseItemQuantityChanged);
    modalMysteryBoxRewardOutFinished->RemoveListener(this, &ModalPopupShop::OnMysteryBoxRewardOutFinished);
    rewardedAdResultSignal->RemoveListener(this, &ModalPopupShop::OnRewardedAdResultSignal);
    buyNotificationPopupAnimationOutFinished->RemoveListener(
        this, &ModalPopupShop::OnBuyNotificationPopupAnimationOutFinished);
    socialNetworkLoginCompletedSignal->RemoveListener(this, &ModalPopupShop::OnSocialLoginCompletedSignal);
}

// --- Per-frame list -----------------------------------------------------------

void ModalPopupShop::AddStep(const char* name, Step step) {
    RemoveStep(name);
    updater_.push_back({name, step});
}

void ModalPopupShop::RemoveStep(const char* name) {
    std::erase_if(updater_, [name](const Entry& e) { return e.name == name; });
}

// Gives the step names in the order in which OnUpdate runs them.
std::vector<std::string> ModalPopupShop::UpdaterSteps() const {
    std::vector<std::string> names;
    for (const auto& e : updater_) names.push_back(e.name);
    return names;
}

void ModalPopupShop::OnUpdate() {
    // A step may remove itself (or add another) while the list runs.
    const auto snapshot = updater_;
    // Each step of the snapshot is checked against the live list: one removed by an earlier step
    // in this frame is skipped, and one newly added waits for the next frame.
    for (const auto& e : snapshot)
        if (std::any_of(updater_.begin(), updater_.end(), [&](const Entry& x) { return x.name == e.name; }))
            (this->*e.step)();
    // Read after the steps, so a step of the same frame has finished before closing starts.
    if (PopupFrame::EscapeReleased()) {
        OnClickHandlerClose();
    }
}

// --- Start ----------------------------------------------------------------------

void ModalPopupShop::OnShopModalStarted(ShopTabs tab, std::string currencyType) {
    // Both are references to shared flags, so setting them to false below clears them for everyone
    // who reads them.
    auto& reload = ModalPopupShopFlags::reloadShop();
    auto& restored = ModalPopupShopFlags::refreshAfterPurchasesRestored();
    // With rows already built, a finished sync or a purchase restore leads to a refresh and an
    // early return. Without rows there is nothing to refresh and the normal path below builds
    // them.
    if (!allItems.empty() && (reload || restored)) {
        if (restored) LogError("+++ Shop refreshed after Purchases Restored");
        generalServices->RefreshCorridorDoors();
        RefreshAllItems();
        reload = false;
        restored = false;
        return;
    }
    // Kept in members because OpenShopInNextFrame needs both values after this handler has
    // returned.
    forcedTab = tab;
    insufficientCurrencyType = std::move(currencyType);
    // EnableTab reports the entered tab itself, so only the case without a requested tab has to
    // report here; otherwise one opening would be counted twice.
    if (forcedTab != ShopTabs::NONE)
        EnableTab(forcedTab);
    else
        ReportShopEntered("UPGRADES");
    if (!mapStateModel->IsTutorialFirstPowerupUpgradeShown() && deltaDNAEventsService)
        deltaDNAEventsService->TutorialStepCompleteEvent("MAP_SHOP_IS_OPEN");
    // Must be set before rows are loaded, because FillItem searches its unlocks for the level that
    // opens a group.
    mapConfigData = mapConfigModel->GetMapConfigById("Default");
    // The content map doubles as the mark that the rows exist: it is empty only before the first
    // full opening, so rows are built once per popup instance.
    if (categoryScrollContents.empty()) {
        itemServices->Init();
        categoryScrollContents["Single Use"] = contentUpgradesSingleUse;
        categoryScrollContents["Powerup"] = contentUpgradesPowerups;
        categoryScrollContents["RewardVideo"] = contentFreeStuff;
        categoryScrollContents["Boost"] = contentFreeStuff;
        categoryScrollContents["CorridorDoors"] = contentFreeStuff;
        categoryScrollContents["Store"] = contentStore;
        categoryScrollContents["Free"] = contentFreeStuff;
        // The groups are copied so that sorting works on the shop's own data and not on the
        // objects held by the configuration model.
        std::vector<std::shared_ptr<ItemGroupConfigData>> groups;
        for (const auto& row : itemGroupConfigModel->GetAllGroups())
            if (row) groups.push_back(std::make_shared<ItemGroupConfigData>(*row));
        itemServices->SortGroupListItems(groups, ItemServices::SortOrder::ASC);
        // Free stuff holds three categories: a content is hidden only when none of its categories has a group.
        std::map<engine::SceneObject*, bool> filled;
        // The map starts at false for each content, so one that receives no matching group in any
        // pass is hidden after the loop.
        for (const auto& load : kLoadOrder) {
            auto* content = categoryScrollContents[load.category].Get();
            // LoadByCategory must stay on the left of the ||. The other way round, once
            // "RewardVideo" had filled the shared content, "Boost" and "CorridorDoors" would be
            // skipped by short-circuiting and their rows never built.
            filled[content] = LoadByCategory(groups, content, load.category, load.inner) || filled[content];
        }
        for (const auto& [content, any] : filled)
            if (content && !any) content->SetActive(false);
    }
    ChangeCurrencyText();
    // Comes after the rows are built, because FillItem ends by setting the buy button from the
    // purchase rules; for the reward video row the button has to follow the ad's availability
    // instead.
    CheckIsVideoReadyAndSetElementsForBuyButton();
    CheckCallToActionMarks();
    AddStep("OpenShopInNextFrame", &ModalPopupShop::OpenShopInNextFrame);
}

// Runs as a per-frame step. Its first run only sets openShop, and the next one shows the popup,
// which leaves the new rows a frame before they appear. Closing resets openShop, so the next
// opening waits again.
void ModalPopupShop::OpenShopInNextFrame() {
    if (!openShop) {
        openShop = true;
        return;
    }
    if (forcedTab != ShopTabs::NONE) {
        GoToStoreTab(insufficientCurrencyType);
        pressedTab = forcedTab;
        forcedTab = ShopTabs::NONE;
    }
    sceneObject().SetActive(true);
    shopOpenedSignal->Dispatch();
    // Called by name after 0.2 seconds, so the tutorial looks at the popup when it has already
    // been activated.
    Invoke("TryToStartTutorial", 0.2f);
    // Removing itself ends the step; otherwise the opened signal would be sent every frame.
    RemoveStep("OpenShopInNextFrame");
}

// --- Rows -------------------------------------------------------------------------

bool ModalPopupShop::LoadByCategory(const std::vector<std::shared_ptr<ItemGroupConfigData>>& groups,
                                    engine::SceneObject* content, const std::string& category, bool inner) {
    // A category whose content is not linked loads nothing and counts as not filled.
    if (!content) return false;
    engine::SceneObject* parent = inner && content->transform().parent()
                                      ? &content->transform().parent()->sceneObject()
                                      : nullptr;
    if (parent) {
        // Sums the heights of all of the parent's children, this content included, and moves the
        // content down by that much. With children 100 and 300 high, a content at y 0 goes to y
        // -400.
        float sum = 0;
        for (int i = 0; i < parent->transform().childCount(); ++i)
            sum += Height(parent->transform().GetChild(i)->sceneObject());
        auto p = content->transform().localPosition();
        content->transform().SetLocalPosition({p.x, p.y - sum, p.z});
    }
    bool matched = false;
    for (const auto& group : groups) {
        if (group->category != category) continue;
        // Set before the row is made, so a matching group counts even when its row could not be
        // created.
        matched = true;
        LoadShopItem(*group, content, inner);
    }
    if (parent) {
        // Summed again because AddInShopContent has changed the content's height; the parent is
        // then made as high as its children together.
        float sum = 0;
        for (int i = 0; i < parent->transform().childCount(); ++i)
            sum += Height(parent->transform().GetChild(i)->sceneObject());
        SetHeight(*parent, sum);
    }
    return matched;
}

// Makes the row for one group and files it under the group id. It returns null for a group without
// items, for one whose level is beyond its last item, or when the template cannot be used; the
// rest of the category still loads.
ShopListItem* ModalPopupShop::LoadShopItem(const ItemGroupConfigData& group, engine::SceneObject* content,
                                           bool inner) {
    if (group.items.empty()) {
        LogError("Not found items for this group! groupID = " + group.id);
        return nullptr;
    }
    ShopListItem* row = nullptr;
    // The row keeps this copy for later refreshes, so it does not depend on the caller's sorted
    // list, which is gone after the first opening.
    auto groupCopy = std::make_shared<ItemGroupConfigData>(group);
    if (group.type == ItemGroupConfigType::Upgrades) {
        // A level above the number of items means there is nothing to offer, so no row is made and
        // no error is logged.
        if (itemServices->GetLevelOfItem(group) > static_cast<int>(group.items.size())) return nullptr;
        auto item = itemServices->GetItemForPopulate(group);
        if (item) {
            row = CreateRow(item->assets);
            if (row) FillItem(*row, item, groupCopy, false);
        }
    } else {
        // Every group that is not of the upgrade type is shown as a pack, even when it holds a
        // single item.
        row = PopulateItemPack(group);
    }
    if (!row) {
        LogError(group.category + " item not populated successful! itemID = " + group.id);
        return nullptr;
    }
    AddInShopContent(*row, *content, inner);
    // Holds a plain pointer under the group id. Refreshes, purchase answers and call-to-action
    // marks all find the row through this map.
    allItems[group.id] = row;
    return row;
}

// Creates a row from the template named by the "prefabPath" asset. If several assets carry that id
// the last one wins; without one, or when loading fails, the result is null.
ShopListItem* ModalPopupShop::CreateRow(const std::vector<AssetData>& assets) {
    std::optional<std::string> path;
    for (const auto& asset : assets)
        if (asset.id && *asset.id == "prefabPath") path = asset.value;
    if (!path) {
        LogError("Not possible populate this item because prefabPath is not found!");
        return nullptr;
    }
    // A row template is a shipped file or one a test registered in code.
    auto* original = engine::ResourceFiles::LoadTemplate(*path);
    if (!original) return nullptr;
    auto* copy = engine::Instantiate(*original);
    if (!copy) return nullptr;
    // The copy is switched on explicitly, since a template may be kept inactive.
    copy->SetActive(true);
    auto* row = copy->GetComponent<ShopListItem>();
    // A template without a ShopListItem is of no use as a row; the copy is destroyed so that it
    // does not stay behind in the scene.
    if (!row) engine::Destroy(copy);
    return row;
}

// Stacks the row under the last child and stretches the content. Rows 100 high end up at y -15,
// -130 and -245, and for three of them the content becomes (100 + 30) * 3 + 25 = 415 high.
void ModalPopupShop::AddInShopContent(ShopListItem& row, engine::SceneObject& content, bool inner) {
    // Inner contents hold one child that is not a row, so it is left out of the count; the first
    // row there starts at 15 like in any other content.
    int n = content.transform().childCount() - (inner ? 1 : 0);
    float yLast = 0, hLast = 0;
    // The last child is measured before the new row is attached; afterwards the last child would
    // be the row itself.
    if (n > 0 && content.transform().childCount() > 0) {
        auto& last = content.transform().GetChild(content.transform().childCount() - 1)->sceneObject();
        yLast = last.transform().localPosition().y;
        hLast = Height(last);
    }
    auto& t = row.transform();
    t.SetParent(&content.transform(), false);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    const float rowHeight = Height(row.sceneObject());
    SetHeight(content, (rowHeight + 30) * static_cast<float>(n + 1) + 25);
    // Positions run downwards as negative y, hence the absolute value: below a row at -130 that is
    // 100 high, the next one goes to 100 + 130 + 15 = 245 down.
    const float down = n <= 0 ? 15 : hLast + std::fabs(yLast) + 15;
    t.SetLocalPosition({0, -down, 0});
}

// Writes one item into a row: price, texts and pictures, then level and stars, then the buttons.
// With refresh set, the old buy listeners are dropped first, because the method adds one near its
// end and a single tap would otherwise start several purchases.
void ModalPopupShop::FillItem(ShopListItem& row, const std::shared_ptr<ItemConfigData>& item,
                              const std::shared_ptr<ItemGroupConfigData>& group, bool refresh) {
    row.itemConfigData = item;
    row.itemGroupConfigData = group;
    bool interactableBuyButton = true;
    // A free upgrade overrides the other rules at the end: it hides the price and keeps the buy
    // button usable.
    bool freeUpgrade = false;
    const std::string groupId = group->id;
    const std::string itemId = item->id;

    // Price.
    if (!HasProduct(*item)) {
        if (item->itemType == ItemType::Item || (item->itemType == ItemType::Reward && group->category == "Single Use")) {
            Show(row.priceIconHolder, !item->costs.empty());
            // Costs that are not currency are passed over; with several currency costs the last
            // one determines the label and icon.
            for (const auto& cost : item->costs) {
                if (!cost || cost->type != GameElementType::Currency) continue;
                if (auto* icon = row.priceIconHolder.Get(); icon && itemServices->mapImagesHolder.Get()) {
                    if (cost->key == "SOFT") icon->sprite = itemServices->mapImagesHolder->softCurrencyImage;
                    if (cost->key == "HARD") icon->sprite = itemServices->mapImagesHolder->hardCurrencyImage;
                }
                // A row template with the additional price label uses that one and hides the
                // normal label; the handling of free items applies only to rows without it.
                if (!row.priceLabelAdditional.Get()) {
                    SetText(row.priceLabel, std::to_string(cost->value));
                    // Once "Invisibility" is unlocked, a cost of 0 shows the free text instead of
                    // a price. A cost of 0 sets freeUpgrade, while a cost of 50 shows the price
                    // and leaves the button to the level rules below.
                    if (mapStateModel->ItemIsUnlocked("Invisibility") && row.freeText.Get()) {
                        Show(row.priceLabel, cost->value > 0);
                        Show(row.priceIconHolder, cost->value > 0);
                        Show(row.freeText, cost->value == 0);
                        freeUpgrade = cost->value == 0;
                        interactableBuyButton = cost->value > 0;
                    }
                } else {
                    Show(row.priceLabel, false);
                    SetText(row.priceLabelAdditional, std::to_string(cost->value));
                    Show(row.priceLabelAdditional, true);
                }
            }
        } else if (item->itemType == ItemType::Reward) {
            Show(row.buyButton, true);
            if (item->category == "RewardVideo") {
                // Remembered so that ad availability can be applied again later without searching
                // the rows.
                rvMemorizedShopListItem = &row;
                CheckIsVideoReadyAndSetElementsForBuyButton();
            } else {
                // The preference falls back to 0, so these reward rows are hidden until it has
                // been set to something else.
                if (engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", 0) == 0) row.sceneObject().SetActive(false);
                // The reward's currency amount goes where other rows show a price; if the reward
                // is not found, label and icon stay as they were.
                if (auto reward = rewardItemConfigModel->GetItemById(item->itemTypeKey)) {
                    for (const auto& element : reward->rewards) {
                        if (!element || element->type != GameElementType::Currency) continue;
                        if (auto* icon = row.priceIconHolder.Get(); icon && itemServices->mapImagesHolder.Get()) {
                            if (element->key == "HARD") icon->sprite = itemServices->mapImagesHolder->hardCurrencyImage;
                            if (element->key == "SOFT") icon->sprite = itemServices->mapImagesHolder->softCurrencyImage;
                        }
                        SetText(row.priceLabel, std::to_string(element->value));
                    }
                }
            }
        }
    } else {
        // An owned boost trades its buy button for the checkmark, so it cannot be bought a second
        // time from the row.
        if (item->category == "Boost" && row.onCheckmark.Get()) {
            const bool owned = inventoryStateModel->HasItem(itemId);
            Show(row.onCheckmark, owned);
            Show(row.buyButton, !owned);
        }
        SetText(row.priceLabel, billingService->GetLocalizedPriceString(item->iapConfigId));
    }

    // Properties.
    for (const auto& property : item->properties) {
        const std::string value = property.value.value_or("");
        if (property.id == "title") SetText(row.title, value);
        else if (property.id == "description") SetText(row.description, value);
        else if (property.id == "image") {
            if (property.type == PropertyType::Image) itemServices->SetImageOnItemHolder(row.imageHolder.Get(), value);
            else LogError("Item image in shop have a wrong type in editor!");
        } else if (property.id == "marker") {
            // The plain marker appears as soon as the property exists, whatever its value, whereas
            // the other marks need the value "true".
            Show(row.marker, true);
            SetText(row.markerText, value);
        } else if (property.id == "priceLabelPrefix") SetText(row.priceLabelPrefix, value);
        else if (property.id == "doubleMark") Show(row.doubleMark, ParsesTrue(property.value));
        else if (property.id == "markerPopular") Show(row.markerPopular, ParsesTrue(property.value));
        else if (property.id == "markerBest") Show(row.markerBest, ParsesTrue(property.value));
    }
    // Any non-empty value of "showCounterLabel" turns the counter on; the value itself is not
    // read.
    if (!itemServices->GetPropertyFromItemDataById(*item, "showCounterLabel").empty()) {
        SetText(row.quantityLabel, "YOU HAVE: " + std::to_string(inventoryStateModel->GetQuantity(itemId)));
        Show(row.quantityLabel, true);
    }

    // Buttons.
    if (refresh)
        if (auto* b = row.buyButton.Get()) b->onClick.RemoveAllListeners();
    // Ownership decides which of the two buttons is visible. Listeners are cleared on every fill,
    // not just on a refresh, so repeated fills leave exactly one.
    if (auto* claimed = row.claimedButton.Get()) {
        const bool owned = inventoryStateModel->HasItem(itemId);
        Show(row.claimedButton, owned);
        Show(row.buyButton, !owned);
        claimed->onClick.RemoveAllListeners();
        // The listener holds a Ref and tests it at the time of the tap instead of capturing the
        // raw pointer, as the button's listener and the popup have separate lifetimes.
        engine::Ref<ModalPopupShop> self(this);
        claimed->onClick.AddListener([self, groupId, itemId] {
            if (auto* s = self.Get()) s->OnClickHandlerBuyInStore(groupId, itemId);
        });
    }

    // Level, status and stars.
    const int level = itemServices->GetLevelOfItem(*group);
    const bool upgradeable = itemServices->isUpgradebale(*group);
    bool buyable = true;
    // Only upgrades and single-use items can be locked, maxed out or refused for full hearts; for
    // all other rows buyable stays true and the labels are left alone.
    if (upgradeable || item->category == "Single Use") {
        int unlockLevel = 0;
        if (mapConfigData)
            for (const auto& [key, value] : mapConfigData->unlocks)
                if (value == groupId) {
                    int parsed = 0;
                    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), parsed);
                    // The whole key must be a number: "12" gives 12, while "12a" or an empty key
                    // gives 0.
                    unlockLevel = (ec == std::errc() && end == key.data() + key.size()) ? parsed : 0;
                }
        // The checks run from strongest to weakest: a locked group shows the level to finish, a
        // group at its last item shows the maximum text, and full hearts come last.
        if (level == 0 && !mapStateModel->ItemIsUnlocked(groupId)) {
            SetText(row.statusLabel, FinishLevelText + std::to_string(unlockLevel));
            buyable = false;
        } else if (level >= static_cast<int>(group->items.size())) {
            // The level is compared with the number of items, so with five items level 5 is the
            // end of the upgrades.
            SetText(row.statusLabel, MaxLevelText);
            buyable = false;
        } else if (itemId == "MaxOutHearts" && energySystemService->IsEnergyFull()) {
            SetText(row.statusLabel, MaxHeartsText);
            buyable = false;
        }
        // Stars are touched only when both lists have exactly five entries, which also keeps the
        // index j in range below.
        if (upgradeable && row.emptyUpgradeStars.size() == 5 && row.fullUpgradeStars.size() == 5) {
            for (int j = 0; j < 5; ++j) {
                // At level 3 the stars 0, 1 and 2 are full and 3 and 4 are empty.
                const bool full = j < level;
                Show(row.emptyUpgradeStars[j], !full);
                Show(row.fullUpgradeStars[j], full);
                if (!full) continue;
                auto* star = row.fullUpgradeStars[j].Get();
                if (!star) continue;
                // The star at the front of the queue in the row just upgraded is being stamped.
                // Its scale and rotation are left alone, because StampStarEffect animates from the
                // current values; the other full stars are put back to rest.
                const bool stamping = &row == starForStampShopListItem && !starsToStamp.empty() &&
                                      starsToStamp.front().Get() == star;
                if (!stamping) {
                    star->transform().SetLocalScale({1, 1, 1});
                    star->transform().SetLocalEulerAngles({0, 0, 0});
                } else if (starsToStamp.size() == 1) {
                    // A single waiting star starts the effect, which then works through the queue
                    // by itself until it is empty.
                    AddStep("StampStarEffect", &ModalPopupShop::StampStarEffect);
                }
            }
        }
        // Price and status text exclude each other: a buyable row shows its price, a refused one
        // the reason. A free upgrade shows neither price nor icon, and its status label is left as
        // it was.
        Show(row.priceLabel, buyable && !freeUpgrade);
        Show(row.priceIconHolder, buyable && !freeUpgrade);
        if (!freeUpgrade) Show(row.statusLabel, !buyable);
    }

    if (auto* b = row.buyButton.Get()) {
        // For a free item interactableBuyButton is false, so the second half of the condition is
        // what keeps its button usable, even when buyable is false.
        b->interactable = (buyable && interactableBuyButton) || freeUpgrade;
        engine::Ref<ModalPopupShop> self(this);
        b->onClick.AddListener([self, groupId, itemId] {
            if (auto* s = self.Get()) s->OnClickHandlerBuyInStore(groupId, itemId);
        });
    }
    if (itemId == "MysteryBox")
        if (auto* prizes = row.showPrizesButton.Get()) {
            prizes->sceneObject().SetActive(true);
            // Cleared on every fill, so one tap opens the prize list once.
            prizes->onClick.RemoveAllListeners();
            engine::Ref<ModalPopupShop> self(this);
            prizes->onClick.AddListener([self] {
                if (auto* s = self.Get()) s->ShowPrizeList();
            });
        }
    // The scene name carries the item id from here on: RefreshAllItems reads it to find the item,
    // and CheckCallToActionMarks compares it with the ids that can be bought.
    row.sceneObject().SetName(itemId);
}

// Builds the row for a group sold as a whole: the items fill the picture slots, the pack cost item
// supplies the price, and the group's own properties the title, description and image.
ShopListItem* ModalPopupShop::PopulateItemPack(const ItemGroupConfigData& group) {
    auto* row = CreateRow(group.assets);
    if (!row) return nullptr;
    // A pack stands for no single item, so itemConfigData stays null and the listener below passes
    // an empty item id.
    row->itemConfigData = nullptr;
    row->itemGroupConfigData = std::make_shared<ItemGroupConfigData>(group);
    Show(row->packPart, true);

    std::vector<std::shared_ptr<ItemConfigData>> merged;
    for (const auto& id : group.items) {
        // An id that occurs more than once in the group becomes one entry with the quantities
        // added, so it takes up a single picture slot. Ids without a configured item are dropped.
        auto it = std::find_if(merged.begin(), merged.end(), [&](const auto& m) { return m->id == id; });
        if (it != merged.end()) {
            if (auto again = itemConfigModel->GetItem(id)) (*it)->quantity += again->quantity;
            continue;
        }
        if (auto item = itemConfigModel->GetItem(id)) merged.push_back(item);
    }
    // The position after sorting is also the picture slot, so the configured index decides where
    // an item appears; equal indices keep the group's order.
    std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    row->packQuantity.clear();
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const auto& item = *merged[i];
        if (item.itemType == ItemType::PackCost) {
            // The pack cost item has no picture and must come last so that it leaves no gap in the
            // slots. With four merged entries its index has to be at least 3; a lower one is
            // logged and stops the filling there.
            if (item.index < static_cast<int>(merged.size()) - 1) {
                LogError("PackCost item in items must have highest index in group! Check indexes for item " + item.id);
                break;
            }
            SetText(row->priceLabel, billingService->GetLocalizedPriceString(item.iapConfigId));
            continue;
        }
        if (row->packImageHolders.empty()) continue;
        for (const auto& property : item.properties) {
            // Items beyond the number of picture holders are left out, so a template may have
            // fewer slots than the group has items.
            if (property.id != "packImage" || i >= row->packImageHolders.size()) continue;
            auto* holder = row->packImageHolders[i].Get();
            // The slot is the holder's parent, and switching it on shows picture and quantity
            // together.
            if (holder && holder->transform().parent()) holder->transform().parent()->sceneObject().SetActive(true);
            if (i < row->packQuantityTexts.size()) {
                if (auto* q = row->packQuantityTexts[i].Get()) {
                    // A quantity means nothing for "RemoveAds", so that text is disabled; others
                    // read like "x1,500".
                    q->SetEnabled(item.id != "RemoveAds");
                    q->text = "x" + Grouped(item.quantity);
                }
            }
            row->packQuantity.push_back(item.quantity);
            if (property.type == PropertyType::Image)
                itemServices->SetImageOnItemHolder(holder, property.value.value_or(""));
            else
                LogError("Item image in shop have a wrong type in editor!");
        }
    }
    for (const auto& property : group.properties) {
        const std::string value = property.value.value_or("");
        if (property.id == "title") SetText(row->title, value);
        else if (property.id == "description") SetText(row->description, value);
        else if (property.id == "image") itemServices->SetImageOnItemHolder(row->imageHolder.Get(), value);
    }
    if (row->onCheckmark.Get()) {
        // A new row needs both states written, so the owned and the unowned look are applied here.
        ShowPackCostMarks(*row, false);
        RunBundleRules(*row);
    }
    const std::string groupId = group.id;
    if (auto* b = row->buyButton.Get()) {
        engine::Ref<ModalPopupShop> self(this);
        // The empty item id makes OnClickHandlerBuyInStore treat a tap in the "Boost", "Store" or
        // "CorridorDoors" category as the purchase of the whole pack.
        b->onClick.AddListener([self, groupId] {
            if (auto* s = self.Get()) s->OnClickHandlerBuyInStore(groupId, "");
        });
    }
    row->sceneObject().SetName(group.name);
    return row;
}

// Ownership of the pack cost item stands for ownership of the pack. With log set, only owned packs
// are touched, so a refresh can turn the checkmark on but never off.
void ModalPopupShop::ShowPackCostMarks(ShopListItem& row, bool log) {
    const auto& group = *row.itemGroupConfigData;
    for (const auto& id : group.items) {
        auto item = itemConfigModel->GetItem(id);
        if (!item || item->itemType != ItemType::PackCost) continue;
        const bool owned = inventoryStateModel->HasItem(id);
        if (log) {
            if (!owned) continue;
            LogError("Refresh pack item: " + group.id + " *** itemCostID: " + id);
        }
        Show(row.onCheckmark, owned);
        Show(row.buyButton, !owned);
    }
}

// Counts the doors sold as store products and how many the player has, either in the inventory or
// unlocked on the map. The totals stay in members for CheckAllClassesPack, which must run right
// after.
void ModalPopupShop::CountDoors(const ItemGroupConfigData& group) {
    if (group.id != "CorridorDoors") return;
    for (const auto& id : group.items) {
        auto item = itemConfigModel->GetItem(id);
        if (!item) continue;
        if (item->itemType == ItemType::PackCost) {
            // The pack's own cost item is remembered as the thing to grant and is not counted as a
            // door.
            groupPackCostItemId = item->id;
            continue;
        }
        if (item->iapConfigId.empty()) continue;
        ++countItemsWithIAPConfigId;
        if (inventoryStateModel->HasItem(id) || mapStateModel->DoorIsUnlocked(id)) ++countPurchesedItems;
    }
}

// The order matters: the doors are counted before CheckAllClassesPack uses and clears the
// counters. For any other group the counters are zero and that check does nothing.
void ModalPopupShop::RunBundleRules(ShopListItem& row) {
    if (!row.itemGroupConfigData) return;
    CountDoors(*row.itemGroupConfigData);
    CheckAllClassesPack(row);
    if (row.itemGroupConfigData->id == "UnlockAllStaff") CheckUnlockAllPackage(row);
    if (row.itemGroupConfigData->id == "AllCostumesUnlock") CheckAllCostumes(row);
}

void ModalPopupShop::CheckAllClassesPack(ShopListItem& row) {
    // With six doors for sale, six owned ones grant the pack and five do not. The test for more
    // than zero keeps 0 == 0 from marking rows that have no doors at all.
    if (countItemsWithIAPConfigId > 0 && countPurchesedItems == countItemsWithIAPConfigId) {
        LogError("MarkAsBought: " + groupPackCostItemId);
        MarkAsBought(row, groupPackCostItemId);
    }
    // Reset so that the next row, or the next refresh, starts counting from zero.
    countItemsWithIAPConfigId = 0;
    countPurchesedItems = 0;
    groupPackCostItemId.clear();
}

// A player who has bought the costumes, the classes and the ad removal separately already owns
// everything in the full pack, so it is marked as bought too.
void ModalPopupShop::CheckUnlockAllPackage(ShopListItem& row) {
    if (!inventoryStateModel->HasItem("FullPackCost") && inventoryStateModel->HasItem("AllCostumesUnlockCost") &&
        inventoryStateModel->HasItem("AllClassesUnlockCost") && inventoryStateModel->HasItem("RemoveAds")) {
        LogError("+++ CheckUnlockAllPackage MarkAsBought: FullPackCost");
        MarkAsBought(row, "FullPackCost");
    }
}

void ModalPopupShop::CheckAllCostumes(ShopListItem& row) {
    // The full pack includes the costumes, so owning it settles the question without counting.
    if (inventoryStateModel->HasItem("FullPackCost")) {
        MarkAsBought(row, "AllCostumesUnlockCost");
        return;
    }
    auto group = itemGroupConfigModel->GetGroup("AllCostumesUnlock");
    if (!group) return;
    // Counts the owned costumes without the cost entry and adds one for that entry: in a group of
    // eight, seven owned costumes give 7 + 1 = 8 and mark the pack as bought.
    int owned = 0;
    for (const auto& id : group->items)
        if (id.find("CostumesUnlockCost") == std::string::npos && inventoryStateModel->HasItem(id)) ++owned;
    if (owned + 1 == static_cast<int>(group->items.size())) MarkAsBought(row, "AllCostumesUnlockCost");
}

// Adds the item only when it is not there yet, so the bundle rules can run on every refresh
// without raising the quantity.
void ModalPopupShop::MarkAsBought(ShopListItem& row, const std::string& itemId) {
    if (!inventoryStateModel->HasItem(itemId)) {
        LogError("itemId add to inventory: " + itemId);
        inventoryStateModel->IncreaseQuantity(itemId, 1);
    }
    if (row.onCheckmark.Get()) {
        Show(row.onCheckmark, true);
        Show(row.buyButton, false);
    }
}

// Upgrade rows are filled anew with the item they already show; pack rows only update their
// checkmark. The bundle rules run for each of these rows and can themselves add items to the
// inventory.
void ModalPopupShop::RefreshAllItems() {
    for (auto& [groupId, row] : allItems) {
        if (!row || !row->itemGroupConfigData) continue;
        const auto& group = row->itemGroupConfigData;
        if (group->type == ItemGroupConfigType::Upgrades) {
            if (auto item = itemConfigModel->GetItem(row->sceneObject().name())) FillItem(*row, item, group, true);
        } else if (row->onCheckmark.Get()) {
            ShowPackCostMarks(*row, true);
        }
        RunBundleRules(*row);
    }
}

// Asks the item service which item the group should show now, so unlike RefreshAllItems it can
// move a row on to another item, for example after an upgrade.
void ModalPopupShop::RefillItem(const std::string& groupId) {
    auto* row = Row(groupId);
    if (!row || !row->itemGroupConfigData) return;
    if (auto item = itemServices->GetItemForRefreshOrUnlock(*row->itemGroupConfigData))
        FillItem(*row, item, row->itemGroupConfigData, true);
}

void ModalPopupShop::CheckLivesRow() {
    auto* row = Row("MaxOutHearts");
    if (!row) return;
    auto* b = row->buyButton.Get();
    if (!b) return;
    const bool full = energySystemService->IsEnergyFull();
    // Equality means that the button contradicts the hearts: usable although they are full, or
    // blocked although some are missing. Otherwise the row is left alone.
    if (b->interactable == full) RefillItem("MaxOutHearts");
}

// Returns null for a group without a row, which happens for groups that were skipped while
// loading, so callers have to check.
ShopListItem* ModalPopupShop::Row(const std::string& groupId) const {
    auto it = allItems.find(groupId);
    return it == allItems.end() ? nullptr : it->second;
}

// --- Tabs ---------------------------------------------------------------------------

void ModalPopupShop::ReportShopEntered(const std::string& tab) {
    // The origin is read at the moment of reporting, so it has to be set before a tab is opened.
    if (deltaDNAEventsService)
        deltaDNAEventsService->ShopEnteredEvent(tab, tab, "SHOP", ModalPopupShopFlags::ShopOpenedFrom());
}

void ModalPopupShop::EnableTab(ShopTabs tab) {
    ReportShopEntered(ToString(tab));
    struct TabParts {
        ShopTabs tab;
        engine::Ref<engine::SceneObject> content, pressed;
        engine::Ref<engine::Button> button;
    };
    // The chosen tab shows its content and pressed picture and hides its button; the other two do
    // the opposite. With NONE nothing matches, and all three contents would be hidden.
    const TabParts parts[] = {{ShopTabs::UPGRADES, contentUpgrades, upgradesPressed, upgradesButton},
                              {ShopTabs::FREE_STUFF, contentFreeStuff, freeStuffPressed, freeStuffButton},
                              {ShopTabs::STORE, contentStore, storePressed, storeButton}};
    for (const auto& p : parts) {
        if (p.tab == tab) scrollContent = p.content;
        const bool chosen = p.tab == tab;
        Show(p.pressed, chosen);
        Show(p.button, !chosen);
        Show(p.content, chosen);
    }
    pressedTab = tab;
}

// The two currencies are at opposite ends of the scroll range, y 1 for "SOFT" and y 0 for "HARD";
// any other text keeps the position. A store tab that is already open is not reported again.
void ModalPopupShop::GoToStoreTab(const std::string& currency) {
    if (pressedTab != ShopTabs::STORE) EnableTab(ShopTabs::STORE);
    if (currency == "SOFT") scrollNormalizedPosition = {0, 1};
    else if (currency == "HARD") scrollNormalizedPosition = {0, 0};
}

void ModalPopupShop::OnClickHandlerUpgrades() {
    Tap();
    // A social login only sets this flag; the refresh is put off until the player comes to the
    // upgrades.
    if (refreshAllUpgrades) {
        RefreshAllItems();
        refreshAllUpgrades = false;
    }
    EnableTab(ShopTabs::UPGRADES);
    // Must follow EnableTab, since the mark on the upgrades button depends on the tab that is
    // open.
    CheckCallToActionMarks();
}

void ModalPopupShop::OnClickHandlerFreeStuff() {
    Tap();
    EnableTab(ShopTabs::FREE_STUFF);
    CheckCallToActionMarks();
}

void ModalPopupShop::OnClickHandlerStore() {
    Tap();
    EnableTab(ShopTabs::STORE);
    CheckCallToActionMarks();
}

void ModalPopupShop::OnClickHandlerSoftCurrencyPlus() {
    // Set before the tab changes, because EnableTab sends this origin with its report.
    ModalPopupShopFlags::ShopOpenedFrom() = "STORE_OPEN_FROM_COIN_BAR";
    GoToStoreTab("SOFT");
}

void ModalPopupShop::OnClickHandlerHardCurrencyPlus() { GoToStoreTab("HARD"); }

// --- Counters and marks -----------------------------------------------------------------

void ModalPopupShop::ChangeCurrencyText() {
    const auto soft = currencyStateModel->GetCurrencyAmount(Currency::SOFT);
    SetText(softCurrencyText, soft >= 1000 ? Grouped(soft) : std::to_string(soft));
}

// A row is marked when its scene name, the item id, is among the items the player can afford. The
// upgrades button carries a mark only while another tab is open, to point to rows that are out of
// sight.
void ModalPopupShop::CheckCallToActionMarks() {
    const auto available = itemServices->GetItemsAvailableToBuy(ItemServices::CheckAvailabilityIn::SHOP, Currency::SOFT);
    for (auto& [groupId, row] : allItems) {
        if (!row) continue;
        if (auto* mark = Child(row->sceneObject(), kCallToActionMark))
            mark->SetActive(std::find(available.begin(), available.end(), row->sceneObject().name()) != available.end());
    }
    if (auto* b = upgradesButton.Get())
        if (auto* mark = Child(b->sceneObject(), kCallToActionMark))
            mark->SetActive(pressedTab != ShopTabs::UPGRADES && !available.empty());
}

void ModalPopupShop::CheckIsVideoReadyAndSetElementsForBuyButton() {
    auto* row = rvMemorizedShopListItem;
    // The row is unknown until FillItem has met a reward video item, and then this does nothing.
    if (!row) return;
    // Both a loaded ad and a connection are needed; if either is missing, the price parts give way
    // to the notice that no video is available.
    const bool available = rewardedAds->IsAdReady() && networkCheck->HasInternetConnection();
    if (auto* b = row->buyButton.Get()) b->interactable = available;
    Show(row->buyButtonImage, available);
    Show(row->priceLabelPrefix, available);
    Show(row->notAvailableLabel, !available);
}

void ModalPopupShop::OnCurrencyStateChanged() {
    ChangeCurrencyText();
    CheckCallToActionMarks();
}

// The row is found by group id but the quantity is read by item id, which is why the signal
// carries both.
void ModalPopupShop::OnSingleUseItemQuantityChanged(std::string groupId, std::string itemId) {
    auto* row = Row(groupId);
    if (!row) {
        LogError("For this groupID: " + groupId + " not exist item in shop!");
        return;
    }
    SetText(row->quantityLabel, "YOU HAVE: " + std::to_string(inventoryStateModel->GetQuantity(itemId)));
}

void ModalPopupShop::OnMysteryBoxRewardOutFinished() {
    // Does nothing if the listeners are still in place. The dispatch that follows reaches this
    // popup's own handler, which updates the counter and the marks.
    SubscribeEnabled();
    currencyStateChanged->Dispatch();
}

// Only leaves a note in the shared flag; the rows are refreshed at the next start signal.
void ModalPopupShop::OnModelSyncCompleted() { ModalPopupShopFlags::reloadShop() = true; }

// --- Star stamp and tutorial ---------------------------------------------------------------

void ModalPopupShop::StampStarEffect() {
    if (starsToStamp.empty()) {
        RemoveStep("StampStarEffect");
        starForStampShopListItem = nullptr;
        return;
    }
    auto* star = starsToStamp.front().Get();
    if (star) {
        const float dt = engine::Time::deltaTime();
        auto& t = star->transform();
        auto angles = t.localEulerAngles();
        // Multiplied by the frame time, so the speed per second is the same at any frame rate.
        t.SetLocalEulerAngles({angles.x, angles.y, angles.z - 85.0f * dt});
        auto s = t.localScale();
        t.SetLocalScale({s.x - 3.2f * dt, s.y - 3.2f * dt, s.z - 3.2f * dt});
        if (t.localScale().x > 1) return;
        // The last step usually overshoots below 1, so scale and rotation are set to their exact
        // resting values before the row shakes.
        t.SetLocalScale({1, 1, 1});
        t.SetLocalEulerAngles({0, 0, 0});
        if (starForStampShopListItem)
            if (auto* shake = starForStampShopListItem->shakeAnimator.Get()) shake->SetTrigger("Shake");
    }
    // Also reached when the star reference is empty, so a missing star cannot block the queue.
    starsToStamp.erase(starsToStamp.begin());
    if (starsToStamp.empty()) {
        RemoveStep("StampStarEffect");
        starForStampShopListItem = nullptr;
    }
}

void ModalPopupShop::TryToStartTutorial() {
    // The tutorial needs an unlocked "Invisibility" power-up and runs until its shown flag is set
    // in the map state.
    if (!mapStateModel->ItemIsUnlocked("Invisibility") || mapStateModel->IsTutorialFirstPowerupUpgradeShown()) return;
    if (auto* hand = tutorialHand.Get()) {
        hand->sceneObject().SetActive(true);
        hand->StartPulse(false);
    }
    // These buttons are blocked while the hand points at the upgrade; RefreshPowerupItem frees
    // them after the first one is bought.
    for (auto* b : {freeStuffButton.Get(), storeButton.Get(), closeButton.Get()})
        if (b) b->interactable = false;
    scrollContent = contentFreeStuff;
    if (deltaDNAEventsService) deltaDNAEventsService->TutorialStepStartEvent("TUTORIAL_SHOP_2");
}

// Called after a successful power-up purchase. Level 1 of "Invisibility" means the tutorial's
// upgrade has been made: the blocked buttons are freed, the hand moves to its second place and the
// tutorial is recorded as shown. The row is refilled for every power-up.
void ModalPopupShop::RefreshPowerupItem(const std::string& groupId) {
    auto group = itemGroupConfigModel->GetGroup(groupId);
    if (groupId == "Invisibility" && group && itemServices->GetLevelOfItem(*group) == 1) {
        scrollContent = contentUpgrades;
        for (auto* b : {closeButton.Get(), freeStuffButton.Get(), storeButton.Get()})
            if (b) b->interactable = true;
        if (auto* hand = tutorialHand.Get())
            if (auto* pos = tutorialHandPosHolder.Get()) {
                hand->transform().SetPosition(pos->transform().position());
                hand->transform().SetRotation(pos->transform().rotation());
            }
        mapStateModel->SetTutorialFirstPowerupUpgradeShown();
        if (deltaDNAEventsService) deltaDNAEventsService->TutorialStepStartEvent("TUTORIAL_SHOP_3");
    }
    RefillItem(groupId);
}

// The hand being visible with a scale above zero is what tells that the tutorial is at its last
// step; otherwise closing reports nothing.
void ModalPopupShop::EndTutorialOnClose() {
    auto* hand = tutorialHand.Get();
    if (!hand || !hand->sceneObject().activeInHierarchy() || hand->transform().localScale().x <= 0) return;
    if (deltaDNAEventsService) deltaDNAEventsService->TutorialStepCompleteEvent("TUTORIAL_SHOP_3");
    hand->StopPulse();
}

// --- Buttons ---------------------------------------------------------------------------------

void ModalPopupShop::ShowPrizeList() {
    PopupFrame::Open(modalityManager.get(), PopupPaths::MysteryBoxPrizeList, IModalMaskType::Masked, true, true,
                     modalMysteryBoxPrizeListStarted, std::string("MysteryBoxNormal"));
}

void ModalPopupShop::OnClickHandlerFbConnect() {
    Tap();
    // A player who is already logged in gets no prompt.
    if (generalServices->FacebookIsLoggedInAndVerified()) return;
    PopupFrame::Open(modalityManager.get(), PopupPaths::Prompt, IModalMaskType::NonMasked, true, true,
                     promptModalStarted, true, false);
}

// The common way out for the close button, the back button and escape. The tutorial check comes
// first, since it depends on the hand still being active, and the origin goes back to "MAP" last
// so that the next opening reports the default.
void ModalPopupShop::OnClickHandlerClose() {
    EndTutorialOnClose();
    openShop = false;
    PopupFrame::PlayClose(soundManager.get());
    shopClosedSignal->Dispatch();
    // The view is closed only if it is open, so a repeated call does not close it twice.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
    ModalPopupShopFlags::ShopOpenedFrom() = "MAP";
}

bool ModalPopupShop::HandleBackButtonPress() {
    OnClickHandlerClose();
    // Reports the press as handled.
    return true;
}

// --- Purchases ---------------------------------------------------------------------------------

void ModalPopupShop::Tap() { PopupFrame::PlayTap(soundManager.get()); }

// Besides answering, it shows the no-connection popup when offline, so callers simply return on
// false.
bool ModalPopupShop::Online() {
    if (networkCheck->HasInternetConnection()) return true;
    networkCheck->ShowNoConnectionPopup();
    return false;
}

void ModalPopupShop::ShowOverlay(bool shown) { Show(contactingStoreOverlay, shown); }

// The entry point for buy and claimed buttons alike. The group's category picks the purchase
// method, and an empty item id means that a whole pack was tapped.
void ModalPopupShop::OnClickHandlerBuyInStore(const std::string& groupId, const std::string& itemId) {
    Tap();
    if (deltaDNAEventsService) deltaDNAEventsService->UIInteractionEvent(groupId, "SHOP");
    auto group = itemGroupConfigModel->GetGroup(groupId);
    // An unknown group routes nowhere; the achievement scan below still runs.
    const std::string category = group ? group->category : "";
    auto item = itemId.empty() ? nullptr : itemConfigModel->GetItem(itemId);
    if (category == "Powerup") {
        BuyPowerup(groupId, itemId);
    } else if (category == "Single Use") {
        BuySingleUse(groupId, itemId);
    } else if (category == "Boost" || category == "Store" || category == "CorridorDoors") {
        // The order of these tests matters: a pack first, then a reward video, then an item with a
        // store product. What remains is bought with game currency, except in "CorridorDoors",
        // where it counts as the pack.
        if (itemId.empty()) BuyPackIAPItem(groupId);
        else if (item && item->category == "RewardVideo") BuyRVItem(groupId, itemId);
        else if (item && HasProduct(*item)) BuyStoreSingleIAPItem(groupId, itemId);
        else if (category == "CorridorDoors") BuyPackIAPItem(groupId);
        else BuyItemForCurrency(groupId, itemId);
    } else if (category == "RewardVideo") {
        BuyRVItem(groupId, itemId);
    }
    ReportAchievementData();
}

void ModalPopupShop::BuyPowerup(const std::string& groupId, const std::string& itemId) {
    Tap();
    auto group = itemGroupConfigModel->GetGroup(groupId);
    if (!group) return;
    // Taken before the purchase, because the analytics event needs the old and the new level and
    // the store changes the level.
    const int levelBefore = itemServices->GetLevelOfItem(*group);
    ShowOverlay(true);
    // The answer may come after the popup is gone, so the callback tests this reference before
    // touching anything.
    engine::Ref<ModalPopupShop> self(this);
    storeManager->BuyItemGroup(groupId).Then([self, groupId, itemId, levelBefore](const BuyItemResult& result) {
        auto* s = self.Get();
        if (!s) return;
        if (result.resultCode != BuyItemResultCode::Success) {
            s->ShowNotificationPopup(result.resultCode, groupId, itemId);
            s->ShowOverlay(false);
            return;
        }
        s->ShowOverlay(false);
        auto group = s->itemGroupConfigModel->GetGroup(groupId);
        const int level = group ? s->itemServices->GetLevelOfItem(*group) : levelBefore;
        if (auto* row = s->Row(groupId)) {
            // The level counts from 1 and the stars from 0, so reaching level 3 stamps star 2.
            const int star = std::max(0, level - 1);
            if (star < static_cast<int>(row->fullUpgradeStars.size())) {
                s->starForStampShopListItem = row;
                // Queued before RefreshPowerupItem runs, because FillItem looks at the queue to
                // spare this star from the reset and to start the effect.
                s->starsToStamp.push_back(row->fullUpgradeStars[star]);
            }
        }
        s->RefreshPowerupItem(groupId);
        if (s->deltaDNAEventsService) s->deltaDNAEventsService->SkillUpgradedEvent(levelBefore, level, groupId, itemId);
        s->AnalyticsTransactionReport(itemId);
        s->currencyStateChanged->Dispatch();
    });
}

void ModalPopupShop::BuySingleUse(const std::string& groupId, const std::string& itemId) {
    Tap();
    ShowOverlay(true);
    engine::Ref<ModalPopupShop> self(this);
    storeManager->BuyItem(itemId, CurrencyType::AutoDetect).Then([self, groupId, itemId](const BuyItemResult& result) {
        auto* s = self.Get();
        if (!s) return;
        if (result.resultCode != BuyItemResultCode::Success) {
            s->ShowNotificationPopup(result.resultCode, groupId, itemId);
            s->ShowOverlay(false);
            return;
        }
        s->currencyStateChanged->Dispatch();
        s->ShowOverlay(false);
        // Each kind of single-use item has its own effect: the mystery box opens, hearts are
        // filled to the maximum and the row checked again, and everything else just updates its
        // counter.
        if (groupId == "MysteryBox") {
            s->openMysteryBoxSignal->Dispatch(s->itemConfigModel->GetItem(itemId));
        } else if (groupId == "MaxOutHearts") {
            s->energySystemService->ChargeEnergy(s->energySystemService->MaxEnergy(), false);
            s->CheckLivesRow();
        } else {
            s->singleUseItemQuantuityChanged->Dispatch(groupId, itemId);
        }
        s->AnalyticsTransactionReport(itemId);
        // The mystery box shows its own contents, so a success notice would come on top of that.
        if (groupId != "MysteryBox") s->ShowNotificationPopup(BuyItemResultCode::Success, groupId, itemId);
    });
}

void ModalPopupShop::BuyPackIAPItem(const std::string& groupId) {
    Tap();
    if (!Online()) return;
    ShowOverlay(true);
    engine::Ref<ModalPopupShop> self(this);
    // Declared outside the try block so that only starting the purchase is guarded; the callback
    // is attached after it has succeeded.
    promise::Promise<BuyItemResult> answer;
    try {
        answer = storeManager->BuyItemGroup(groupId);
    } catch (const std::exception&) {
        // An exception means that no answer will come, so the overlay has to be removed here and
        // the failure shown.
        ShowOverlay(false);
        ShowNotificationPopup(BuyItemResultCode::InAppPurchaseFailed, groupId, "");
        return;
    }
    answer.Then([self, groupId](const BuyItemResult& result) {
        auto* s = self.Get();
        if (!s) return;
        if (result.resultCode == BuyItemResultCode::Success) {
            s->ShowOverlay(false);
            auto group = s->itemGroupConfigModel->GetGroup(groupId);
            auto* row = s->Row(groupId);
            if (group && row && row->onCheckmark.Get()) {
                Show(row->onCheckmark, true);
                Show(row->buyButton, false);
                // The full pack contains both smaller packs, so their cost items are granted as
                // well; the loop below adds the pack's own cost item.
                if (groupId == "UnlockAllStaff") {
                    s->MarkAsBought(*row, "AllClassesUnlockCost");
                    s->MarkAsBought(*row, "AllCostumesUnlockCost");
                }
                for (const auto& id : group->items) {
                    auto item = s->itemConfigModel->GetItem(id);
                    if (item && item->itemType == ItemType::PackCost) s->MarkAsBought(*row, id);
                }
            }
            s->currencyStateChanged->Dispatch();
            if (group && (groupId == "CorridorDoors" || groupId == "UnlockAllStaff")) {
                for (const auto& id : group->items) {
                    // Door items are recognised by their id; other contents of the full pack and
                    // the cost items are passed over.
                    if (id.find("CorridorDoor") == std::string::npos) continue;
                    auto item = s->itemConfigModel->GetItem(id);
                    if (!item || item->itemType == ItemType::PackCost) continue;
                    // The door is recorded as unlocked before the signal goes out, so listeners
                    // that look at the map state find it open.
                    s->mapStateModel->AddToUnlockedDoors(id);
                    s->corridorDoorUnlocked->Dispatch(item, UnlockingType::IAP);
                }
            }
            if (groupId == "AllCostumesUnlock" || groupId == "UnlockAllStaff") {
                // Buying all costumes at once meets the achievements for 1, 3 and 7 of them in one
                // go.
                s->IncreaseAchievement("New_Look", 1);
                s->IncreaseAchievement("Lookin_Good", 3);
                s->IncreaseAchievement("High_Class_Cheater", 7);
                s->mapStateModel->SetTutorialFirstOpenCharacterSelectionShown();
            }
        }
        // Runs for success and failure alike, and also takes the overlay away.
        s->ShowNotificationPopup(result.resultCode, groupId, "");
    });
}

void ModalPopupShop::BuyStoreSingleIAPItem(const std::string& groupId, const std::string& itemId) {
    Tap();
    if (!Online()) return;
    ShowOverlay(true);
    auto item = itemConfigModel->GetItem(itemId);
    LogError("+++ BuyStoreSingleIAPItem itemID: " + itemId + " IAPconfigID: " + (item ? item->iapConfigId : ""));
    engine::Ref<ModalPopupShop> self(this);
    promise::Promise<BuyItemResult> answer;
    try {
        answer = storeManager->BuyItem(itemId, CurrencyType::AutoDetect);
    } catch (const std::exception&) {
        ShowOverlay(false);
        ShowNotificationPopup(BuyItemResultCode::InAppPurchaseFailed, groupId, "");
        return;
    }
    answer.Then([self, groupId, itemId](const BuyItemResult& result) {
        auto* s = self.Get();
        if (!s) return;
        if (result.resultCode == BuyItemResultCode::Success) {
            // Added only if it is missing, so the quantity does not go up when the purchase itself
            // has already put it into the inventory.
            if (itemId == "RemoveAds" && !s->inventoryStateModel->HasItem("RemoveAds"))
                s->inventoryStateModel->IncreaseQuantity("RemoveAds", 1);
            s->currencyStateChanged->Dispatch();
            s->AnalyticsTransactionReport(itemId);
        }
        s->ShowNotificationPopup(result.resultCode, groupId, "");
    });
}

void ModalPopupShop::BuyItemForCurrency(const std::string& groupId, const std::string& itemId) {
    Tap();
    ShowOverlay(true);
    engine::Ref<ModalPopupShop> self(this);
    storeManager->BuyItem(itemId, CurrencyType::AutoDetect).Then([self, groupId, itemId](const BuyItemResult& result) {
        auto* s = self.Get();
        if (!s) return;
        if (result.resultCode != BuyItemResultCode::Success) {
            s->ShowNotificationPopup(result.resultCode, groupId, itemId);
        } else {
            // The row is filled again with the same item so that its owned state and buttons match
            // the inventory.
            if (auto* row = s->Row(groupId); row && row->itemGroupConfigData)
                if (auto item = s->itemConfigModel->GetItem(itemId))
                    s->FillItem(*row, item, row->itemGroupConfigData, true);
            s->currencyStateChanged->Dispatch();
            s->ShowNotificationPopup(BuyItemResultCode::Success, groupId, itemId);
            s->AnalyticsTransactionReport(itemId);
        }
        s->ShowOverlay(false);
    });
}

void ModalPopupShop::BuyRVItem(const std::string& groupId, const std::string& itemId) {
    Tap();
    (void)groupId;
    if (!Online()) return;
    auto item = itemConfigModel->GetItem(itemId);
    // Stays null when the item or its reward is unknown. The request is sent anyway, and
    // OnRewardedAdResultSignal ignores a result without a reward.
    std::shared_ptr<GameElementData> reward;
    if (item)
        if (auto entry = rewardItemConfigModel->GetItemById(item->itemTypeKey); entry && !entry->rewards.empty())
            reward = entry->rewards.front();
    requestRewardedAdsSignal->Dispatch(reward);
    AnalyticsTransactionReport(itemId);
}

void ModalPopupShop::OnRewardedAdResultSignal(bool watched, std::shared_ptr<GameElementData> reward) {
    // Nothing is paid out for an ad that was not watched to the end as reported, nor for a reward
    // that is not currency.
    if (!watched || !reward || reward->type != GameElementType::Currency) return;
    collectGameElementsSignal->Dispatch(GameElementList{reward});
    if (deltaDNAEventsService) deltaDNAEventsService->RVWatchedEvent("SHOP WATCH VIDEO FOR REWARD");
    ShowNotificationPopup(BuyItemResultCode::Success, "FreeVideo", "");
    // The counter and the ad's availability are looked at again after one second instead of
    // immediately.
    Invoke("AfterRewardVideo", 1.0f);
}

void ModalPopupShop::AfterRewardVideo() {
    ChangeCurrencyText();
    CheckIsVideoReadyAndSetElementsForBuyButton();
}

// Ends most purchases. The currency passed on is the key of the item's first cost and stays empty
// for packs or items without costs.
void ModalPopupShop::ShowNotificationPopup(BuyItemResultCode code, const std::string& groupId,
                                           const std::string& itemId) {
    ShowOverlay(false);
    std::string currency;
    if (!itemId.empty())
        if (auto item = itemConfigModel->GetItem(itemId); item && !item->costs.empty() && item->costs.front())
            currency = item->costs.front()->key;
    PopupFrame::Open(modalityManager.get(), PopupPaths::ShopNotification, IModalMaskType::Masked, true, true,
                     buyNotificationPopupStarted, code, groupId, currency);
}

// When funds were short, the player is taken to the store at the place for the missing currency.
// The rows are refreshed after every notification, whatever its result.
void ModalPopupShop::OnBuyNotificationPopupAnimationOutFinished(BuyItemResultCode code, std::string currencyType) {
    ShowOverlay(false);
    if (code == BuyItemResultCode::InsufficientCurrency) GoToStoreTab(currencyType);
    RefreshAllItems();
    currencyStateChanged->Dispatch();
}

// The connect row is switched to its claimed look directly; the upgrade rows wait for the flag to
// be read when their tab is opened.
void ModalPopupShop::OnSocialLoginCompletedSignal(bool status, std::string) {
    if (!status) return;
    if (auto* row = Row("FbConnect")) {
        Show(row->buyButton, false);
        Show(row->claimedButton, true);
    }
    refreshAllUpgrades = true;
}

void ModalPopupShop::AnalyticsTransactionReport(const std::string& itemId) {
    if (!deltaDNAEventsService) return;
    auto item = itemConfigModel->GetItem(itemId);
    if (!item) return;
    // An item without a currency cost, such as one bought through the store, is reported with 0
    // spent and an empty currency. With several costs only the first is sent.
    std::int32_t spent = 0;
    std::string currency;
    if (!item->costs.empty() && item->costs.front()) {
        spent = item->costs.front()->value;
        currency = item->costs.front()->key;
    }
    deltaDNAEventsService->TransactionEvent(itemId, item->quantity, itemId, ToString(item->itemType), spent, currency,
                                            "GRIND", itemId, "PURCHASE");
}

// Goes through all power-up groups and recounts from zero. Each one at level 5 advances its own
// achievement if it has one in the table, and the overall one follows when all are there: with
// five power-ups, five at level 5.
void ModalPopupShop::ReportAchievementData() {
    static const std::map<std::string, std::string> kAchievementOf = {{"Pibbo", "Busted"},
                                                                      {"Invisibility", "See_Through_You"},
                                                                      {"Plushk", "Smoooth"},
                                                                      {"Timefreeze", "McFly"},
                                                                      {"Pizza", "Hyper"}};
    numberOfPowerups = 0;
    powerupsWithFiveStars = 0;
    for (const auto& group : itemGroupConfigModel->GetAllGroups()) {
        if (!group || group->category != "Powerup") continue;
        ++numberOfPowerups;
        if (itemServices->GetLevelOfItem(*group) != 5) continue;
        ++powerupsWithFiveStars;
        if (auto it = kAchievementOf.find(group->id); it != kAchievementOf.end()) IncreaseAchievement(it->second, 1);
    }
    // The test for more than zero keeps an empty configuration from counting as complete.
    if (numberOfPowerups > 0 && powerupsWithFiveStars == numberOfPowerups) IncreaseAchievement("Power_Cheater", 1);
}

void ModalPopupShop::IncreaseAchievement(const std::string& key, int amount) {
    if (achievementManager) achievementManager->IncreaseProgress(key, amount);
}

void ModalPopupShop::LogError(const std::string& message) const {
    if (logger) logger->LogError(kTag, message);
}

}  // namespace Zintar
