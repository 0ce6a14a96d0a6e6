/*
 * Holds the lists of clip names that the game's own sounds are drawn from, next to the five
 * inherited lists. A table starts with the defaults below, and a description may then replace
 * whole lists through ReadLists, which finds them by the names that Lists returns. Callers get the
 * table from Map and pass one of its lists to the sound manager, which draws one name and plays it
 * under "Sounds/".
 */
#pragma once
// The game's sound table: the framework's five lists and the game's own.
#include <memory>

#include "presentation/sound/SoundMapping.h"

class CustomSoundMapping : public Zintar::SoundMapping {
public:
    // The strings are clip names, while a description addresses a list by its member name: the key
    // is "GameMusic", the clip "game-music". Each default here holds a single name, so the random
    // draw has one possible result until a description or code puts more names in the list.
    Zintar::SoundList GameMusic{"game-music"};
    Zintar::SoundList MusicMenu{"music-menu"};
    // Starts with the same clip as MusicMenu but is a list of its own, so changing one leaves the
    // other as it is.
    Zintar::SoundList MusicStartScreen{"music-menu"};
    Zintar::SoundList MusicPowerupGhost{"music-powerup-ghost"};
    Zintar::SoundList MusicPowerupPizza{"music-powerup-pizza"};
    Zintar::SoundList MusicPowerupPibbo{"music-powerup-pibbo"};
    Zintar::SoundList MusicPowerupDusko{"music-powerup-dusko"};
    Zintar::SoundList MusicPowerupPlushk{"music-powerup-plushk"};
    Zintar::SoundList MenuTap{"menu-tap"};
    Zintar::SoundList MenuClose{"menu-close"};
    Zintar::SoundList PopupAppear{"popup-appear"};
    Zintar::SoundList PopupClose{"popup-close"};
    Zintar::SoundList GiftAppear{"gift-apear"};
    Zintar::SoundList GiftShakeLoop{"gift-shake-loop"};
    Zintar::SoundList GiftOpen{"gift-open"};
    Zintar::SoundList ObjectiveAppear{"objective-appear"};
    Zintar::SoundList ObjectiveClose{"objective-close"};
    Zintar::SoundList Star1{"star-1"};
    Zintar::SoundList Star2{"star-2"};
    Zintar::SoundList Star3{"star-3"};
    Zintar::SoundList ScoreCounterLoop{"score-counter-loop"};
    Zintar::SoundList CoinCounterLoop{"coin-counter-loop"};
    Zintar::SoundList TapLevelOnMap{"tap-level-on-map"};
    // Played from the default, this list gives the path "Sounds/star-add-to-bar-1".
    Zintar::SoundList StarFeedBar1{"star-add-to-bar-1"};
    Zintar::SoundList StarFeedBar2{"star-add-to-bar-2"};
    Zintar::SoundList StarFeedBar3{"star-add-to-bar-3"};
    Zintar::SoundList MapStarsAnimation{"map-stars-animation"};
    Zintar::SoundList MogwinWalkingLoop{"mogwin-walking-loop"};
    Zintar::SoundList MogwinBeggingLoop{"mogwin-begging-loop"};
    Zintar::SoundList MogwinEats{"mogwin-eats-1"};
    Zintar::SoundList PatronAngerStart{"patron-anger-start"};
    Zintar::SoundList PatronBlockDeny{"patron-block-deny"};
    Zintar::SoundList PatronLeaveStopped{"patron-leave-stopped"};
    Zintar::SoundList BabyCry{"baby-cry"};
    Zintar::SoundList BabyCrySignal{"baby-cry-signal"};
    Zintar::SoundList BabyCryStopped{"baby-cry-stopped"};
    Zintar::SoundList WizardPoof{"wizard-poof"};
    Zintar::SoundList WizardVanish{"wizard-vanish"};
    Zintar::SoundList AlienBeam{"alien-beam"};
    Zintar::SoundList SleepyBlock{"sleepy-block"};
    Zintar::SoundList PowerupSpawn{"powerup-spawn"};
    Zintar::SoundList PowerupTaken{"powerup-taken"};
    Zintar::SoundList PowerupSuperhero{"superhero-pick-up"};
    Zintar::SoundList PowerupPibboDistract{"powerup-pibbo-distract"};
    Zintar::SoundList FreezeTime{"freeze-time"};
    Zintar::SoundList CoinPops{"coin-pops"};
    Zintar::SoundList WatcherSignal{"watcher-signal"};
    Zintar::SoundList WatcherBeamSpread{"watcher-beam-spread"};
    Zintar::SoundList WatcherBeamRetract{"watcher-beam-retract"};
    Zintar::SoundList WatcherCatch{"watcher-catch"};
    Zintar::SoundList DuskoAppear{"dusko-appear"};
    Zintar::SoundList DuskoLeave{"dusko-leave"};
    Zintar::SoundList LevelTimerWarning{"level-timer-warning"};
    Zintar::SoundList HungerBarWarning{"hunger-bar-warning"};
    Zintar::SoundList PauseTimerCount{"pause-timer-count"};
    Zintar::SoundList Revive{"revive"};
    Zintar::SoundList LevelStart{"level-start"};
    Zintar::SoundList LevelBusted{"level-busted"};
    Zintar::SoundList LevelWinBig{"level-win-big"};
    Zintar::SoundList LevelWinSmall{"level-win-small"};
    Zintar::SoundList KittrelCatch{"kittrel-catch"};
    Zintar::SoundList KittrelEnter{"kittrel-enter"};
    Zintar::SoundList KittrelLeave{"kittrel-leave"};
    Zintar::SoundList KittrelSignal{"kittrel-signal"};

    // The game's table: "CustomSoundMapping", then "SoundMapping", each only
    // when it is a CustomSoundMapping; none otherwise. Kept once found.
    static std::shared_ptr<CustomSoundMapping> Map();

    // ReadLists accepts only the names returned here. A new member therefore needs its pair too,
    // or a description that names it is refused as a whole. The pointers lead into this object and
    // must not outlive it.
    std::vector<std::pair<const char*, Zintar::SoundList*>> Lists() override;

    // SoundMappingResources::ResetForTests calls this after clearing the registry, because a table
    // that Map has kept is not reached by clearing the registry alone.
    static void ResetForTests();
};
