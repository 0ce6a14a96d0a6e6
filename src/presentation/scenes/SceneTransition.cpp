#include "presentation/scenes/SceneTransition.h"

#include <algorithm>

#include "foundation/debug/Debugger.h"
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
    progress_ = PhaseFraction(elapsedTime, transitionOutMinimalDuration);
}

void SceneTransition::HandleIn(float elapsedTime) {
    progress_ = 1.0f - PhaseFraction(elapsedTime, transitionInMinimalDuration);
}

void SceneTransition::OnActivate() {
    Debugger::Assert(stage_ == Stage::Inactive, "Activated twice!");
    now_ = engine::Time::time();
    SceneLog::Debug("{0} activated!", name());
    // Placed under a scene controller, the copy is marked when it detaches itself.
    KeepAcrossLoads();
    stage_ = Stage::Out;
    transitionOut_ = StartCoroutine(TransitionOut(Shared()));
}

engine::Routine SceneTransition::TransitionOut(std::shared_ptr<SceneTransition> self) {
    SceneLog::Info("starting transition out...");
    self->StartTransitionOut.Invoke(*self);
    self->OnStartTransitionOut();
    self->transitionStartTime_ = engine::Time::time();
    float elapsed = 0;
    while (elapsed < self->transitionOutMinimalDuration && self->stage_ == Stage::Out) {
        self->HandleOut(elapsed);
        co_yield nullptr;
        self->now_ = engine::Time::time();
        elapsed = self->now_ - self->transitionStartTime_;
    }
    if (self->stage_ == Stage::Out) {
        SceneLog::Info("breaking from transition out - timeout...");
        // The phase has run its course: the effect shows it fully (progress 1).
        self->HandleOut(elapsed);
    } else {
        SceneLog::Info("breaking from transition out - stage changed...");
    }
    self->stage_ = Stage::Limbo;
    SceneLog::Info("ending transition out...");
    self->EndTransitionOut.Invoke(*self);
    self->OnEndTransitionOut();
    SceneLog::Info("transition out ended");
    // As a persistent root it outlives the scene it was placed in.
    self->transform().SetParent(nullptr);
    self->KeepAcrossLoads();
    self->outDone_ = true;
    co_yield nullptr;
    self->done_ = true;
}

void SceneTransition::LevelLoaded(int level) {
    (void)level;
    SceneLog::Info("Received Level Loaded event - stopping fade out if still running");
    // Only a transition that is covering a switch reacts: one never activated
    // ignores level loads, and one already fading in (or done) is not started again.
    if (stage_ != Stage::Out && stage_ != Stage::Limbo) return;
    stage_ = Stage::In;
    if (!outDone_) {
        StopCoroutine(transitionOut_);
        outDone_ = true;
    }
    StartCoroutine(TransitionIn(Shared()));
}

engine::Routine SceneTransition::TransitionIn(std::shared_ptr<SceneTransition> self) {
    SceneLog::Info("staring transition in...");
    self->StartTransitionIn.Invoke(*self);
    self->OnStartTransitionIn();
    SceneLog::Info("transition in started");
    self->transitionStartTime_ = engine::Time::time();
    float elapsed = 0;
    while (elapsed < self->transitionInMinimalDuration) {
        self->HandleIn(elapsed);
        co_yield nullptr;
        self->now_ = engine::Time::time();
        elapsed = engine::Time::time() - self->transitionStartTime_;
    }
    // Uncovered at the end (progress 0), rather than at the last frame's value.
    self->HandleIn(elapsed);
    self->stage_ = Stage::Done;
    SceneLog::Info("ending transition in...");
    self->EndTransitionIn.Invoke(*self);
    self->OnEndTransitionIn();
    SceneLog::Info("transition in ended");
    self->inDone_ = true;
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
        if (!t || (in ? t->inDone_ : t->outDone_)) co_return;
        co_yield nullptr;
    }
}

}  // namespace Zintar::SceneManager
