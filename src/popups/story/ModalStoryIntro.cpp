/*
 * Runs the picture story as a loop driven by signals and timers. The started signal brings in
 * picture nextFrame, the in-finished signal starts the hold, the hold ends in a fade and a delayed
 * GetOutImage, and that advances nextFrame and dispatches the started signal again. After the last
 * picture, or on a skip, isFinishStory turns the next out-finished signal into the closing path,
 * which ends in CloseStory and a full reset. The updater carries the hold, while the fades are
 * stepped separately each frame.
 */
#include "popups/story/ModalStoryIntro.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

// Copies only the configured data. Progress flags, running fades and subscribed_ start at their
// defaults, so the copy makes its own subscriptions in OnCreate.
ModalStoryIntro::ModalStoryIntro(const ModalStoryIntro& other)
    : CopyableComponent(other),
      frames(other.frames),
      frameHolder(other.frameHolder),
      animateHolder(other.animateHolder),
      waitTime(other.waitTime),
      ignoreTimeScale(other.ignoreTimeScale) {}

void ModalStoryIntro::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.IntoOptional(soundManager);
    in.Into(storyIntroModalStarted);
    in.Into(storyIntroAnimationInFinished);
    in.Into(storyIntroAnimationOutFinished);
}

void ModalStoryIntro::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    for (auto& h : frameHolder) map.Remap(h);
    for (auto& a : animateHolder) map.Remap(a);
}

const engine::MessageTable* ModalStoryIntro::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("BLAblaOPET", &ModalStoryIntro::BLAblaOPET)
                                                  .Add("OnSkipButtonClick", &ModalStoryIntro::OnSkipButtonClick)
                                                  .Add("GetOutImage", &ModalStoryIntro::GetOutImage)
                                                  .Add("CloseStory", &ModalStoryIntro::CloseStory);
    return &table;
}

void ModalStoryIntro::OnCreate() {
    BaseModalView::OnCreate();
    // All three signals or none: subscribed_ therefore also guarantees that OnDestroyed can use
    // the three pointers without checking them.
    if (storyIntroModalStarted && storyIntroAnimationInFinished && storyIntroAnimationOutFinished && !subscribed_) {
        subscribed_ = true;
        storyIntroModalStarted->AddListener(this, &ModalStoryIntro::OnStartStoryIntro);
        storyIntroAnimationInFinished->AddListener(this, &ModalStoryIntro::OnAnimationInStoryIntro);
        storyIntroAnimationOutFinished->AddListener(this, &ModalStoryIntro::OnAnimationOutStoryIntro);
    }
    numberOfFrames = static_cast<int>(frames.size());
}

void ModalStoryIntro::OnStart() {
    BaseModalView::OnStart();
    updater.Add(Updater::Of(this, &ModalStoryIntro::Idle));
}

void ModalStoryIntro::OnUpdate() {
    BaseModalView::OnUpdate();
    // The updater runs before the fades, so a fade started by the end of a hold already advances
    // in the same frame.
    updater.Invoke();
    StepFades();
}

void ModalStoryIntro::OnDisable() {
    if (isStartedStory) SkipAndFinishStory();
    BaseModalView::OnDisable();
}

void ModalStoryIntro::OnDestroyed() {
    if (subscribed_) {
        storyIntroModalStarted->RemoveListener(this, &ModalStoryIntro::OnStartStoryIntro);
        storyIntroAnimationInFinished->RemoveListener(this, &ModalStoryIntro::OnAnimationInStoryIntro);
        storyIntroAnimationOutFinished->RemoveListener(this, &ModalStoryIntro::OnAnimationOutStoryIntro);
    }
    subscribed_ = false;
    BaseModalView::OnDestroyed();
}

// Keeps at most one fade per image. A new one replaces the old and starts from the alpha reached
// so far, so the picture does not jump.
void ModalStoryIntro::CrossFadeAlpha(const engine::Ref<engine::Image>& image, float alpha, float duration) {
    auto* target = image.Get();
    if (!target) return;
    fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.image.Get() == target; }),
                 fades_.end());
    fades_.push_back({image, target->color.a, alpha, duration, 0});
}

void ModalStoryIntro::StepFades() {
    const float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    for (auto& f : fades_) {
        auto* image = f.image.Get();
        if (!image) continue;
        f.elapsed += dt;
        // Linear and capped at 1: a fade from 1 to 0 over 0.5 s has t = 0.25 and alpha 0.75 after
        // 0.125 s. A zero duration jumps straight to the end value and avoids the division.
        const float t = f.duration <= 0 ? 1 : std::min(1.0f, f.elapsed / f.duration);
        image->color.a = f.from + (f.to - f.from) * t;
    }
    fades_.erase(std::remove_if(fades_.begin(), fades_.end(),
                                [](const Fade& f) { return !f.image.Get() || f.elapsed >= f.duration; }),
                 fades_.end());
}

// Pictures alternate between the holders: 0, 2, 4 use holder 0 and 1, 3, 5 use holder 1. Besides
// returning the animator, this puts the picture on the holder; an index past the last picture
// leaves the old sprite. Animators are looked up on first use and kept.
engine::Animator* ModalStoryIntro::GetAnimateHolder(int index) {
    const int h = index % 2;
    if (h >= static_cast<int>(frameHolder.size())) return nullptr;
    if (animateHolder.size() < 2) animateHolder.resize(2);
    auto* holder = frameHolder[h].Get();
    if (!animateHolder[h].Get() && holder) animateHolder[h] = holder->GetComponent<engine::Animator>();
    if (holder && index >= 0 && index < static_cast<int>(frames.size())) holder->sprite = frames[index];
    return animateHolder[h].Get();
}

void ModalStoryIntro::PlayFrame(engine::Animator* animator) {
    if (nextFrame <= numberOfFrames - 1 && animator) animator->SetTrigger(PopupFrame::AnimationIn);
}

void ModalStoryIntro::BLAblaOPET() {
    if (storyIntroModalStarted) storyIntroModalStarted->Dispatch();
}

void ModalStoryIntro::OnStartStoryIntro() { PlayFrame(GetAnimateHolder(nextFrame)); }

void ModalStoryIntro::OnAnimationInStoryIntro() {
    if (nextFrame > numberOfFrames - 1) return;
    isStartedStory = true;
    updater.Add(Updater::Of(this, &ModalStoryIntro::WaitForNextScrean));
}

void ModalStoryIntro::WaitForNextScrean() {
    // Tested before the time is added: with a 2.25 s hold and 0.25 s frames, nine calls bring i to
    // 2.25 and the tenth ends the hold.
    if (i >= waitTime) {
        updater.Remove(Updater::Of(this, &ModalStoryIntro::WaitForNextScrean));
        i = 0;
        if (nextFrame <= numberOfFrames - 1) FadeOutFrameImageScreen();
    }
    i += engine::Time::deltaTime();
}

void ModalStoryIntro::FadeOutFrameImageScreen() {
    const int h = nextFrame % 2;
    if (h < static_cast<int>(frameHolder.size())) CrossFadeAlpha(frameHolder[h], 0, FadeOutTime);
    // The delay equals the fade's length, so at normal time scale the out animation starts once
    // the picture has become transparent.
    Invoke("GetOutImage", FadeOutTime);
}

void ModalStoryIntro::GetOutImage() {
    if (auto* animator = GetAnimateHolder(nextFrame)) animator->SetTrigger(PopupFrame::AnimationOut);
    // Must come after the out trigger, which needs the leaving picture's holder, and before the
    // dispatch, whose listener reads nextFrame for the next one. With three pictures the third
    // call makes it 3, and the story finishes.
    ++nextFrame;
    if (nextFrame > numberOfFrames - 1) {
        SkipAndFinishStory();
        return;
    }
    if (storyIntroModalStarted) storyIntroModalStarted->Dispatch();
}

void ModalStoryIntro::OnAnimationOutStoryIntro() {
    if (!isFinishStory) {
        // nextFrame has already advanced, so this is the incoming picture's holder. When picture 1
        // leaves, holder 0 gets back the alpha it lost with picture 0 and can show picture 2.
        const int h = nextFrame % 2;
        if (h < static_cast<int>(frameHolder.size())) CrossFadeAlpha(frameHolder[h], 1, FadeInTime);
        return;
    }
    updater.Remove(Updater::Of(this, &ModalStoryIntro::WaitForNextScrean));
    FadeOutBlackScreen();
}

void ModalStoryIntro::FadeOutBlackScreen() {
    CrossFadeAlpha(engine::Ref<engine::Image>(GetComponent<engine::Image>()), 0, BlackFadeTime);
    Invoke("CloseStory", CloseDelay);
}

void ModalStoryIntro::CloseStory() {
    // Every out-finished signal after the finish schedules a close; this drops those still
    // pending.
    CancelInvoke("CloseStory");
    // In the normal ending skipIsClicked is still set here, so a disable caused by closing returns
    // early from SkipAndFinishStory. The reset comes afterwards.
    if (auto* modal = GetComponent<AppModalView>(); modal && modal->IsOpen()) modal->Close();
    ResetParametars();
}

void ModalStoryIntro::SkipAndFinishStory() {
    if (skipIsClicked) return;
    skipIsClicked = true;
    isFinishStory = true;
    // Dispatched directly, so finishing does not wait for a holder's out clip to report.
    if (storyIntroAnimationOutFinished) storyIntroAnimationOutFinished->Dispatch();
}

void ModalStoryIntro::OnSkipButtonClick() {
    PopupFrame::PlayTap(soundManager.get());
    SkipAndFinishStory();
}

bool ModalStoryIntro::HandleBackButtonPress() {
    updater.Remove(Updater::Of(this, &ModalStoryIntro::WaitForNextScrean));
    skipIsClicked = true;
    isFinishStory = true;
    if (storyIntroAnimationOutFinished) storyIntroAnimationOutFinished->Dispatch();
    return true;
}

void ModalStoryIntro::ResetParametars() {
    skipIsClicked = false;
    CancelInvoke("GetOutImage");
    CancelInvoke("CloseStory");
    numberOfFrames = static_cast<int>(frames.size());
    nextFrame = 0;
    updater.Remove(Updater::Of(this, &ModalStoryIntro::WaitForNextScrean));
    isFinishStory = false;
    isStartedStory = false;
    if (animateHolder.size() >= 2) {
        // Holder 0 shows the first picture of the next run, so it restarts in the in state and
        // holder 1 in the out state.
        if (auto* a = animateHolder[0].Get()) a->Play(PopupFrame::AnimationIn, -1, 0);
        if (auto* a = animateHolder[1].Get()) a->Play(PopupFrame::AnimationOut, -1, 0);
    }
    for (const auto& holder : frameHolder) CrossFadeAlpha(holder, 1, 0.01f);
    CrossFadeAlpha(engine::Ref<engine::Image>(GetComponent<engine::Image>()), 1, 0.01f);
}

}  // namespace Zintar
