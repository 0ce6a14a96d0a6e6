#include "devtools/logview/FpsCounters.h"

#include <cstdio>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"

namespace Zintar {
namespace {

std::string TwoDecimals(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

// One frame of a counter; true when a window ended and `shown` holds its average.
bool Count(float& timeleft, float& accum, float& frames, float interval, float& shown) {
    const float dt = engine::Time::deltaTime();
    timeleft -= dt;
    // A frame with no time passing (time scale 0) adds no rate.
    if (dt > 0) accum += engine::Time::timeScale() / dt;
    frames += 1;
    if (timeleft > 0) return false;
    shown = frames > 0 ? accum / frames : 0;
    accum = 0;
    frames = 0;
    timeleft = interval;
    return true;
}

}  // namespace

void FpsCounterTxt::OnCreate() { fpsTxt_ = sceneObject().GetComponent<engine::Text>(); }

void FpsCounterTxt::OnStart() { timeleft_ = fpsUpdateInterval; }

void FpsCounterTxt::OnUpdate() {
    float frames = static_cast<float>(frames_);
    float shown = 0;
    const bool ended = Count(timeleft_, accum_, frames, fpsUpdateInterval, shown);
    frames_ = static_cast<int>(frames);
    if (ended && fpsTxt_ != nullptr) fpsTxt_->text = TwoDecimals(shown) + " FPS";
}

void FpsDisplay::OnStart() {
    if (sceneObject().GetComponent<engine::GUIText>() == nullptr) {
        engine::Debug::Log("FramesPerSecond needs a GUIText component!");
        SetEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void FpsDisplay::OnUpdate() {
    float shown = 0;
    if (!Count(timeleft, accum, frames, updateInterval, shown)) return;
    if (auto* text = sceneObject().GetComponent<engine::GUIText>()) text->text = "FrameRate = " + TwoDecimals(shown);
}

}  // namespace Zintar
