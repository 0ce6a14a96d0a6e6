/*
 * Shows pictures while start-up tasks run. OnStart gathers the renderer, the camera, the capture
 * and, given an effect, a material, and only then starts the queue, because the picture loop uses
 * them. ManualStart launches the ShowSplashScreen coroutine beside the queue's run loop; the
 * coroutine follows the queue through its task count, checked between pictures. It also stores
 * switchTime_, from which OnUpdate derives the material's running time.
 */
#include "kernel/application/SplashScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {
// World units per sprite pixel: the engine's default import scale.
constexpr float PixelsPerUnit = 100;
}  // namespace

void SplashScreen::OnCreate() { loggerModule_ = CoreLogger::RegisterModule("SplashScreen"); }

void SplashScreen::OnStart() {
    renderer_ = SceneObjectExtensions::AddMissingComponent<engine::SpriteRenderer>(sceneObject());
    engine::Camera* camera = nullptr;
    if (engine::Transform* parent = transform().parent())
        camera = parent->sceneObject().GetComponentInChildren<engine::Camera>();
    if (!camera) camera = engine::SceneObject::Create("Splash_Camera")->AddComponent<engine::Camera>();
    camera_ = camera;
    camera->orthographic = true;
    camera->transform().SetPosition({0, 0, -1});
    captureCamera_ = std::make_unique<CaptureCamera>(camera);
    if (transition.effect) {
        auto* processor = SceneObjectExtensions::AddMissingComponent<ShaderProcessor>(camera->sceneObject());
        // A copy, so the values set here and in OnUpdate stay out of the material the scene
        // assigned.
        material_ = std::make_shared<engine::Material>(*transition.effect);
        material_->SetTexture("_tex1", captureCamera_->Texture());
        material_->SetFloat("_startTime", 0);
        material_->SetFloat("_endTime", transition.duration);
        material_->SetFloat("_now", transition.duration);
        processor->material = material_;
        processor_ = processor;
    }
    TaskQueue::Start();
}

void SplashScreen::OnUpdate() {
    // A switchTime_ of 0 means that no picture has replaced another yet, so _now keeps the end
    // state from OnStart.
    if (processor_ && material_ && switchTime_ > 0) material_->SetFloat("_now", engine::Time::time() - switchTime_);
}

void SplashScreen::ManualStart() {
    StartCoroutine(ShowSplashScreen(engine::Ref<SplashScreen>(this)));
    TaskQueue::ManualStart();
}

float SplashScreen::SetSprite(const SplashScreenSegment& segment) {
    // No wait for an unchanged picture: when the last one of a non-cyclic run stays up, the loop
    // returns to the task count without sitting out the delay again.
    if (renderer_->sprite == segment.sprite) return 0;
    CoreLogger::LogDebug(loggerModule_, "setting new sprite");
    renderer_->sprite = segment.sprite;
    // orthographicSize is half the view height: a texture 1080 pixels high gives 1080 / 100 / 2 =
    // 5.4 units, which fits the picture's full height.
    if (autoFit && segment.sprite && segment.sprite->texture())
        camera_->orthographicSize = segment.sprite->texture()->height() / PixelsPerUnit / 2;
    // The wait covers the whole transition: a delay of 1 with a duration of 2 waits 2 seconds.
    return processor_ ? std::max(segment.delay, transition.duration) : segment.delay;
}

engine::Routine SplashScreen::ShowSplashScreen(engine::Ref<SplashScreen> self) {
    self->renderer_->sprite = nullptr;
    const int taskCount = self->Count();
    CoreLogger::LogDebug(self->loggerModule_, "starting with {} sprites and {} tasks...",
                         self->segments.size(), taskCount);
    if (self->segments.empty()) {
        while (self->Count() > 0) co_yield engine::WaitForEndOfFrame{};
        CoreLogger::LogDebug(self->loggerModule_, "finished with 0 sprites and {} tasks", taskCount);
        self->Done.Invoke();
        co_return;
    }
    int shown = 0;
    for (;;) {
        if (self->Count() == 0) {
            CoreLogger::LogDebug(self->loggerModule_, "done showing {} sprites out of {}, with {} tasks",
                                 shown, self->segments.size(), taskCount);
            self->Done.Invoke();
            co_return;
        }
        // The view before the change feeds the transition.
        self->captureCamera_->Capture();
        // The sprite was cleared at the start, so the first picture appears without a transition.
        if (self->renderer_->sprite) self->switchTime_ = engine::Time::time();
        co_yield nullptr;
        const auto& segments = self->segments;
        if (segments.empty()) continue;  // emptied while showing: the next check ends the run
        self->splashIndex_ = std::min(self->splashIndex_, static_cast<int>(segments.size()) - 1);
        const float wait = self->SetSprite(segments[static_cast<std::size_t>(self->splashIndex_)]);
        co_yield engine::WaitForSeconds{wait};
        ++shown;
        const int count = static_cast<int>(self->segments.size());
        if (count == 0) continue;
        // With three segments, index 2 goes on to 0 when cyclic and stays at 2 otherwise.
        self->splashIndex_ = self->cyclic ? (self->splashIndex_ + 1) % count : std::min(self->splashIndex_ + 1, count - 1);
    }
}

}  // namespace Zintar
