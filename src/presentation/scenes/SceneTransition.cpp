#include "presentation/scenes/SceneTransition.h"

#include <algorithm>

#include "devtools/core/Debugger.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "presentation/scenes/SceneLog.h"

namespace Zintar::SceneManager {

SceneTransition::SceneTransition(const SceneTransition& other)
    : engine::CopyableComponent<SceneTransition, SceneExit>(other),
      transitionOutMinimalDuration(other.transitionOutMinimalDuration),
      transitionInMinimalDuration(other.transitionInMinimalDuration),
      transitionName(other.transitionName) {}

std::shared_ptr<SceneTransition> SceneTransition::Shared() {
    return std::dynamic_pointer_cast<SceneTransition>(shared_from_this());
}

void SceneTransition::OnCreate() {
    if (transitionName.empty()) transitionName = SceneLog::SimpleName(TypeName());
}

void SceneTransition::KeepAcrossLoads() {
    if (transform().parent() == nullptr) engine::DontDestroyOnLoad(this);
}

namespace {

// elapsed / duration in [0, 1]; a phase without duration is complete at once
// (rather than dividing by zero into a progress outside [0, 1]).
float PhaseFraction(float elapsedTime, float duration) {
    if (!(duration > 0)) return 1.0f;
    const float fraction = elapsedTime / duration;
    if (!(fraction > 0)) return 0.0f;
    return std::min(fraction, 1.0f);
}

}  // namespace

void SceneTransition::HandleOut(float elapsedTime) {
    _progress = PhaseFraction(elapsedTime, transitionOutMinimalDuration);
}

void SceneTransition::HandleIn(float elapsedTime) {
    _progress = 1.0f - PhaseFraction(elapsedTime, transitionInMinimalDuration);
}

void SceneTransition::OnActivate() {
    Debugger::Assert(_stage == Stage::Inactive, "Activated twice!");
    _now = engine::Time::time();
    SceneLog::Debug("{0} activated!", name());
    // Placed under a scene controller, the copy is marked when it detaches itself.
    KeepAcrossLoads();
    _stage = Stage::Out;
    _transitionOut = StartCoroutine(TransitionOut(Shared()));
}

engine::Routine SceneTransition::TransitionOut(std::shared_ptr<SceneTransition> self) {
    SceneLog::Info("starting transition out...");
    self->StartTransitionOut.Invoke(*self);
    self->OnStartTransitionOut();
    self->_transitionStartTime = engine::Time::time();
    float elapsed = 0;
    while (elapsed < self->transitionOutMinimalDuration && self->_stage == Stage::Out) {
        self->HandleOut(elapsed);
        co_yield nullptr;
        self->_now = engine::Time::time();
        elapsed = self->_now - self->_transitionStartTime;
    }
    if (self->_stage == Stage::Out) {
        SceneLog::Info("breaking from transition out - timeout...");
        // The phase has run its course: the effect shows it fully (progress 1).
        self->HandleOut(elapsed);
    } else {
        SceneLog::Info("breaking from transition out - stage changed...");
    }
    self->_stage = Stage::Limbo;
    SceneLog::Info("ending transition out...");
    self->EndTransitionOut.Invoke(*self);
    self->OnEndTransitionOut();
    SceneLog::Info("transition out ended");
    // As a persistent root it outlives the scene it was placed in.
    self->transform().SetParent(nullptr);
    self->KeepAcrossLoads();
    self->_outDone = true;
    co_yield nullptr;
    self->_done = true;
}

void SceneTransition::LevelLoaded(int level) {
    (void)level;
    SceneLog::Info("Received Level Loaded event - stopping fade out if still running");
    // Only a transition that is covering a switch reacts: one never activated
    // ignores level loads, and one already fading in (or done) is not started again.
    if (_stage != Stage::Out && _stage != Stage::Limbo) return;
    _stage = Stage::In;
    if (!_outDone) {
        StopCoroutine(_transitionOut);
        _outDone = true;
    }
    StartCoroutine(TransitionIn(Shared()));
}

engine::Routine SceneTransition::TransitionIn(std::shared_ptr<SceneTransition> self) {
    SceneLog::Info("staring transition in...");
    self->StartTransitionIn.Invoke(*self);
    self->OnStartTransitionIn();
    SceneLog::Info("transition in started");
    self->_transitionStartTime = engine::Time::time();
    float elapsed = 0;
    while (elapsed < self->transitionInMinimalDuration) {
        self->HandleIn(elapsed);
        co_yield nullptr;
        self->_now = engine::Time::time();
        elapsed = engine::Time::time() - self->_transitionStartTime;
    }
    // Uncovered at the end (progress 0), rather than at the last frame's value.
    self->HandleIn(elapsed);
    self->_stage = Stage::Done;
    SceneLog::Info("ending transition in...");
    self->EndTransitionIn.Invoke(*self);
    self->OnEndTransitionIn();
    SceneLog::Info("transition in ended");
    self->_inDone = true;
    co_yield nullptr;
    engine::Destroy(&self->sceneObject());
}

EnumeratorFactory SceneTransition::WaitForFadeout() {
    engine::Ref<SceneTransition> self(this);
    return [self] { return WaitFor(self, false); };
}

EnumeratorFactory SceneTransition::WaitForFadein() {
    engine::Ref<SceneTransition> self(this);
    return [self] { return WaitFor(self, true); };
}

engine::Routine SceneTransition::WaitFor(engine::Ref<SceneTransition> transition, bool in) {
    for (;;) {
        SceneTransition* t = transition.Get();
        if (!t || (in ? t->_inDone : t->_outDone)) co_return;
        co_yield nullptr;
    }
}

}  // namespace Zintar::SceneManager
