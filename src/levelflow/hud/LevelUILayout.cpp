#include "levelflow/hud/LevelUILayout.h"

#include <string>

#include "gameplay/feeding/FeedBar.h"
#include "levelflow/layouts/LevelPopupLayouts.h"
#include "levelflow/scene/LevelNativeBackHandler.h"
#include "levelflow/scene/LevelUIAnimEvents.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

namespace {

engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
    auto* o = engine::SceneObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    return o;
}
engine::Text* TextOn(engine::SceneObject& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::Text>();
}
engine::Image* ImageOn(engine::SceneObject& parent, const std::string& name, float width = 100) {
    auto* o = Child(parent, name);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({width, 50});
    return o->AddComponent<engine::Image>();
}
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) { return std::make_shared<engine::Sprite>(name, nullptr); }

// Anchors the object at a point of its parent (fractions), its centre `at` from there, `size` large.
engine::RectTransform* Place(engine::SceneObject& o, engine::Vector2 anchor, engine::Vector2 at, engine::Vector2 size) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) rect = o.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}
void Style(engine::Text& text, int fontSize) {
    text.fontSize = fontSize;
    text.color = engine::Color{1, 1, 1, 1};
}
const engine::Vector2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0};

// Where the objective banner shows during the briefing, and where it waits out of sight.
const engine::Vector2 kBannerShown{0, 120}, kBannerAway{0, 2000};

// The banner comes in when its in clip starts and leaves the screen once its out clip has played.
class BannerPlacement final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) override {
        if (auto* rect = animator.sceneObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(state.IsName("Hidden") ? kBannerAway : kBannerShown);
    }
};

}  // namespace

LevelUI* LevelUILayout::Build(engine::SceneObject& canvas) {
    if (!canvas.GetComponent<engine::Canvas>()) canvas.AddComponent<engine::Canvas>();
    // A square reference, so the HUD's top row fits a landscape and a portrait window alike.
    if (!canvas.GetComponent<engine::RectTransform>()) canvas.AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1080});
    // The HUD is looked up by the components' references only, so it comes last.
    engine::SceneObject& c = canvas;
    auto* banner = Child(c, "ObjectiveBanner");
    banner->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 210});
    // Its clips end in the relay's events: the out clip's end is the briefing's.
    auto* bannerAnimator = banner->AddComponent<engine::Animator>(LevelPopupLayouts::InOutController(
        "ObjectiveBanner", "AnimEventObjectiveMsgSlideInFinished", "AnimEventObjectiveMsgSlideOutFinished",
        std::make_shared<BannerPlacement>()));
    banner->AddComponent<LevelUIAnimEvents>();
    auto* text1 = TextOn(*banner, "Objective1");
    auto* text2 = TextOn(*banner, "Objective2");
    auto* icon1 = ImageOn(*banner, "ObjectiveIcon1");
    auto* icon2 = ImageOn(*banner, "ObjectiveIcon2");
    auto* scoreCounter = Child(c, "ScoreCounter");
    auto* scoreText = TextOn(*scoreCounter, "Meals");
    auto* scoreIcon = ImageOn(*scoreCounter, "MealsIcon");
    auto* bar = Child(c, "ScoreBar");
    // A meal completed pulses the bar.
    auto* barAnimator = bar->AddComponent<engine::Animator>(LevelPopupLayouts::PulseController("ScoreBar", "Pulse"));
    // The fill is drawn over the background.
    auto* background = ImageOn(*bar, "ScoreBarBackground", 500);
    auto* fill = ImageOn(*bar, "ScoreBarFill");
    auto* markers = Child(*bar, "StarMarkers");
    for (int i = 0; i < 3; ++i) {
        auto* star = ImageOn(*Child(*markers, "StarMarker" + std::to_string(i + 1)), "Star");
        star->sprite = Sprite("StarOff");
        star->sceneObject().GetComponent<engine::RectTransform>()->SetSizeDelta({60, 60});
    }
    auto* timerPanel = Child(c, "Timer");
    timerPanel->AddComponent<engine::Image>();
    auto* timer = TextOn(*timerPanel, "TimerText");
    auto* clockFrozen = ImageOn(c, "ClockFrozen");
    clockFrozen->sceneObject().SetActive(false);
    auto* hunger = Child(c, "HungerMeter");
    hunger->AddComponent<engine::Image>();
    hunger->SetActive(false);
    auto* pointer = Child(*hunger, "HungerPointer");
    auto* face = ImageOn(*hunger, "HungerFace");
    auto* hungerFrozen = ImageOn(c, "HungerFrozen");
    hungerFrozen->sceneObject().SetActive(false);
    auto* angry = Child(c, "AngryCounter");
    angry->SetActive(false);
    auto* angryText = TextOn(*angry, "AngryCount");
    auto* angerBar = Child(c, "AngerManagementBar");
    angerBar->SetActive(false);
    auto* powerBar = Child(c, "PowerUpBar");
    auto* powerFill = ImageOn(*powerBar, "PowerUpFill", 200);
    auto* powerIcon = ImageOn(*powerBar, "PowerUpIcon");
    powerBar->SetActive(false);
    auto* powerExtra = Child(c, "PowerUpBarExtra");
    auto* summon = Child(c, "SummonFriend");
    summon->SetActive(false);
    auto* duskoFace = ImageOn(*summon, "DuskoFace");
    auto* vossaFace = ImageOn(*summon, "VossaFace");
    duskoFace->type = vossaFace->type = engine::Image::Type::Filled;
    auto* duskoDark = Child(*summon, "DuskoDark");
    auto* vossaDark = Child(*summon, "VossaDark");
    auto* tokens = TextOn(*summon, "Tokens");
    auto* summonButton = summon->AddComponent<engine::Button>();
    auto* drop = Child(c, "CoinDrop");
    auto* dropText = TextOn(*drop, "CoinDropText");
    auto* dropIcon = ImageOn(*drop, "CoinDropIcon");
    dropIcon->sprite = Sprite("Coin");
    dropIcon->color.a = 0;
    dropText->color.a = 0;
    auto* failText = TextOn(c, "FailCause");
    failText->sceneObject().SetActive(false);
    auto* feedBar = Child(c, "FeedBar");
    feedBar->SetActive(false);
    auto* ring = feedBar->AddComponent<FeedBar>();
    ring->fillCircle = ImageOn(*feedBar, "FillCircle");
    ring->fillCircle->type = engine::Image::Type::Filled;
    ring->x2Image = Child(*feedBar, "DoublePoints");
    ring->halfScore = Child(*feedBar, "HalfPoints");
    ring->x2Image->SetActive(false);
    ring->halfScore->SetActive(false);
    ring->emoticonGreen = Sprite("EmoticonGreen");
    ring->emoticonOrange = Sprite("EmoticonOrange");
    ring->emoticonRed = Sprite("EmoticonRed");
    ring->emoticonPink = Sprite("EmoticonPink");
    ring->emoticonNoFood = Sprite("EmoticonNoFood");
    ring->circleGreen = Sprite("CircleGreen");
    ring->circleOrange = Sprite("CircleOrange");
    ring->circleRed = Sprite("CircleRed");
    ring->circlePink = Sprite("CirclePink");
    auto* pauseObject = Child(c, "PauseButton");
    pauseObject->AddComponent<engine::Image>()->color = engine::Color{0.45f, 0.45f, 0.5f, 1};
    auto* pause = pauseObject->AddComponent<engine::Button>();
    auto* pauseLabel = TextOn(*pauseObject, "Label");
    pauseLabel->text = "II";
    auto* outro = Child(c, "Outro");
    outro->SetActive(false);
    auto* win = Child(c, "WinDebug");
    win->AddComponent<engine::Button>();
    auto* lose = Child(c, "LoseDebug");
    lose->AddComponent<engine::Button>();
    // The top row: meals left, the score bar (its star marks placed by the HUD), the clock and pause; the feed ring below.
    Place(*banner, kCentre, kBannerAway, {600, 210});
    Place(text1->sceneObject(), kCentre, {40, 45}, {480, 80});
    Place(text2->sceneObject(), kCentre, {40, -45}, {480, 80});
    Place(icon1->sceneObject(), kCentre, {-250, 45}, {70, 70});
    Place(icon2->sceneObject(), kCentre, {-250, -45}, {70, 70});
    Style(*text1, 40);
    Style(*text2, 40);
    Place(*scoreCounter, kTopLeft, {130, -60}, {200, 80});
    Place(scoreIcon->sceneObject(), kCentre, {-55, 0}, {60, 60})->sceneObject().GetComponent<engine::Image>()->color =
        engine::Color{0.93f, 0.56f, 0.13f, 1};
    Place(scoreText->sceneObject(), kCentre, {35, 0}, {110, 80});
    Style(*scoreText, 48);
    // The bar's width is the one the HUD spaces its star marks on.
    Place(*bar, kTop, {-40, -60}, {500, 44});
    Place(background->sceneObject(), kCentre, {0, 0}, {500, 44});
    background->color = engine::Color{0.15f, 0.15f, 0.2f, 0.9f};
    // The HUD sets the fill's width as the score grows: it grows from the bar's left end.
    Place(fill->sceneObject(), {0, 0.5f}, {0, 0}, {0, 44})->SetPivot({0, 0.5f});
    // The star marks start at the bar's left end; the HUD moves each to its score.
    Place(*markers, {0, 0.5f}, {0, 0}, {0, 44});
    for (int i = 0; i < markers->transform().childCount(); ++i)
        Place(markers->transform().GetChild(i)->sceneObject(), {0, 0.5f}, {0, 0}, {60, 60});
    fill->color = engine::Color{0.22f, 0.66f, 0.29f, 1};
    Place(*timerPanel, kTopRight, {-230, -60}, {170, 80})->sceneObject().GetComponent<engine::Image>()->color =
        engine::Color{0.15f, 0.15f, 0.2f, 0.9f};
    Place(timer->sceneObject(), kCentre, {0, 0}, {170, 80});
    Style(*timer, 48);
    Place(*pauseObject, kTopRight, {-75, -60}, {90, 90});
    Place(pauseLabel->sceneObject(), kCentre, {0, 0}, {90, 90});
    Style(*pauseLabel, 48);
    Place(clockFrozen->sceneObject(), kTopRight, {-230, -60}, {170, 80});
    Place(*feedBar, kBottom, {0, 110}, {140, 140});
    Place(ring->fillCircle->sceneObject(), kCentre, {0, 0}, {140, 140});
    Place(*drop, kCentre, {0, -200}, {240, 80});
    Place(dropText->sceneObject(), kCentre, {30, 0}, {160, 80});
    Place(dropIcon->sceneObject(), kCentre, {-80, 0}, {60, 60});
    Style(*dropText, 40);
    dropText->color.a = 0;
    // The summon-friend button, bottom left: the face of the friend who can be summoned, its dark
    // overlay while it cannot, and the token count.
    const engine::Vector2 kBottomLeft{0, 0};
    Place(*summon, kBottomLeft, {110, 110}, {160, 160});
    summon->AddComponent<engine::Image>()->color = engine::Color{0.15f, 0.15f, 0.2f, 0.9f};
    for (auto* face : {duskoFace, vossaFace}) Place(face->sceneObject(), kCentre, {0, 10}, {120, 120});
    duskoFace->color = engine::Color{0.16f, 0.43f, 0.86f, 1};
    vossaFace->color = engine::Color{0.85f, 0.35f, 0.6f, 1};
    for (auto* dark : {duskoDark, vossaDark}) {
        Place(*dark, kCentre, {0, 10}, {120, 120});
        dark->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.5f};
    }
    Place(tokens->sceneObject(), kCentre, {50, -55}, {80, 50});
    Style(*tokens, 40);
    Place(failText->sceneObject(), kCentre, {0, 0}, {800, 120});
    Style(*failText, 56);
    // The booster notification is a view of the level's UI, listening from the level's start.
    LevelPopupLayouts::BuildBoosterNotification(c);

    auto* hud = c.AddComponent<LevelUI>();
    hud->objectiveMsgAnimator = bannerAnimator;
    hud->objectiveMsgText1 = text1;
    hud->objectiveMsgText2 = text2;
    hud->objectiveMsgIcon1 = icon1;
    hud->objectiveMsgIcon2 = icon2;
    hud->objectiveIconBasic = Sprite("ObjectiveBasic");
    hud->objectiveIconBasicTut = Sprite("ObjectiveBasicTutorial");
    hud->objectiveIconAngerManagement = Sprite("ObjectiveAngerManagement");
    hud->objectiveIconFirstToFinish = Sprite("ObjectiveFirstToFinish");
    hud->objectiveIconModeNowhereToRun = Sprite("ObjectiveNowhereToRun");
    hud->objectiveIconBellyRumbleDusko = Sprite("ObjectiveBellyRumbleDusko");
    hud->objectiveIconBellyRumbleVossa = Sprite("ObjectiveBellyRumbleVossa");
    hud->objectiveIconRiot = Sprite("ObjectiveRiot");
    hud->starMarkerLit = Sprite("StarOn");
    hud->scoreText = scoreText;
    hud->scoreCounter = scoreCounter;
    hud->scoreCounterIco = scoreIcon;
    hud->scoreBarFill = fill;
    hud->scoreBarBg = background;
    hud->scoreBarStars = markers;
    hud->scoreBarAnimator = barAnimator;
    hud->levelTimer = timer;
    hud->timerCounter = timerPanel;
    hud->clockFrozen = clockFrozen;
    hud->cheatBar = hunger;
    hud->cheatBarSliderPointer = pointer;
    hud->cheatBarFace = face;
    hud->CheatBarFaces = {Sprite("HungerFaceStarving"), Sprite("HungerFaceHungry"), Sprite("HungerFaceFull")};
    hud->cheatBarFrozen = hungerFrozen;
    hud->angryCounter = angry;
    hud->angryCounterText = angryText;
    hud->angermanagmentBar = angerBar;
    hud->powerUpBarFill = powerFill;
    hud->powerUpBarIcon = powerIcon;
    hud->powerupBar = powerExtra;
    hud->powerupIcoInvisibiltySprite = Sprite("PowerUpInvisibility");
    hud->powerupIcoPibboSprite = Sprite("PowerUpPibbo");
    hud->powerupIcoPlushkSprite = Sprite("PowerUpPlushk");
    hud->powerupIcoTimeFreezeSprite = Sprite("PowerUpTimeFreeze");
    hud->powerupIcoPizzaSprite = Sprite("PowerUpPizza");
    hud->powerupIcoDuskoSprite = Sprite("PowerUpDusko");
    hud->distractButton = summon;
    hud->duskoButton = duskoFace;
    hud->vossaButton = vossaFace;
    hud->duskoDark = duskoDark;
    hud->vossaDark = vossaDark;
    hud->powerUpCounter = tokens;
    hud->powerUpButton = summonButton;
    hud->dropSoftCurrency = drop;
    hud->dropSoftCurrencyText = dropText;
    hud->dropSoftCurrencyIcon = dropIcon;
    hud->failCauseText = failText;
    hud->feedBar = feedBar;
    hud->pauseButton = pause;
    pause->onClick.AddPersistentListener(*hud, "OnClickHandlerPause");
    hud->outroImage = outro;
    hud->winDebugButton = win;
    hud->loseDebugButton = lose;
    return hud;
}

void LevelUILayout::OnCreate() {
    auto& object = sceneObject();
    if (object.GetComponent<LevelUI>()) return;
    // Built inactive, so the HUD is created with its references set.
    const bool active = object.activeSelf();
    object.SetActive(false);
    Build(object);
    object.SetActive(active);
}

void LevelUILayout::Register() {
    engine::ComponentTypes::Register<LevelUILayout>("LevelUILayout");
    // The level's back button, beside the HUD in the level's UI scene.
    engine::ComponentTypes::Register<LevelNativeBackHandler>("LevelNativeBackHandler");
    // The relay the level's popups end their clips in; the mystery-box templates on the map carry it too.
    engine::ComponentTypes::Register<LevelUIAnimEvents>("LevelUIAnimEvents");
}

}  // namespace Zintar
