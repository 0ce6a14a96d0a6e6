#pragma once
// The splash screen of the first scene: a task queue (the kernel's start-up
// runs on it as "Build Game Application") that shows its pictures one after
// another, each change drawn through the transition material, until the queue
// has no task left; then it raises Done. It always completes the picture it
// is showing. Its object sits under another (the game initializer's), whose
// camera it uses; without one it makes "Splash_Camera".
//
// The transition material is fed "_tex1" (the screen captured just before a
// change), "_startTime" 0, "_endTime" (the transition's length) and "_now"
// (seconds since the change; the end state before the first change).
#include <functional>
#include <memory>
#include <vector>

#include "foundation/scene/CaptureCamera.h"
#include "foundation/scene/ShaderProcessor.h"
#include "core/tasks/TaskQueue.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"

namespace Zintar {

class SplashScreen final : public TaskQueue {
public:
    struct SplashScreenSegment {
        std::shared_ptr<engine::Sprite> sprite;
        // Seconds the picture stays.
        float delay = 0;
    };
    struct Transition {
        // May be none: pictures then change without an effect.
        std::shared_ptr<engine::Material> effect;
        float duration = 2;
    };

    // Settings of the scene.
    bool autoFit = true;
    std::vector<SplashScreenSegment> segments;
    bool cyclic = false;
    Transition transition;

    // Raised once, when the queue has no task left.
    HandlerId SubscribeDone(std::function<void()> handler) { return Done.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) { Done.Unsubscribe(id); }

    // Starts the pictures, then the queue's run loop.
    void ManualStart() override;
    bool TasksPending() const { return Count() > 0; }

    // For inspection: the camera in use, the copied material (none without an
    // effect) and the index of the next picture.
    engine::Camera* Camera() const { return camera_.Get(); }
    const std::shared_ptr<engine::Material>& Material() const { return material_; }
    int SplashIndex() const { return splashIndex_; }

protected:
    // Registers the logger module "SplashScreen" only: no dispatch loop, and
    // not the shared routine factory.
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    static engine::Routine ShowSplashScreen(engine::Ref<SplashScreen> self);
    // Shows the segment's picture (nothing when it already shows) and gives the seconds to wait.
    float SetSprite(const SplashScreenSegment& segment);

    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::SpriteRenderer> renderer_;
    std::unique_ptr<CaptureCamera> captureCamera_;
    int splashIndex_ = 0;
    engine::Ref<ShaderProcessor> processor_;
    std::shared_ptr<engine::Material> material_;
    float switchTime_ = 0;
    int loggerModule_ = 0;
    EventList<> Done;
};

}  // namespace Zintar
