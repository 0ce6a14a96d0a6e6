/*
 * Turns one gate into a ranking popup and sells that gate for coins. The started signal delivers
 * the gate and two levels; its handler keeps the gate, decides whether buying is allowed, rebuilds
 * the rows and only then triggers the in animation. A later unlock click works on the kept gate,
 * asks the currency and map models, and reports the outcome through the buy notice. The close
 * button only starts the out animation, and the relay at its end closes the modal.
 */
#include "popups/notices/ModalPopupGatesList.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "contracts/gameplay/GameDefinitions.h"
#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

// Takes over only the scene references. The gate, the disabled flag, the injected pointers and
// frameListeners_ keep their defaults, so a clone needs its own injection and registers its own
// relays; a copied true flag would make OnStart skip them.
ModalPopupGatesList::ModalPopupGatesList(const ModalPopupGatesList& other)
    : CopyableComponent(other),
      unlockButton(other.unlockButton),
      unlockText(other.unlockText),
      semestarText(other.semestarText),
      listParent(other.listParent),
      listPrefab(other.listPrefab),
      listScroll(other.listScroll),
      animator(other.animator) {}

void ModalPopupGatesList::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(currencyStateModel);
    in.Into(modalityManager);
    in.Into(mapStateModel);
    in.Into(buyNotificationPopupStarted);
    in.Into(gateUnlockWithCurrencySignal);
    in.Into(gatePanelModalStarted);
    in.Into(gatePanelAnimationInFinished);
    in.Into(gatePanelAnimationOutFinished);
}

// The copied references still point into the source object until they are remapped, so a new Ref
// field belongs both here and in the copy constructor.
void ModalPopupGatesList::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(unlockButton);
    map.Remap(unlockText);
    map.Remap(semestarText);
    map.Remap(listParent);
    map.Remap(listPrefab);
    map.Remap(listScroll);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupGatesList::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerClose", &ModalPopupGatesList::OnClickHandlerClose)
                                                  .Add("OnClickHandlerUnlock", &ModalPopupGatesList::OnClickHandlerUnlock);
    return &table;
}

void ModalPopupGatesList::AddListeners() {
    BaseModalView::AddListeners();
    gatePanelModalStarted->AddListener(this, &ModalPopupGatesList::OnGatePanelModalStarted);
}

void ModalPopupGatesList::OnStart() {
    BaseModalView::OnStart();
    // The flag prevents a second registration and tells RemoveListeners whether there is anything
    // to undo, as it may run before the first start.
    if (frameListeners_ || !gatePanelAnimationInFinished) return;
    frameListeners_ = true;
    gatePanelAnimationInFinished->AddListener(this, &ModalPopupGatesList::OnInFinished);
    gatePanelAnimationOutFinished->AddListener(this, &ModalPopupGatesList::OnOutFinished);
}

void ModalPopupGatesList::RemoveListeners() {
    BaseModalView::RemoveListeners();
    gatePanelModalStarted->RemoveListener(this, &ModalPopupGatesList::OnGatePanelModalStarted);
    if (frameListeners_) {
        frameListeners_ = false;
        gatePanelAnimationInFinished->RemoveListener(this, &ModalPopupGatesList::OnInFinished);
        gatePanelAnimationOutFinished->RemoveListener(this, &ModalPopupGatesList::OnOutFinished);
    }
}

void ModalPopupGatesList::OnGatePanelModalStarted(std::shared_ptr<LevelStation> gate, int actualLevel,
                                                  int beforeGateLevel) {
    levelStation = std::move(gate);
    // With levels 14 and 15 the button is off and the text names level 15; with 15 and 15 it stays
    // on. The flag is only raised here, so it relies on a new instance for each opening.
    if (actualLevel < beforeGateLevel) unlockDisabled = true;
    const int gateIndex = levelStation ? levelStation->levelindex : 0;
    if (auto* text = semestarText.Get()) text->text = "SEMESTER " + std::to_string(gateIndex + 1);
    if (auto* button = unlockButton.Get()) button->interactable = !unlockDisabled;
    if (auto* text = unlockText.Get())
        text->text = unlockDisabled ? "FINISH LEVEL " + std::to_string(beforeGateLevel) + " TO BE ABLE TO UNLOCK!"
                                    : "IMPROVE YOUR GRADES OR UNLOCK NOW!";

    if (auto* parent = listParent.Get()) {
        // Counts down because detaching shortens the child list. Detaching before Destroy also
        // takes old rows out of the sibling order before the new ones are numbered.
        for (int i = parent->transform().childCount(); i-- > 0;) {
            auto& child = parent->transform().GetChild(i)->sceneObject();
            child.transform().SetParent(nullptr);
            engine::Destroy(&child);
        }
    }
    std::vector<GateListElement*> rows;
    if (auto* player = CreateListElement(true, levelStation ? levelStation->gateStars : 0, 0)) rows.push_back(player);
    for (int i = 0; i < 4; ++i)
        if (auto* school = CreateListElement(false, 31 - 4 * i, i)) rows.push_back(school);
    // The schools hold 31, 27, 23 and 19 stars. A player with 25 lands at index 2; one with 27
    // goes ahead of the school with 27, because the player was pushed first and the sort is
    // stable.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->stars > b->stars; });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->transform().SetSiblingIndex(static_cast<int>(i));
    if (auto* scroll = listScroll.Get()) scroll->SetVerticalNormalizedPosition(1);
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

// Returns null when the prefab, the parent or the row's GateListElement is missing, and the caller
// then leaves that row out of the ranking. The index i matters only for school rows.
GateListElement* ModalPopupGatesList::CreateListElement(bool isPlayer, int stars, int i) {
    auto* prefab = listPrefab.Get();
    auto* parent = listParent.Get();
    if (!prefab || !parent) return nullptr;
    auto* row = engine::Instantiate(*prefab, &parent->transform());
    row->SetActive(true);
    row->transform().SetLocalRotation(engine::Quaternion::identity());
    auto position = row->transform().localPosition();
    position.z = 0;
    row->transform().SetLocalPosition(position);
    row->transform().SetLocalScale(engine::Vector3::one());
    auto* element = row->GetComponent<GateListElement>();
    if (!element) return nullptr;
    if (isPlayer)
        element->setBackgroundColor(true, GameDefinitions::selectedCheater() != GameDefinitions::Cheaters::VOSSA);
    else
        element->setPortraitAndSchoolName(i);
    element->setStarsNumber(stars);
    return element;
}

void ModalPopupGatesList::OnClickHandlerClose() { PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut); }

void ModalPopupGatesList::OnClickHandlerUnlock() {
    // This default stands when the balance is short, even for a gate already bought, because funds
    // are checked first.
    BuyItemResultCode result = BuyItemResultCode::InsufficientCurrency;
    const int gateIndex = levelStation ? levelStation->levelindex : 0;
    if (currencyStateModel && currencyStateModel->SufficientCurrency(Currency::SOFT, UnlockPrice)) {
        if (mapStateModel->IsGateUnlockedWithCurrency(gateIndex)) {
            result = BuyItemResultCode::RestrictionsNotMet;
        } else {
            // The gate is recorded and the coins are taken before the signal goes out, so its
            // listeners see both changes. A balance of 12000 drops to 2000.
            mapStateModel->SetGateUnlockedWithCurrency(gateIndex);
            currencyStateModel->DecreaseCurrency(Currency::SOFT, UnlockPrice);
            gateUnlockWithCurrencySignal->Dispatch(levelStation);
            result = BuyItemResultCode::Success;
        }
    }
    PopupFrame::Open(modalityManager.get(), PopupPaths::ShopNotification, IModalMaskType::Masked, true, true,
                     buyNotificationPopupStarted, result, std::string("StackOfCoins"), std::string("SOFT"));
}

void ModalPopupGatesList::OnOutFinished() {
    // The back button may have closed the popup while the out animation was still playing; then
    // nothing is left to do.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

}  // namespace Zintar
