/*
 * Shows feeding progress as a ring placed over the patron's emoticon icon, and pulses when a
 * feeding cycle is completed. Signals drive it: a start empties the ring, updates move and fill
 * it, and an end either hides the bar or leaves that to PulseUpdater. The flags isFeeding and
 * isBarPulsing decide which of them may hide the object, so that neither a pulse nor a new feeding
 * is cut short. The ring's colour is set separately from the patron's mood, with an active Plushk
 * taking precedence.
 */
#include "gameplay/feeding/FeedBar.h"

#include "foundation/scene/RectTransformExtensions.h"
#include "gameplay/patron/Patron.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

// Pulse state is left out of the copy: the updater's pulse entry captures this, so a copied one
// would drive the source bar.
FeedBar::FeedBar(const FeedBar& other)
    : engine::CopyableComponent<FeedBar, GameView>(other),
      emoticonGreen(other.emoticonGreen),
      emoticonOrange(other.emoticonOrange),
      emoticonRed(other.emoticonRed),
      emoticonPink(other.emoticonPink),
      emoticonNoFood(other.emoticonNoFood),
      circleGreen(other.circleGreen),
      circleOrange(other.circleOrange),
      circleRed(other.circleRed),
      circlePink(other.circlePink),
      fillCircle(other.fillCircle),
      x2Image(other.x2Image),
      halfScore(other.halfScore),
      glowParticleSystem(other.glowParticleSystem),
      animator(other.animator),
      pulseAnimator(other.pulseAnimator),
      pulseAnimation(other.pulseAnimation) {}

// The sprites and the clip are shared assets and stay as copied; references to scene parts must be
// redirected to the clone's own.
void FeedBar::RemapReferences(const engine::CloneMap& map) {
    map.Remap(fillCircle);
    map.Remap(x2Image);
    map.Remap(halfScore);
    map.Remap(glowParticleSystem);
    map.Remap(animator);
    map.Remap(pulseAnimator);
}

void FeedBar::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(patronSwitchMood);
    in.Into(feedingUpdate);
    in.Into(feedingStarted);
    in.Into(feedingEnded);
    in.Into(teleportationSucceeded);
}

void FeedBar::OnStart() {
    GameView::OnStart();
    updater.Add(Callback::EmptyUpdater, [] {});
    // Without a clip the length is 0, so the first PulseUpdater call already reaches it and ends
    // the pulse.
    pulseAnimLength = pulseAnimation ? pulseAnimation->length() : 0.0f;
    if (!pulseAnimation) engine::Debug::LogWarning("FeedBar " + name() + " has no pulse clip; a pulse lasts one fixed step");
}

void FeedBar::AddListeners() {
    // The signals are used without a null test, so Inject must have filled all five before this
    // runs.
    patronSwitchMood->AddListener(this, &FeedBar::OnPatronSwitchMood);
    feedingUpdate->AddListener(this, &FeedBar::OnFeedingUpdate);
    feedingStarted->AddListener(this, &FeedBar::OnFeedingStarted);
    feedingEnded->AddListener(this, &FeedBar::OnFeedingEnded);
    teleportationSucceeded->AddListener(this, &FeedBar::OnTeleportationSucceeded);
}

void FeedBar::RemoveListeners() {
    patronSwitchMood->RemoveListener(this, &FeedBar::OnPatronSwitchMood);
    feedingUpdate->RemoveListener(this, &FeedBar::OnFeedingUpdate);
    feedingStarted->RemoveListener(this, &FeedBar::OnFeedingStarted);
    feedingEnded->RemoveListener(this, &FeedBar::OnFeedingEnded);
    teleportationSucceeded->RemoveListener(this, &FeedBar::OnTeleportationSucceeded);
}

void FeedBar::OnUpdate() { updater.Invoke(); }

void FeedBar::SetColorBasedOnMood(Mood mood) {
    auto* ring = fillCircle.Get();
    if (!ring) return;
    switch (mood) {
        case Mood::CALM: ring->sprite = circleGreen; break;
        case Mood::ANNOYED: ring->sprite = circleOrange; break;
        case Mood::ANGRY: ring->sprite = circleRed; break;
    }
}

void FeedBar::SetColorBasedOnMoodAndModifiers(Mood mood) {
    const LevelActorHost* host = LevelActorHost::current();
    // Without a current host the modifier counts as inactive and the mood decides.
    if (host && host->isPlushkActive()) {
        if (auto* ring = fillCircle.Get()) ring->sprite = circlePink;
        return;
    }
    SetColorBasedOnMood(mood);
}

std::shared_ptr<engine::Sprite> FeedBar::EmoticonFor(Mood mood, bool plushk) const {
    if (plushk) return emoticonPink;
    switch (mood) {
        case Mood::CALM: return emoticonGreen;
        case Mood::ANNOYED: return emoticonOrange;
        case Mood::ANGRY: return emoticonRed;
    }
    // Reached only by a value outside the three moods, which then gets the calm face.
    return emoticonGreen;
}

void FeedBar::SetFill(float amount) {
    if (auto* ring = fillCircle.Get()) ring->SetFillAmount(amount);
}

void FeedBar::MoveTo(const Patron& patron) {
    // A patron without an icon leaves the bar where it was.
    if (const auto* icon = patron.emoticonIcon.Get())
        RectTransformExtensions::PlaceOverWorld(sceneObject(), icon->transform().position());
}

void FeedBar::OnFeedingStarted(std::shared_ptr<Patron>) {
    isFeeding = true;
    SetFill(0);
}

void FeedBar::OnFeedingUpdate(float progress, std::shared_ptr<Patron> fed) {
    // The position is kept current even while the bar is hidden, but the fill is written only when
    // its object is switched on.
    if (fed) MoveTo(*fed);
    if (sceneObject().activeSelf()) SetFill(progress);
}

void FeedBar::OnFeedingEnded(std::shared_ptr<Patron>, bool cycleFinished) {
    isFeeding = false;
    // A finished cycle keeps the bar up for its pulse. An unfinished one hides it at once, unless
    // an earlier pulse is still running; PulseUpdater then hides it when that pulse ends.
    if (cycleFinished) {
        isBarPulsing = true;
        if (auto* a = animator.Get()) a->SetTrigger("pulse");
        if (auto* glow = glowParticleSystem.Get()) glow->Emit(1);
        updater.Add(Callback::PulseUpdater, [this] { PulseUpdater(); });
    } else if (!isBarPulsing) {
        if (auto* a = animator.Get()) a->SetTrigger("idle");
        sceneObject().SetActive(false);
    }
}

void FeedBar::PulseUpdater() {
    // Each call adds one fixed step, so a clip of 0.5 seconds with a step of 0.02 takes about 25
    // calls.
    pulseTimeCounter += engine::Time::fixedDeltaTime();
    if (pulseTimeCounter < pulseAnimLength) return;
    updater.Remove(Callback::PulseUpdater);
    pulseTimeCounter = 0;
    isBarPulsing = false;
    if (auto* a = animator.Get()) a->SetTrigger("idle");
    // A feeding that began during the pulse keeps the bar visible; its own end takes care of
    // hiding it.
    if (!isFeeding) sceneObject().SetActive(false);
}

void FeedBar::OnTeleportationSucceeded(std::shared_ptr<Patron> moved, std::shared_ptr<Seat>) {
    if (moved) MoveTo(*moved);
}

void FeedBar::OnPatronSwitchMood(Mood mood, std::shared_ptr<Patron> changed) {
    const auto followed = patron.lock();
    // Moods of other patrons are ignored, as is a followed patron that no longer exists or is not
    // being fed.
    if (followed && changed == followed && followed->isFeeding()) SetColorBasedOnMoodAndModifiers(mood);
}

}  // namespace Zintar
