/*
 * Builds the end screen in code as a tree of scene objects and wires it to a ModalPopupEndScreen
 * on the root. Small helpers create, place and style the children; Build stores the ones the
 * screen works with in its fields, so those assignments link layout and behaviour. The win and
 * lose faces share one centred rectangle, with positions measured from its centre.
 * RegisterTemplate offers Build to the engine's resources under the screen's template path.
 */
#include "levelflow/endscreen/EndScreenLayout.h"

#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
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
// Null is passed as the second argument, so only the name tells these sprites apart.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) { return std::make_shared<engine::Sprite>(name, nullptr); }

// A face of the screen: a rectangle as large as the popup, so its buttons are placed from the popup's centre.
engine::SceneObject* Face(engine::SceneObject& root, const std::string& name, engine::Vector2 size) {
    auto* o = Under(root, name);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    return o;
}
// A button calling the screen's handler by name, with its caption.
void ButtonAt(engine::SceneObject& parent, const std::string& name, const std::string& caption, engine::Vector2 at,
              engine::Vector2 size, engine::Color color, ModalPopupEndScreen& screen, const std::string& handler) {
    auto* o = Under(parent, name);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    o->AddComponent<engine::Image>()->color = color;
    // The handler is named by a string, which the compiler does not check; renaming a method of
    // the screen means changing it in Build too.
    o->AddComponent<engine::Button>()->onClick.AddPersistentListener(screen, handler);
    auto* label = Under(*o, "Caption");
    label->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    auto* text = label->AddComponent<engine::Text>();
    text->text = caption;
    text->fontSize = 40;
    text->color = engine::Color{1, 1, 1, 1};
}
// Places an element of a face: its centre `at` from the face's centre, `size` large.
template <class C>
C* Placed(C* c, engine::Vector2 at, engine::Vector2 size) {
    auto& o = c->sceneObject();
    // Reuses a rectangle that is already there: the coin and objective lines pass their own
    // RectTransform, while images and texts may still need one.
    auto* rect = o.template GetComponent<engine::RectTransform>();
    if (!rect) rect = o.template AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return c;
}
// Returns the text so that a caller can set its wording or store it in a field in the same
// statement.
engine::Text* Styled(engine::Text* text, engine::Vector2 at, engine::Vector2 size, int fontSize,
                     engine::Color color = engine::Color{1, 1, 1, 1}) {
    Placed(text, at, size);
    text->fontSize = fontSize;
    text->color = color;
    return text;
}
const engine::Color kGreen{0.22f, 0.66f, 0.29f, 1};
const engine::Color kOrange{0.93f, 0.56f, 0.13f, 1};
const engine::Color kGrey{0.45f, 0.45f, 0.5f, 1};

}  // namespace

ModalPopupEndScreen* EndScreenLayout::Build(engine::SceneObject& root) {
    // The screen takes 480 off its height when it starts: 1020 are shown.
    const engine::Vector2 size{800, 1500}, shown{800, 1020};
    root.AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    root.AddComponent<engine::Image>()->color = engine::Color{0.13f, 0.17f, 0.32f, 0.95f};
    root.AddComponent<AppModalView>();
    root.AddComponent<engine::Animator>();
    // Added before the children, because the stars read its default scale and the buttons need it
    // as their listener.
    auto* s = root.AddComponent<ModalPopupEndScreen>();
    s->winTopPart = Face(root, "WinTop", shown);
    // From the top down, the win face holds the title at 370 to 470, the grade at 205 to 355, the
    // stars at 30 to 190 before scaling, the coin line at -110 to -10 and the buttons at -450 to
    // -330. Each range is the centre plus or minus half the height, so moving one means checking
    // its neighbours.
    Styled(On<engine::Text>(*s->winTopPart, "Title"), {0, 420}, {700, 100}, 64)->text = "LEVEL COMPLETE!";
    s->winGrade = Styled(On<engine::Text>(*s->winTopPart, "Grade"), {0, 280}, {400, 150}, 120,
                         engine::Color{1, 0.85f, 0.3f, 1});
    // The pictures are named per map in the content; drawn only once they have art.
    s->mainWinImage = Placed(On<engine::Image>(*s->winTopPart, "WinPicture"), {0, -220}, {0, 0});
    s->duskoWinImage = Under(*s->winTopPart, "DuskoWin");
    s->vossaWinImage = Under(*s->winTopPart, "VossaWin");
    s->winLights = Under(*s->winTopPart, "Lights");
    s->winLights->SetActive(false);
    s->starOn = Sprite("StarOn");
    s->starOff = Sprite("StarOff");
    // Pointers to the screen's numbered fields, so the loop can fill them by index.
    engine::Ref<engine::Image>* stars[] = {&s->winStar1, &s->winStar2, &s->winStar3};
    engine::Ref<engine::ParticleSystem>* fx[] = {&s->fxStar1, &s->fxStar2, &s->fxStar3};
    for (int i = 0; i < 3; ++i) {
        // The centres are -220, 0 and 220; with a width of 160 this leaves 60 between the stars
        // before scaling.
        auto* star = Placed(On<engine::Image>(*s->winTopPart, "Star" + std::to_string(i + 1)),
                            {-220.0f + 220.0f * static_cast<float>(i), 110}, {160, 160});
        star->sprite = s->starOff;
        star->sceneObject().transform().SetLocalScale(s->localDefaultScale);
        *stars[i] = star;
        *fx[i] = On<engine::ParticleSystem>(*s->winTopPart, "StarFx" + std::to_string(i + 1));
    }
    // A holder for the coin and the amount: their offsets are from its centre, so the pair moves
    // together.
    auto* coinLine = Under(*s->winTopPart, "CoinLine");
    Placed(coinLine->AddComponent<engine::RectTransform>(), {0, -60}, {400, 100});
    auto* coin = Placed(On<engine::Image>(*coinLine, "Coin"), {-110, 0}, {70, 70});
    coin->sprite = Sprite("Coin");
    coin->color = engine::Color{1, 0.8f, 0.2f, 1};
    s->earnedCoinsText = Styled(On<engine::Text>(*coinLine, "Coins"), {40, 0}, {260, 100}, 64);
    s->loseTopPart = Face(root, "LoseTop", shown);
    s->loseTitle = Styled(On<engine::Text>(*s->loseTopPart, "Title"), {0, 400}, {700, 120}, 72,
                          engine::Color{1, 0.45f, 0.35f, 1});
    s->mainLoseImage = Placed(On<engine::Image>(*s->loseTopPart, "LosePicture"), {0, -220}, {0, 0});
    s->duskoLoseImage = Under(*s->loseTopPart, "DuskoLose");
    s->vossaLoseImage = Under(*s->loseTopPart, "VossaLose");
    // The objectives, each with its mark: met or not.
    engine::Ref<engine::Text>* lineTexts[] = {&s->loseObjective1Text, &s->loseObjective2Text};
    engine::Ref<engine::Image>* lineMarks[] = {&s->loseObjective1CheckmarkImage, &s->loseObjective2CheckmarkImage};
    for (int i = 0; i < 2; ++i) {
        auto* line = Under(*s->loseTopPart, "Objective" + std::to_string(i + 1));
        // The lines are centred at 170 and 60; each is 90 high, which leaves 20 between them.
        Placed(line->AddComponent<engine::RectTransform>(), {0, 170.0f - 110.0f * static_cast<float>(i)}, {700, 90});
        *lineTexts[i] = Styled(On<engine::Text>(*line, "Text"), {50, 0}, {580, 90}, 44);
        *lineMarks[i] = Placed(On<engine::Image>(*line, "Mark"), {-300, 0}, {70, 70});
    }
    s->yesCheckmark = Sprite("CheckmarkYes");
    s->noCheckmark = Sprite("CheckmarkNo");
    s->notConnectedPart = On<NotConnectedPart>(root, "NotConnected");
    s->notConnectedPartWithCrossPromotion = On<NotConnectedPart>(root, "NotConnectedCrossPromotion");
    // Both parts get the same set of children. The names may repeat because each part is a parent
    // of its own, and the fields hold the links to them.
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
    // The buttons of each face go with it: next and play again after a win, try again and leave after a
    // failure; close on both.
    ButtonAt(*s->winTopPart, "NextLevel", "NEXT", {190, -390}, {340, 120}, kGreen, *s, "OnClickHandlerNextLevel");
    // At 190 and -190 with a width of 340, the pair spans -360 to -20 and 20 to 360, which leaves
    // a gap of 40.
    ButtonAt(*s->winTopPart, "Restart", "REPLAY", {-190, -390}, {340, 120}, kOrange, *s, "OnClickHandlerRestart");
    ButtonAt(*s->loseTopPart, "Retry", "RETRY", {190, -390}, {340, 120}, kGreen, *s, "OnClickHandlerRetry");
    ButtonAt(*s->loseTopPart, "Exit", "MAP", {-190, -390}, {340, 120}, kOrange, *s, "OnClickHandlerExit");
    // A child of the root rather than of a face. Its right edge is at 350 + 45 = 395 and its top
    // at 460 + 45 = 505, just inside the shown half-sizes of 400 and 510.
    ButtonAt(root, "Close", "X", {350, 460}, {90, 90}, kGrey, *s, "OnClickHandlerCloseButton");
    return s;
}

void EndScreenLayout::RegisterTemplate() {
    // Keeps a template that is already registered under this path, so repeated calls add nothing.
    if (engine::Resources::Contains(ModalPopupEndScreen::templatePath)) return;
    engine::Resources::AddTemplate(ModalPopupEndScreen::templatePath, "EndScreen",
                                   [](engine::SceneObject& root) { Build(root); });
}

}  // namespace Zintar
