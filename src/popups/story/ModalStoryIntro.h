#pragma once
// The story intro: a picture story over a black screen. Each picture animates
// in on one of two holders, stays 2.25 s (game time), fades out in 0.5 s
// (real time) and animates out while the next comes in on the other holder;
// after the last picture, a skip or a back press the black screen fades out
// over 2.5 s and the story closes 1 s later, reset for another start.
//
// Rules:
// - Started by StoryIntroModalStarted (BLAblaOPET dispatches it); the holders'
//   in and out clips report through StoryIntroAnimationInFinished and
//   StoryIntroAnimationOutFinished.
// - A second skip does nothing; disabling a running story finishes it.
// - The story needs at least one picture.
#include <memory>
#include <vector>

#include "contracts/popups/MenuPopupSignals.h"
#include "foundation/scene/Updater.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Sprite.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalStoryIntro final : public engine::CopyableComponent<ModalStoryIntro, BaseModalView> {
public:
    static constexpr float FadeOutTime = 0.5f;
    static constexpr float FadeInTime = 0.1f;
    static constexpr float BlackFadeTime = 2.5f;
    static constexpr float CloseDelay = 1.0f;

    std::vector<std::shared_ptr<engine::Sprite>> frames;
    std::vector<engine::Ref<engine::Image>> frameHolder;
    std::vector<engine::Ref<engine::Animator>> animateHolder;
    int numberOfFrames = 0;
    int nextFrame = 0;
    float waitTime = 2.25f;
    bool ignoreTimeScale = true;
    bool isStartedStory = false, isFinishStory = false, skipIsClicked = false;
    float i = 0;
    Updater updater;

    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<StoryIntroModalStarted> storyIntroModalStarted;
    std::shared_ptr<StoryIntroAnimationInFinished> storyIntroAnimationInFinished;
    std::shared_ptr<StoryIntroAnimationOutFinished> storyIntroAnimationOutFinished;

    ModalStoryIntro() = default;
    ModalStoryIntro(const ModalStoryIntro& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void BLAblaOPET();
    void OnSkipButtonClick();
    bool HandleBackButtonPress() override;
    void SkipAndFinishStory();
    void ResetParametars();
    void GetOutImage();
    void CloseStory();

    // The running cross-fades (for the tests).
    std::size_t FadesRunning() const { return fades_.size(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    struct Fade {
        engine::Ref<engine::Image> image;
        float from = 1, to = 1, duration = 0, elapsed = 0;
    };
    engine::Animator* GetAnimateHolder(int index);
    void PlayFrame(engine::Animator* animator);
    void OnStartStoryIntro();
    void OnAnimationInStoryIntro();
    void OnAnimationOutStoryIntro();
    void WaitForNextScrean();
    void FadeOutFrameImageScreen();
    void FadeOutBlackScreen();
    void Idle() {}
    void CrossFadeAlpha(const engine::Ref<engine::Image>& image, float alpha, float duration);
    void StepFades();
    bool subscribed_ = false;
    std::vector<Fade> fades_;
};

}  // namespace Zintar
