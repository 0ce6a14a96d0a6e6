/*
 * Carries the hero choice from the start signal to the closing of the modal. The start signal
 * triggers the entry animation; a hero button or the back button then triggers the exit animation,
 * and the modal itself is closed only when the signal for that animation's end arrives. A hero
 * button writes the selected hero and the inventory before it starts the exit, so both are set by
 * the time the modal goes away.
 */
#include "popups/characters/ModalSelectHeroPopup.h"

#include "contracts/gameplay/GameDefinitions.h"
#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

void ModalSelectHeroPopup::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(inventoryStateModel);
    in.IntoOptional(soundManager);
    in.IntoOptional(deltaDNAEventsService);
    in.Into(modalSelectHeroPopupStarted);
    in.Into(modalSelectHeroPopupAnimationOutFinished);
}

// The copy constructor takes over the source's animator reference; passing it through the clone
// map lets a cloned popup drive its own copy.
void ModalSelectHeroPopup::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(animator);
}

const engine::MessageTable* ModalSelectHeroPopup::Messages() const {
    // Built once, on the first call, and shared by all instances; it starts from the base class's
    // entries so that those stay reachable.
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerDusko", &ModalSelectHeroPopup::OnClickHandlerDusko)
                                                  .Add("OnClickHandlerVossa", &ModalSelectHeroPopup::OnClickHandlerVossa);
    return &table;
}

void ModalSelectHeroPopup::AddListeners() {
    BaseModalView::AddListeners();
    modalSelectHeroPopupStarted->AddListener(this, &ModalSelectHeroPopup::OnStarted);
}

void ModalSelectHeroPopup::OnStart() {
    BaseModalView::OnStart();
    // The flag keeps a repeated start from adding the listener twice, and tells RemoveListeners
    // whether there is one to remove.
    if (frameListeners_ || !modalSelectHeroPopupAnimationOutFinished) return;
    frameListeners_ = true;
    modalSelectHeroPopupAnimationOutFinished->AddListener(this, &ModalSelectHeroPopup::OnOutFinished);
}

void ModalSelectHeroPopup::RemoveListeners() {
    BaseModalView::RemoveListeners();
    modalSelectHeroPopupStarted->RemoveListener(this, &ModalSelectHeroPopup::OnStarted);
    if (frameListeners_) {
        frameListeners_ = false;
        modalSelectHeroPopupAnimationOutFinished->RemoveListener(this, &ModalSelectHeroPopup::OnOutFinished);
    }
}

void ModalSelectHeroPopup::OnStarted() {
    if (deltaDNAEventsService) deltaDNAEventsService->CharacterGenderSelectStartEvent();
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

void ModalSelectHeroPopup::OnClickHandlerDusko() { Choose(true); }
void ModalSelectHeroPopup::OnClickHandlerVossa() { Choose(false); }

void ModalSelectHeroPopup::Choose(bool dusko) {
    PopupFrame::PlayTap(soundManager.get());
    GameDefinitions::selectedCheater() = dusko ? GameDefinitions::Cheaters::DUSKO : GameDefinitions::Cheaters::VOSSA;
    const char* mine = dusko ? DuskoClassic : QuilloClassic;
    // A first choice of Dusko with neither costume owned marks CostumeQuilloClassic unused, raises
    // CostumeClassicDusko by 1, then puts it in use. If it is already owned, the quantity stays as
    // it is.
    inventoryStateModel->SetItemUnUsed(dusko ? QuilloClassic : DuskoClassic);
    if (!inventoryStateModel->HasItem(mine)) inventoryStateModel->IncreaseQuantity(mine, 1);
    inventoryStateModel->SetItemInUse(mine);
    if (deltaDNAEventsService) deltaDNAEventsService->CharacterGenderSelectCompleteEvent(dusko ? "DUSKO" : "VOSSA");
    Close();
}

bool ModalSelectHeroPopup::HandleBackButtonPress() {
    Close();
    return true;
}

void ModalSelectHeroPopup::Close() {
    PopupFrame::PlayClose(soundManager.get());
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

void ModalSelectHeroPopup::OnOutFinished() {
    // Does nothing when there is no modal or it is no longer open, so a late or repeated signal
    // closes nothing twice.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

}  // namespace Zintar
