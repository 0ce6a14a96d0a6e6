#include "levelflow/endscreen/EndScreenLayout.h"

#include <string>

#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

namespace {

engine::SceneObject* Under(engine::SceneObject& parent, const std::string& name) {
    auto* o = engine::SceneObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    return o;
}
template <class C>
C* On(engine::SceneObject& parent, const std::string& name) {
    return Under(parent, name)->AddComponent<C>();
}
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) { return std::make_shared<engine::Sprite>(name, nullptr); }

}  // namespace

ModalPopupEndScreen* EndScreenLayout::Build(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({800, 1500});
    root.AddComponent<AppModalView>();
    root.AddComponent<engine::Animator>();
    auto* s = root.AddComponent<ModalPopupEndScreen>();
    s->winTopPart = Under(root, "WinTop");
    s->winGrade = On<engine::Text>(*s->winTopPart, "Grade");
    s->mainWinImage = On<engine::Image>(*s->winTopPart, "WinPicture");
    s->duskoWinImage = Under(*s->winTopPart, "DuskoWin");
    s->vossaWinImage = Under(*s->winTopPart, "VossaWin");
    s->winLights = Under(*s->winTopPart, "Lights");
    s->winLights->SetActive(false);
    s->starOn = Sprite("StarOn");
    s->starOff = Sprite("StarOff");
    engine::Ref<engine::Image>* stars[] = {&s->winStar1, &s->winStar2, &s->winStar3};
    engine::Ref<engine::ParticleSystem>* fx[] = {&s->fxStar1, &s->fxStar2, &s->fxStar3};
    for (int i = 0; i < 3; ++i) {
        auto* star = On<engine::Image>(*s->winTopPart, "Star" + std::to_string(i + 1));
        star->sprite = s->starOff;
        star->sceneObject().transform().SetLocalScale(s->localDefaultScale);
        *stars[i] = star;
        *fx[i] = On<engine::ParticleSystem>(*s->winTopPart, "StarFx" + std::to_string(i + 1));
    }
    s->earnedCoinsText = On<engine::Text>(*Under(*s->winTopPart, "CoinLine"), "Coins");
    s->loseTopPart = Under(root, "LoseTop");
    s->loseTitle = On<engine::Text>(*s->loseTopPart, "Title");
    s->mainLoseImage = On<engine::Image>(*s->loseTopPart, "LosePicture");
    s->duskoLoseImage = Under(*s->loseTopPart, "DuskoLose");
    s->vossaLoseImage = Under(*s->loseTopPart, "VossaLose");
    auto* line1 = Under(*s->loseTopPart, "Objective1");
    s->loseObjective1Text = On<engine::Text>(*line1, "Text");
    s->loseObjective1CheckmarkImage = On<engine::Image>(*line1, "Mark");
    auto* line2 = Under(*s->loseTopPart, "Objective2");
    s->loseObjective2Text = On<engine::Text>(*line2, "Text");
    s->loseObjective2CheckmarkImage = On<engine::Image>(*line2, "Mark");
    s->yesCheckmark = Sprite("CheckmarkYes");
    s->noCheckmark = Sprite("CheckmarkNo");
    s->notConnectedPart = On<NotConnectedPart>(root, "NotConnected");
    s->notConnectedPartWithCrossPromotion = On<NotConnectedPart>(root, "NotConnectedCrossPromotion");
    for (auto* part : {s->notConnectedPart.Get(), s->notConnectedPartWithCrossPromotion.Get()}) {
        auto& o = part->sceneObject();
        part->rewardSoftCurrencyNumberText = On<engine::Text>(o, "Soft");
        part->rewardHardCurrencyNumberText = On<engine::Text>(o, "Hard");
        part->rewardTokenImgHolder = Under(o, "TokenPicture");
        part->rewardTokenNumberText = On<engine::Text>(o, "TokenCount");
        part->rewardUnlockItemImageHolder = Under(o, "CostumePicture");
        part->rewardUnlockItemText = On<engine::Text>(o, "CostumeTitle");
    }
    s->connectedPart = Under(root, "Connected");
    s->connectedPart->AddComponent<engine::RectTransform>();
    s->inviteFriendsButton = Under(*s->connectedPart, "InviteFriends");
    s->inviteFriendsButton->AddComponent<engine::RectTransform>();
    s->crossPromotionImage = On<engine::Image>(*Under(root, "CrossPromotion"), "Picture");
    s->crossPromotionImageWide = On<engine::Image>(*Under(root, "CrossPromotionWide"), "Picture");
    s->bottomPart = Under(root, "Bottom");
    return s;
}

void EndScreenLayout::RegisterTemplate() {
    if (engine::Resources::Contains(ModalPopupEndScreen::templatePath)) return;
    engine::Resources::AddTemplate(ModalPopupEndScreen::templatePath, "EndScreen",
                                   [](engine::SceneObject& root) { Build(root); });
}

}  // namespace Zintar
