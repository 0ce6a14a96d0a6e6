#include "popups/characters/CharacterSelectionLayout.h"

#include <string>

#include "platform/engine/Collider2D.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "popups/characters/WheelTriggers.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

namespace {

engine::SceneObject* Under(engine::SceneObject& parent, const std::string& name, bool active = true) {
    auto* o = engine::SceneObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    o->AddComponent<engine::RectTransform>();
    o->SetActive(active);
    return o;
}
template <class C>
C* On(engine::SceneObject& parent, const std::string& name) {
    return Under(parent, name)->AddComponent<C>();
}
engine::Button* ButtonTo(engine::SceneObject& parent, const std::string& name, engine::Component& target,
                         const char* method) {
    auto* b = On<engine::Button>(parent, name);
    b->onClick.AddPersistentListener(target, method);
    return b;
}

}  // namespace

ItemCharacter* CharacterSelectionLayout::BuildCell(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({CellWidth, 400});
    root.AddComponent<engine::BoxCollider2D>(engine::Vector2{CellWidth, 400});
    auto* cell = root.AddComponent<ItemCharacter>();
    cell->silhouetteHolder = Under(root, "Silhouette");
    cell->charachterButton = ButtonTo(root, "Button", *cell, "OnClickHandlerCharacterSelect");
    cell->charachterButton->sceneObject().SetActive(false);
    cell->imageHolder = Under(root, "Picture");
    cell->spotLight = On<engine::Image>(root, "SpotLight");
    cell->spotLight->SetEnabled(false);
    cell->checkmark = On<engine::Image>(root, "Checkmark");
    cell->checkmark->SetEnabled(false);
    cell->callToAction = Under(root, "CallToActionMark", false);
    return cell;
}

ModalPopupCharacterSelection* CharacterSelectionLayout::Build(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    root.AddComponent<AppModalView>();
    auto* p = root.AddComponent<ModalPopupCharacterSelection>();

    auto* scroll = Under(root, "ScrollView");
    p->scrollView = scroll->AddComponent<engine::ScrollRect>();
    p->charactersContent = Under(*scroll, "Characters");
    p->dancesContent = Under(*scroll, "Dances");
    auto* centre = Under(*scroll, "Centre");
    p->centerSnapElement = centre;
    centre->AddComponent<engine::BoxCollider2D>(engine::Vector2{10, 400})->isTrigger = true;
    centre->AddComponent<CenterTriger>();

    auto tab = [&](const char* name, const char* method) {
        auto* b = ButtonTo(root, name, *p, method);
        Under(b->sceneObject(), "CallToActionMark", false);
        return b;
    };
    p->duskoButton = tab("DuskoTab", "OnClickHandlerMogwin");
    p->duskoButtonInactive = Under(root, "DuskoTabShown");
    p->quillaButton = tab("QuilloTab", "OnClickHandlerDances");
    p->quillaButtonInactive = Under(root, "QuilloTabShown");
    p->closeButton = ButtonTo(root, "Close", *p, "OnClickHandlerClose");
    p->plusCurrencyButton = ButtonTo(root, "PlusCoins", *p, "OnClickHandlerSoftCurrencyPlus");
    p->softCurrency = On<engine::Text>(root, "Coins");

    auto* hand = Under(root, "TutorialHand", false);
    p->tutorialHand = hand->AddComponent<Pulsar>();
    p->tutFirstStepPosHolder = Under(root, "TutorialStep1");
    p->tutSecondStepPosHolder = Under(root, "TutorialStep2");

    auto* preview = Under(root, "Preview");
    p->title = On<engine::Text>(*preview, "Title");
    p->description = On<engine::Text>(*preview, "Description");
    p->imageHolder = Under(*preview, "Picture");
    auto* effect1 = Under(*preview, "Effect1");
    p->Effect1Counter = On<engine::Text>(*effect1, "Counter");
    p->Effect1Description = On<engine::Text>(*effect1, "Description");
    p->Effect1FillImage = On<engine::Image>(*effect1, "Gauge");
    auto* effect2 = Under(*preview, "Effect2");
    p->Effect2Counter = On<engine::Text>(*effect2, "Counter");
    p->Effect2Description = On<engine::Text>(*effect2, "Description");
    p->Effect2FillImage = On<engine::Image>(*effect2, "Gauge");

    p->buyPartStandardBuy = Under(*preview, "Buy", false);
    ButtonTo(*p->buyPartStandardBuy, "Button", *p, "OnclickHandlerBuy");
    p->priceStandard = On<engine::Text>(*p->buyPartStandardBuy, "Price");
    p->priceIconStandard = On<engine::Image>(*p->buyPartStandardBuy, "Icon");
    p->buyPartStandardBuyWithDiscount = Under(*preview, "BuyDiscounted", false);
    ButtonTo(*p->buyPartStandardBuyWithDiscount, "Button", *p, "OnclickHandlerBuy");
    p->priceDiscount = On<engine::Text>(*p->buyPartStandardBuyWithDiscount, "Price");
    p->priceIconDiscount = On<engine::Image>(*p->buyPartStandardBuyWithDiscount, "Icon");
    p->oldPrice = On<engine::Text>(*p->buyPartStandardBuyWithDiscount, "OldPrice");
    p->callToActionMark = Under(*preview, "CallToActionMark", false);
    p->buyPartFacebook = Under(*preview, "Connect", false);
    ButtonTo(*p->buyPartFacebook, "Button", *p, "OnClickHandlerFacebook");
    p->buyPartSwitch = Under(*preview, "Wear", false);
    ButtonTo(*p->buyPartSwitch, "Button", *p, "OnClickHandlerSwitch");
    p->buyPartInUse = Under(*preview, "Worn", false);
    p->buyPartCollectProgress = Under(*preview, "Collect", false);
    p->currentCollectibleCounterText = On<engine::Text>(*p->buyPartCollectProgress, "Counter");
    p->collectiblesFillAmount = On<engine::Image>(*p->buyPartCollectProgress, "Gauge");
    p->collectiblesTokenImageHolder = Under(*p->buyPartCollectProgress, "Token");
    p->buyPartLayouts = {p->buyPartStandardBuy,     p->buyPartStandardBuyWithDiscount, p->buyPartFacebook,
                         p->buyPartSwitch,          p->buyPartInUse,                   p->buyPartCollectProgress};
    p->contactingStoreOverlay = Under(root, "ContactingStore", false);
    return p;
}

void CharacterSelectionLayout::RegisterTemplates() {
    if (!engine::Resources::Contains(PopupPaths::CharacterSelection))
        engine::Resources::AddTemplate(PopupPaths::CharacterSelection, "CharacterSelectionPopup",
                                       [](engine::SceneObject& root) { Build(root); });
    if (!engine::Resources::Contains(CellPath))
        engine::Resources::AddTemplate(CellPath, "CharacterSelectionCell",
                                       [](engine::SceneObject& root) { BuildCell(root); });
}

}  // namespace Zintar
