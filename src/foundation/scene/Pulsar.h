#pragma once
// Makes a pointer (a tutorial hand or arrow) appear, pulse and disappear by
// scaling its object uniformly.
//
// The state is the list of per-frame steps in `updater`, run in order each
// frame while the object is active:
//   idle        Empty only (from the start, after a fade-out, after KillPulse)
//   fading in   FadeIn: the scale grows by fadeFactor per second up to 1
//   pulsing     Pulse: the scale swings between the limits, a third of a unit per second
//   fading out  FadeOut: the scale shrinks to 0, then the object is deactivated
// StartPulse does not remove Pulse or FadeOut, nor StopPulse FadeIn: a start
// during a fade-out (or a stop during a fade-in) runs both fades, in the order
// they were added. Steps use game time (standing still at time scale 0), or
// real time when started with unscaledTime.
#include "foundation/scene/Updater.h"
#include "platform/engine/Component.h"

namespace Zintar {

class Pulsar : public engine::CopyableComponent<Pulsar> {
public:
    Pulsar() = default;
    // A copy has the settings and state values; its step list starts empty.
    Pulsar(const Pulsar& other);

    float scaleDownLimit = 0.9f;
    float scaleUpLimit = 1.2f;
    // The uniform local scale last computed.
    float currentScale = 0;
    // Fade speed, scale units per second.
    float fadeFactor = 10;
    bool directionUp = true;
    bool unscaledTime = false;
    // From StartPulse until a fade-out completes or KillPulse.
    bool active = false;
    Updater updater;

    // Shows the object and fades it in (from the current scale), then pulses.
    void StartPulse(bool unscaledTime);
    // Replaces the pulse with a fade-out.
    void StopPulse();
    // Stops at once: no steps but Empty, scale 0, not active; the object stays active.
    void KillPulse();

    void Empty() {}
    void FadeIn();
    void Pulse();
    void FadeOut();
    // The frame time the steps use.
    float GetScaleAmount() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetScale(float scale);
    // Removes one entry of the step, then appends it: present exactly once at the end.
    void EnsureOnce(void (Pulsar::*step)());
};

}  // namespace Zintar
