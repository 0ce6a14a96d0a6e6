/*
 * Puts costumes on and off the hero in answer to power-up, level and revive signals. A power-up's
 * start leads to WearCostume and its end to UnwearCostume, and both work through toggles that flip
 * whatever the scene currently shows. Visibility is read from depth and scale and not from a flag,
 * so each wear needs one matching unwear. activeCostume guards that pairing, while oldCostume
 * carries a costume taken off for an end animation over to a successful revive.
 */
#include "gameplay/costumes/HeroCostumes.h"

#include "contracts/gameplay/LevelActors.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/powerups/Powerup.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {
constexpr float hiddenDepth = 100000;
const char* ghost = "Hero_ghost_powerup";
const char* cute = "Hero_cute_powerup";
const char* super = "Hero_super_powerup";

// A costume is known by the name of its animator's object, so renaming that object breaks the link
// to its power-up.
std::string NameOf(const Costume& costume) {
    auto* a = costume.animator.Get();
    return a ? a->sceneObject().name() : std::string();
}
bool PlushkActive() {
    auto* host = LevelActorHost::current();
    return host && host->isPlushkActive();
}
bool SuperActive() {
    auto* host = LevelActorHost::current();
    return host && host->isSuperActive();
}
void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

// Only the scene references and the blink period are copied. A clone starts with no costume worn,
// not blinking, and with null signals until Inject fills them.
HeroCostumes::HeroCostumes(const HeroCostumes& other)
    : CopyableComponent(other),
      cuteFX(other.cuteFX),
      superFX(other.superFX),
      costumeChangeFX(other.costumeChangeFX),
      blinkTime(other.blinkTime) {}

void HeroCostumes::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(powerUpStarted);
    in.Into(powerUpFinished);
    in.Into(powerUpBlink);
    in.Into(levelInitialized);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(reviveStart);
    in.Into(reviveSuccess);
}

void HeroCostumes::RemapReferences(const engine::CloneMap& map) {
    map.Remap(cuteFX);
    map.Remap(superFX);
    map.Remap(costumeChangeFX);
}

void HeroCostumes::AddListeners() {
    if (powerUpStarted) powerUpStarted->AddListener(this, &HeroCostumes::OnPowerStarted);
    if (powerUpFinished) powerUpFinished->AddListener(this, &HeroCostumes::OnPowerFinished);
    if (powerUpBlink) powerUpBlink->AddListener(this, &HeroCostumes::Blink);
    if (levelInitialized) levelInitialized->AddListener(this, &HeroCostumes::OnLevelInitialized);
    if (levelWon) levelWon->AddListener(this, &HeroCostumes::OnLevelWon);
    if (levelFailed) levelFailed->AddListener(this, &HeroCostumes::OnLevelFailed);
    if (reviveStart) reviveStart->AddListener(this, &HeroCostumes::OnReviveStart);
    if (reviveSuccess) reviveSuccess->AddListener(this, &HeroCostumes::OnReviveSuccess);
}

void HeroCostumes::RemoveListeners() {
    if (powerUpStarted) powerUpStarted->RemoveListener(this, &HeroCostumes::OnPowerStarted);
    if (powerUpFinished) powerUpFinished->RemoveListener(this, &HeroCostumes::OnPowerFinished);
    if (powerUpBlink) powerUpBlink->RemoveListener(this, &HeroCostumes::Blink);
    if (levelInitialized) levelInitialized->RemoveListener(this, &HeroCostumes::OnLevelInitialized);
    if (levelWon) levelWon->RemoveListener(this, &HeroCostumes::OnLevelWon);
    if (levelFailed) levelFailed->RemoveListener(this, &HeroCostumes::OnLevelFailed);
    if (reviveStart) reviveStart->RemoveListener(this, &HeroCostumes::OnReviveStart);
    if (reviveSuccess) reviveSuccess->RemoveListener(this, &HeroCostumes::OnReviveSuccess);
}

Hero* HeroCostumes::hero() const { return GetComponent<Hero>(); }

engine::SceneObject* HeroCostumes::visual() const {
    Hero* h = hero();
    return h ? h->visual.Get() : nullptr;
}

void HeroCostumes::OnStart() {
    GameView::OnStart();
    // This hides a costume only if it starts near the visual's depth, since ToggleVisibility flips
    // the state it finds.
    if (Hero* h = hero())
        for (const auto& costume : h->costumes)
            if (costume && costume->animator) ToggleVisibility(*costume->animator);
}

void HeroCostumes::SetVisualYScale(float y) {
    if (auto* v = visual()) {
        auto s = v->transform().localScale();
        v->transform().SetLocalScale({s.x, y, s.z});
    }
}

// With the visual at z 5, a hidden figure sits at -99995 and the dividing line is -49995, so small
// depth offsets do not change the reading. Showing also snaps the figure back onto the visual.
void HeroCostumes::ToggleVisibility(engine::Animator& animator) {
    auto* v = visual();
    const engine::Vector3 at = v ? v->transform().position() : engine::Vector3{};
    auto& t = animator.transform();
    // Hidden is far behind the camera; measured from the visual, so a figure
    // drawn at a negative depth still counts as shown.
    if (t.position().z < at.z - hiddenDepth / 2) t.SetPosition(at);
    else t.SetPosition({at.x, at.y, at.z - hiddenDepth});
}

// Flips the outfit between scale 0 and 1, judged by x alone. Two calls in a row cancel out, which
// a switch straight from one costume to another relies on to keep the outfit hidden.
void HeroCostumes::ToggleVisibilityForOutfit() {
    Hero* h = hero();
    auto* outfit = h ? h->outfitAnimator.Get() : nullptr;
    if (!outfit) return;
    auto& t = outfit->transform();
    t.SetLocalScale(t.localScale().x < 1 ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
}

void HeroCostumes::playCostumeChangeFX() {
    auto* v = visual();
    if (!costumeChangeFX || !v) return;
    auto* puff = engine::Instantiate(*costumeChangeFX);
    const auto at = v->transform().position();
    // One unit nearer the camera than the visual, so the puff is placed in front of the hero.
    puff->transform().SetPosition({at.x, at.y, at.z - 1});
    puff->SetActive(true);
}

void HeroCostumes::WearCostume(const std::string& name) {
    // Taking the old costume off first brings back the hero's figure and the outfit, so the
    // toggles below start from the shown state.
    if (activeCostume) UnwearCostume();
    Hero* h = hero();
    if (!h) return;
    for (const auto& costume : h->costumes) {
        if (!costume || !costume->animator || NameOf(*costume) != name) continue;
        activeCostume = costume;
        ToggleVisibility(*costume->animator);
        if (costume->replacesHero && h->heroAnimator) ToggleVisibility(*h->heroAnimator);
    }
    if (name == cute) SetActive(cuteFX, true);
    if (name == super) SetActive(superFX, true);
    playCostumeChangeFX();
    ToggleVisibilityForOutfit();
}

void HeroCostumes::UnwearCostume() {
    if (!activeCostume) return;
    Hero* h = hero();
    if (activeCostume->replacesHero && h && h->heroAnimator) ToggleVisibility(*h->heroAnimator);
    if (activeCostume->animator) ToggleVisibility(*activeCostume->animator);
    // The name has to be read before activeCostume is reset, as it selects the effect to switch
    // off.
    const std::string name = NameOf(*activeCostume);
    if (name == cute) SetActive(cuteFX, false);
    if (name == super) SetActive(superFX, false);
    activeCostume.reset();
    playCostumeChangeFX();
    ToggleVisibilityForOutfit();
    SetVisualYScale(1);
}

void HeroCostumes::OnPowerStarted(std::shared_ptr<Powerup> power) {
    using T = PowerupConfigData::Type;
    // Other power-up types leave the name null and keep the costume as it is.
    if (power) {
        const char* name = power->powerType == T::INVISIBILITY ? ghost
                           : power->powerType == T::PLUSHK     ? cute
                           : power->powerType == T::PIZZA      ? super
                                                               : nullptr;
        if (name) WearCostume(name);
    }
    isBlinking = false;
}

void HeroCostumes::OnPowerFinished(std::shared_ptr<Powerup>) {
    isBlinking = false;
    UnwearCostume();
    SetVisualYScale(1);
}

void HeroCostumes::Blink(std::shared_ptr<Powerup>) {
    // Repeated signals are dropped, as each would restart the countdown and a steady stream could
    // hold off the first flip.
    if (isBlinking) return;
    isBlinking = true;
    blinkCurrentTime = blinkTime;
}

void HeroCostumes::StopBlinking() {
    isBlinking = false;
    SetVisualYScale(1);
}

void HeroCostumes::OnUpdate() {
    if (isBlinking) Blinking();
}

void HeroCostumes::Blinking() {
    if (!activeCostume) {
        isBlinking = false;
        return;
    }
    // With blinkTime 0.1 and frames of 0.03 s the countdown runs 0.07, 0.04, 0.01, -0.02, so the
    // flip comes on the fourth frame.
    blinkCurrentTime -= engine::Time::deltaTime();
    if (blinkCurrentTime >= 0) return;
    blinkCurrentTime = blinkTime;
    auto* v = visual();
    // The current y scale says which half of the blink comes next: from 1 the visual goes to 0,
    // from 0 back to 1, and the effect of the running power-up follows.
    const bool show = v && v->transform().localScale().y < 1;
    SetVisualYScale(show ? 1.0f : 0.0f);
    if (PlushkActive()) SetActive(cuteFX, show);
    if (SuperActive()) SetActive(superFX, show);
}

void HeroCostumes::OnLateUpdate() {
    if (!activeCostume || !(PlushkActive() || SuperActive())) return;
    auto* v = visual();
    if (!v) return;
    auto s = v->transform().localScale();
    if (s.x < 0) s.x = -1;
    if (cuteFX) cuteFX->transform().SetLocalScale(s);
    if (superFX) superFX->transform().SetLocalScale(s);
}

void HeroCostumes::BeforeTrigger(const std::string& trigger) {
    if (!activeCostume || !activeCostume->IsTakenOffBefore(trigger)) return;
    // Kept before UnwearCostume clears activeCostume, so that OnReviveSuccess can wear it again.
    oldCostume = activeCostume;
    UnwearCostume();
}

void HeroCostumes::OnLevelWon(bool massive) {
    // The blink stops first, else the end animation could play with the visual at y scale 0.
    StopBlinking();
    BeforeTrigger(massive ? "win mega" : "win small");
}

void HeroCostumes::OnLevelFailed(LevelEndCause cause) {
    StopBlinking();
    BeforeTrigger(cause == LevelEndCause::FAIL_CAUGHT ? "beam hit" : "lose");
}

void HeroCostumes::OnReviveSuccess(int) {
    if (!oldCostume) return;
    const std::string name = NameOf(*oldCostume);
    // Cleared before wearing, so a later revive brings the costume back only if it was taken off
    // again.
    oldCostume.reset();
    WearCostume(name);
}

}  // namespace Zintar
