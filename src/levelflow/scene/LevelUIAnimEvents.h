#pragma once
// The animation-event relay of the level's HUD and popups: each in or out clip
// calls one of these operations by name when it ends, and the operation
// dispatches its signal at once (listeners run inside the animation update).
// The operation names are scene data and must stay letter for letter. An
// inactive relay receives no event, so it dispatches nothing.
#include <memory>

#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/MessageTable.h"

namespace Zintar {

class LevelUIAnimEvents final : public engine::CopyableComponent<LevelUIAnimEvents, GameView> {
public:
    LevelUIAnimEvents() = default;
    // A copy (a popup's template instantiated) is a new view: nothing injected.
    LevelUIAnimEvents(const LevelUIAnimEvents& other) : CopyableComponent(other) {}

    // Injected, one per operation below.
    std::shared_ptr<ObjectiveSlideInFinished> objectiveSlideInFinished;
    std::shared_ptr<BriefingFinished> briefingFinished;
    std::shared_ptr<EndScreenAnimationInFinished> endScreenAnimationInFinished;
    std::shared_ptr<EndScreenAnimationOutFinished> endScreenAnimationOutFinished;
    std::shared_ptr<ReviveAnimationInFinished> reviveAnimationInFinished;
    std::shared_ptr<ReviveAnimationOutFinished> reviveAnimationOutFinished;
    std::shared_ptr<PausePanelAnimationInFinished> pausePanelAnimationInFinished;
    std::shared_ptr<PausePanelAnimationOutFinished> pausePanelAnimationOutFinished;
    std::shared_ptr<StoryIntroAnimationInFinished> storyIntroAnimationInFinished;
    std::shared_ptr<StoryIntroAnimationOutFinished> storyIntroAnimationOutFinished;
    std::shared_ptr<ModalMysteryBoxRewardInFinished> mysteryBoxRewardInFinished;
    std::shared_ptr<ModalMysteryBoxRewardOutFinished> mysteryBoxRewardOutFinished;
    std::shared_ptr<ModalMysteryBoxPrizeListInFinished> mysteryBoxPrizeListInFinished;
    std::shared_ptr<ModalMysteryBoxPrizeListOutFinished> mysteryBoxPrizeListOutFinished;
    std::shared_ptr<TutorialLevelAnimInFinised> tutorialLevelAnimInFinised;
    std::shared_ptr<TutorialLevelAnimOutFinised> tutorialLevelAnimOutFinised;
    std::shared_ptr<PrelevelBoosterAnimationInFinished> prelevelBoosterAnimationInFinished;
    std::shared_ptr<PrelevelBoosterAnimationOutFinished> prelevelBoosterAnimationOutFinished;
    // The out-of-lives popup opened over the end screen slides out in the level scene too.
    std::shared_ptr<OutOfLivesPopupAnimationOutFinished> outOfLivesPopupAnimationOutFinished;

    void Inject(ioc::Injector& in) override;
    const engine::MessageTable* Messages() const override;

    void AnimEventObjectiveMsgSlideInFinished() { objectiveSlideInFinished->Dispatch(); }
    void AnimEventObjectiveMsgSlideOutFinished() { briefingFinished->Dispatch(); }
    void AnimEventEndScreenSlideInFinished() { endScreenAnimationInFinished->Dispatch(); }
    void AnimEventEndScreenAnimationOutFinished() { endScreenAnimationOutFinished->Dispatch(); }
    void AnimEventOutOfLivesAnimationOutFinished() { outOfLivesPopupAnimationOutFinished->Dispatch(); }
    void AnimEventReviveAnimationInFinished() { reviveAnimationInFinished->Dispatch(); }
    void AnimEventReviveAnimationOutFinished() { reviveAnimationOutFinished->Dispatch(); }
    void AnimEventPausePanelAnimationInFinished() { pausePanelAnimationInFinished->Dispatch(); }
    void AnimEventPausePanelAnimationOutFinished() { pausePanelAnimationOutFinished->Dispatch(); }
    void AnimEventStoryIntroAnimationInFinished() { storyIntroAnimationInFinished->Dispatch(); }
    void AnimEventStoryIntroAnimationOutFinished() { storyIntroAnimationOutFinished->Dispatch(); }
    void AnimEventMysteryBoxRewardViewAnimationInFinished() { mysteryBoxRewardInFinished->Dispatch(); }
    void AnimEventMysteryBoxRewardViewAnimationOutFinished() { mysteryBoxRewardOutFinished->Dispatch(); }
    void AnimEventMysteryBoxPrizeListViewAnimationInFinished() { mysteryBoxPrizeListInFinished->Dispatch(); }
    void AnimEventMysteryBoxPrizeListViewAnimationOutFinished() { mysteryBoxPrizeListOutFinished->Dispatch(); }
    void AnimEventTutorialLevelAnimInFinised() { tutorialLevelAnimInFinised->Dispatch(); }
    void AnimEventTutorialLevelAnimOutFinised() { tutorialLevelAnimOutFinised->Dispatch(); }
    void AnimEventPreLevelBoosterAnimInFinised() { prelevelBoosterAnimationInFinished->Dispatch(); }
    void AnimEventPreLevelBoosterAnimOutFinised() { prelevelBoosterAnimationOutFinished->Dispatch(); }
};

}  // namespace Zintar
