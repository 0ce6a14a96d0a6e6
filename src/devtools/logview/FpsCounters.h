#pragma once
// Two frame-rate counters: the average frame rate over windows of
// `fpsUpdateInterval` / `updateInterval` seconds of game time, each frame's
// rate taken in real time (time scale / delta time). FpsCounterTxt shows
// "{0:F2} FPS" in the text of its object; FpsDisplay shows
// "FrameRate = " + the value with two decimals in its object's GUIText and,
// without one, logs "FramesPerSecond needs a GUIText component!" and turns
// itself off.
#include "platform/engine/Component.h"

namespace engine {
class GUIText;
class Text;
}  // namespace engine

namespace Zintar {

class FpsCounterTxt final : public engine::Component {
public:
    float fpsUpdateInterval = 0.5f;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    float accum_ = 0;
    int frames_ = 0;
    float timeleft_ = 0;
    engine::Text* fpsTxt_ = nullptr;
};

class FpsDisplay final : public engine::Component {
public:
    float updateInterval = 0.5f;
    float accum = 0;
    float frames = 0;
    float timeleft = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Zintar
