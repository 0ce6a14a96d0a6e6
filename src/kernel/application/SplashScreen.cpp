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

void SplashScreen::OnCreate() { _loggerModule = CoreLogger::RegisterModule("SplashScreen"); }

void SplashScreen::OnStart() {
    _renderer = SceneObjectExtensions::AddMissingComponent<engine::SpriteRenderer>(sceneObject());
    engine::Camera* camera = nullptr;
    if (engine::Transform* parent = transform().parent())
        camera = parent->sceneObject().GetComponentInChildren<engine::Camera>();
    if (!camera) camera = engine::SceneObject::Create("Splash_Camera")->AddComponent<engine::Camera>();
    _camera = camera;
    camera->orthographic = true;
    camera->transform().SetPosition({0, 0, -1});
    _captureCamera = std::make_unique<CaptureCamera>(camera);
    if (transition.effect) {
        auto* processor = SceneObjectExtensions::AddMissingComponent<ShaderProcessor>(camera->sceneObject());
        _material = std::make_shared<engine::Material>(*transition.effect);
        _material->SetTexture("_tex1", _captureCamera->Texture());
        _material->SetFloat("_startTime", 0);
        _material->SetFloat("_endTime", transition.duration);
        _material->SetFloat("_now", transition.duration);
        processor->material = _material;
        _processor = processor;
    }
    TaskQueue::Start();
}

void SplashScreen::OnUpdate() {
    if (_processor && _material && _switchTime > 0) _material->SetFloat("_now", engine::Time::time() - _switchTime);
}

void SplashScreen::ManualStart() {
    StartCoroutine(ShowSplashScreen(engine::Ref<SplashScreen>(this)));
    TaskQueue::ManualStart();
}

float SplashScreen::SetSprite(const SplashScreenSegment& segment) {
    if (_renderer->sprite == segment.sprite) return 0;
    CoreLogger::LogDebug(_loggerModule, "setting new sprite");
    _renderer->sprite = segment.sprite;
    if (autoFit && segment.sprite && segment.sprite->texture())
        _camera->orthographicSize = segment.sprite->texture()->height() / PixelsPerUnit / 2;
    return _processor ? std::max(segment.delay, transition.duration) : segment.delay;
}

engine::Routine SplashScreen::ShowSplashScreen(engine::Ref<SplashScreen> self) {
    self->_renderer->sprite = nullptr;
    const int taskCount = self->Count();
    CoreLogger::LogDebug(self->_loggerModule, fmt::format("starting with {} sprites and {} tasks...",
                                                          self->segments.size(), taskCount));
    if (self->segments.empty()) {
        while (self->Count() > 0) co_yield engine::WaitForEndOfFrame{};
        CoreLogger::LogDebug(self->_loggerModule, fmt::format("finished with 0 sprites and {} tasks", taskCount));
        self->Done.Invoke();
        co_return;
    }
    int shown = 0;
    for (;;) {
        if (self->Count() == 0) {
            CoreLogger::LogDebug(self->_loggerModule, fmt::format("done showing {} sprites out of {}, with {} tasks",
                                                                  shown, self->segments.size(), taskCount));
            self->Done.Invoke();
            co_return;
        }
        // The view before the change feeds the transition.
        self->_captureCamera->Capture();
        if (self->_renderer->sprite) self->_switchTime = engine::Time::time();
        co_yield nullptr;
        const auto& segments = self->segments;
        if (segments.empty()) continue;  // emptied while showing: the next check ends the run
        self->_splashIndex = std::min(self->_splashIndex, static_cast<int>(segments.size()) - 1);
        const float wait = self->SetSprite(segments[static_cast<std::size_t>(self->_splashIndex)]);
        co_yield engine::WaitForSeconds{wait};
        ++shown;
        const int count = static_cast<int>(self->segments.size());
        if (count == 0) continue;
        self->_splashIndex = self->cyclic ? (self->_splashIndex + 1) % count : std::min(self->_splashIndex + 1, count - 1);
    }
}

}  // namespace Zintar
