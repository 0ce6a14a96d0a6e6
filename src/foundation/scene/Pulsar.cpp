/*
 * Animates an object's uniform scale by swapping steps in the updater that OnUpdate invokes each
 * frame. FadeIn hands over to Pulse once the scale reaches 1, and FadeOut takes itself out of the
 * list at 0. The steps all work on currentScale, so a fade continues from wherever the step before
 * it left the scale.
 */
#include "foundation/scene/Pulsar.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar {

Pulsar::Pulsar(const Pulsar& other)
    : engine::CopyableComponent<Pulsar>(other),
      scaleDownLimit(other.scaleDownLimit),
      scaleUpLimit(other.scaleUpLimit),
      currentScale(other.currentScale),
      fadeFactor(other.fadeFactor),
      directionUp(other.directionUp),
      unscaledTime(other.unscaledTime),
      active(other.active) {}

void Pulsar::OnStart() {
    updater.Add(Updater::Of(this, &Pulsar::Empty));
    // A pulse started before this first frame (the pointer was hidden until
    // StartPulse showed it) is under way: it stays active.
    if (!updater.Contains(Updater::Of(this, &Pulsar::FadeIn))) active = false;
}

void Pulsar::OnUpdate() {
    updater.Invoke();
}

// Without the removal a repeated StartPulse would leave two FadeIn entries, and the fade would run
// at double speed.
void Pulsar::EnsureOnce(void (Pulsar::*step)()) {
    updater.Remove(Updater::Of(this, step));
    updater.Add(Updater::Of(this, step));
}

void Pulsar::SetScale(float scale) {
    transform().SetLocalScale({scale, scale, scale});
}

void Pulsar::StartPulse(bool unscaled) {
    active = true;
    unscaledTime = unscaled;
    sceneObject().SetActive(true);
    EnsureOnce(&Pulsar::FadeIn);
}

void Pulsar::StopPulse() {
    updater.Remove(Updater::Of(this, &Pulsar::Pulse));
    EnsureOnce(&Pulsar::FadeOut);
}

void Pulsar::KillPulse() {
    updater.Remove(Updater::Of(this, &Pulsar::Pulse));
    updater.Remove(Updater::Of(this, &Pulsar::FadeOut));
    updater.Remove(Updater::Of(this, &Pulsar::FadeIn));
    currentScale = 0;
    SetScale(0);
    active = false;
}

float Pulsar::GetScaleAmount() const {
    if (unscaledTime) return engine::Time::unscaledDeltaTime();
    if (engine::Time::timeScale() == 0) return 0;
    return engine::Time::deltaTime();
}

void Pulsar::FadeIn() {
    // With fadeFactor 10 a frame of 0.02 s adds 0.2, so a fade from 0 takes about five frames.
    currentScale += GetScaleAmount() * fadeFactor;
    if (currentScale >= 1) {
        updater.Remove(Updater::Of(this, &Pulsar::FadeIn));
        currentScale = 1;
        EnsureOnce(&Pulsar::Pulse);
    }
    SetScale(currentScale);
}

void Pulsar::Pulse() {
    const float frame = GetScaleAmount();
    const float step = frame == 0 ? 0 : frame / 3;
    currentScale += directionUp ? step : -step;
    if (currentScale > scaleUpLimit) {
        directionUp = false;
    } else if (currentScale < scaleDownLimit) {
        directionUp = true;
    }
    // A frame that overshoots leaves the last scale on screen.
    if (currentScale >= scaleDownLimit && currentScale <= scaleUpLimit) SetScale(currentScale);
    // After a very long frame the swing restarts from the lower limit: with limits 0.9 and 1.2,
    // reaching 1.35 sets 0.9. directionUp is already false then, so the next step dips below the
    // limit and turns it upward.
    if (currentScale > scaleUpLimit + 0.1f) currentScale = scaleDownLimit;
}

void Pulsar::FadeOut() {
    currentScale -= GetScaleAmount() * fadeFactor;
    if (currentScale <= 0) {
        updater.Remove(Updater::Of(this, &Pulsar::FadeOut));
        currentScale = 0;
        active = false;
    }
    SetScale(currentScale);
    // The exact comparison holds because the clamp above assigns 0 itself.
    if (currentScale == 0) sceneObject().SetActive(false);
}

}  // namespace Zintar
