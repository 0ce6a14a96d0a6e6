#include "levelflow/hud/LevelUILayout.h"

#include <string>

#include "gameplay/feeding/FeedBar.h"
#include "levelflow/layouts/LevelPopupLayouts.h"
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

}  // namespace

LevelUI* LevelUILayout::Build(engine::SceneObject& canvas) {
    if (!canvas.GetComponent<engine::Canvas>()) canvas.AddComponent<engine::Canvas>();
    // The HUD is looked up by the components' references only, so it comes last.
    engine::SceneObject& c = canvas;
    auto* banner = Child(c, "ObjectiveBanner");
    banner->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 210});
    auto* bannerAnimator = banner->AddComponent<engine::Animator>();
    auto* text1 = TextOn(*banner, "Objective1");
    auto* text2 = TextOn(*banner, "Objective2");
    auto* icon1 = ImageOn(*banner, "ObjectiveIcon1");
    auto* icon2 = ImageOn(*banner, "ObjectiveIcon2");
    auto* scoreCounter = Child(c, "ScoreCounter");
    auto* scoreText = TextOn(*scoreCounter, "Meals");
    auto* scoreIcon = ImageOn(*scoreCounter, "MealsIcon");
    auto* bar = Child(c, "ScoreBar");
    auto* barAnimator = bar->AddComponent<engine::Animator>();
    auto* fill = ImageOn(*bar, "ScoreBarFill");
    auto* background = ImageOn(*bar, "ScoreBarBackground", 500);
    auto* markers = Child(*bar, "StarMarkers");
    for (int i = 0; i < 3; ++i) ImageOn(*Child(*markers, "StarMarker" + std::to_string(i + 1)), "Star")->sprite = Sprite("StarOff");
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
    auto* pause = Child(c, "PauseButton")->AddComponent<engine::Button>();
    auto* outro = Child(c, "Outro");
    outro->SetActive(false);
    auto* win = Child(c, "WinDebug");
    win->AddComponent<engine::Button>();
    auto* lose = Child(c, "LoseDebug");
    lose->AddComponent<engine::Button>();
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

void LevelUILayout::Register() { engine::ComponentTypes::Register<LevelUILayout>("LevelUILayout"); }

}  // namespace Zintar
