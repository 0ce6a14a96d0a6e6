/*
 * Makes the ends of the level's UI animations available as named messages. Inject fetches one
 * signal for each moment, and Messages maps the event names to the handler methods of this class.
 * The two lists belong together: adding an animation moment means a new signal in the first and a
 * new name in the second.
 */
#include "levelflow/scene/LevelUIAnimEvents.h"

namespace Zintar {

// The base view is injected first, then the signals. Most panels have a pair, one for the slide-in
// and one for the slide-out.
void LevelUIAnimEvents::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(objectiveSlideInFinished);
    in.Into(briefingFinished);
    in.Into(endScreenAnimationInFinished);
    // The out-of-lives popup has a signal for its slide-out only, and the table below likewise has
    // just that one event for it.
    in.Into(outOfLivesPopupAnimationOutFinished);
    in.Into(endScreenAnimationOutFinished);
    in.Into(reviveAnimationInFinished);
    in.Into(reviveAnimationOutFinished);
    in.Into(pausePanelAnimationInFinished);
    in.Into(pausePanelAnimationOutFinished);
    in.Into(storyIntroAnimationInFinished);
    in.Into(storyIntroAnimationOutFinished);
    in.Into(mysteryBoxRewardInFinished);
    in.Into(mysteryBoxRewardOutFinished);
    in.Into(mysteryBoxPrizeListInFinished);
    in.Into(mysteryBoxPrizeListOutFinished);
    in.Into(tutorialLevelAnimInFinised);
    in.Into(tutorialLevelAnimOutFinised);
    in.Into(prelevelBoosterAnimationInFinished);
    in.Into(prelevelBoosterAnimationOutFinished);
}

// Callers find a handler by its string, so the string must match the event name exactly, including
// the spelling "Finised" in the tutorial and booster entries. Correcting the spelling on one side
// alone would break the match.
const engine::MessageTable* LevelUIAnimEvents::Messages() const {
    using R = LevelUIAnimEvents;
    // Built once on the first call, starting from the base view's entries, and shared by every
    // instance.
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages())
            .Add("AnimEventObjectiveMsgSlideInFinished", &R::AnimEventObjectiveMsgSlideInFinished)
            .Add("AnimEventObjectiveMsgSlideOutFinished", &R::AnimEventObjectiveMsgSlideOutFinished)
            .Add("AnimEventEndScreenSlideInFinished", &R::AnimEventEndScreenSlideInFinished)
            .Add("AnimEventEndScreenAnimationOutFinished", &R::AnimEventEndScreenAnimationOutFinished)
            .Add("AnimEventOutOfLivesAnimationOutFinished", &R::AnimEventOutOfLivesAnimationOutFinished)
            .Add("AnimEventReviveAnimationInFinished", &R::AnimEventReviveAnimationInFinished)
            .Add("AnimEventReviveAnimationOutFinished", &R::AnimEventReviveAnimationOutFinished)
            .Add("AnimEventPausePanelAnimationInFinished", &R::AnimEventPausePanelAnimationInFinished)
            .Add("AnimEventPausePanelAnimationOutFinished", &R::AnimEventPausePanelAnimationOutFinished)
            .Add("AnimEventStoryIntroAnimationInFinished", &R::AnimEventStoryIntroAnimationInFinished)
            .Add("AnimEventStoryIntroAnimationOutFinished", &R::AnimEventStoryIntroAnimationOutFinished)
            .Add("AnimEventMysteryBoxRewardViewAnimationInFinished", &R::AnimEventMysteryBoxRewardViewAnimationInFinished)
            .Add("AnimEventMysteryBoxRewardViewAnimationOutFinished",
                 &R::AnimEventMysteryBoxRewardViewAnimationOutFinished)
            .Add("AnimEventMysteryBoxPrizeListViewAnimationInFinished",
                 &R::AnimEventMysteryBoxPrizeListViewAnimationInFinished)
            .Add("AnimEventMysteryBoxPrizeListViewAnimationOutFinished",
                 &R::AnimEventMysteryBoxPrizeListViewAnimationOutFinished)
            .Add("AnimEventTutorialLevelAnimInFinised", &R::AnimEventTutorialLevelAnimInFinised)
            .Add("AnimEventTutorialLevelAnimOutFinised", &R::AnimEventTutorialLevelAnimOutFinised)
            .Add("AnimEventPreLevelBoosterAnimInFinised", &R::AnimEventPreLevelBoosterAnimInFinised)
            .Add("AnimEventPreLevelBoosterAnimOutFinised", &R::AnimEventPreLevelBoosterAnimOutFinised);
    return &table;
}

}  // namespace Zintar
