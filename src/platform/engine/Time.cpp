/*
 * Keeps all clocks in one shared Clocks object that the static methods of Time read and write.
 * AdvanceFrame moves the clocks together, whereas the direct setters change only the values they
 * name, so these can drift apart if a caller sets just one. Values are held as doubles and
 * narrowed to float only in the getters, so rounding does not build up over many frames.
 */
#include "platform/engine/Time.h"

#include <optional>

namespace engine {

namespace {
struct Clocks {
    double gameTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    std::int64_t frameCount = 0;
    // Empty means that UtcNow reads the system clock.
    std::optional<Time::WallClock::time_point> utcNow;
};
Clocks& C() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static Clocks clocks;
    return clocks;
}
}  // namespace

float Time::time() { return static_cast<float>(C().gameTime); }
double Time::timeAsDouble() { return C().gameTime; }
float Time::deltaTime() { return static_cast<float>(C().deltaTime); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(C().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realTime); }
double Time::realtimeAsDouble() { return C().realTime; }
float Time::fixedDeltaTime() { return static_cast<float>(C().fixedDeltaTime); }
float Time::timeScale() { return static_cast<float>(C().timeScale); }
std::int64_t Time::frameCount() { return C().frameCount; }

// A negative scale is stored as 0, so AdvanceFrame never runs game time backwards.
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
void Time::SetFixedDeltaTime(float dt) { C().fixedDeltaTime = dt; }

void Time::AdvanceFrame(double realDt) {
    auto& c = C();
    if (realDt < 0) realDt = 0;
    c.unscaledDeltaTime = realDt;
    // With realDt 0.02 and timeScale 0.5, game time gains 0.01 while the unscaled and real clocks
    // gain 0.02.
    c.deltaTime = realDt * c.timeScale;
    c.unscaledTime += realDt;
    c.realTime += realDt;
    c.gameTime += c.deltaTime;
    ++c.frameCount;
}

void Time::SetTime(double gameSeconds) { C().gameTime = gameSeconds; }
void Time::SetRealtime(double realSeconds) { C().realTime = realSeconds; }
void Time::SetDeltaTimes(double deltaTime, double unscaledDeltaTime) {
    C().deltaTime = deltaTime;
    C().unscaledDeltaTime = unscaledDeltaTime;
}
void Time::SetFrameCount(std::int64_t frame) { C().frameCount = frame; }

Time::WallClock::time_point Time::UtcNow() {
    auto& c = C();
    return c.utcNow ? *c.utcNow : WallClock::now();
}
void Time::SetUtcNow(WallClock::time_point now) { C().utcNow = now; }
void Time::ClearUtcNow() { C().utcNow.reset(); }

void Time::ResetForTests() { C() = Clocks{}; }

}  // namespace engine
