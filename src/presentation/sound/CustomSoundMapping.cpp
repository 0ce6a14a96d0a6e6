/*
 * Provides the game's sound table, loaded on first use and then shared, and lists its sound lists
 * by name. Map() fills a single slot that later calls return, and ResetForTests() empties it.
 * Lists() extends the base class's rows with the ones declared for this game.
 */
#include "presentation/sound/CustomSoundMapping.h"

namespace {

std::shared_ptr<CustomSoundMapping>& Slot() {
    // A function-local static is built on the first call, so the slot can be used even while other
    // statics are being initialised.
    static std::shared_ptr<CustomSoundMapping> slot;
    return slot;
}

}  // namespace

std::shared_ptr<CustomSoundMapping> CustomSoundMapping::Map() {
    auto& slot = Slot();
    if (!slot) {
        // The order is the preference: the second name is tried only when the first gives no table
        // of this type.
        for (const char* name : {"CustomSoundMapping", "SoundMapping"}) {
            // The cast gives null both for a failed load and for a table of another type, such as
            // a plain SoundMapping, so either case moves on to the next name.
            if (auto table = std::dynamic_pointer_cast<CustomSoundMapping>(Zintar::SoundMappingResources::Load(name))) {
                slot = std::move(table);
                break;
            }
        }
    }
    // Null when neither name fits. The empty slot is not remembered as a failure, so the next call
    // tries both names again; callers have to check the result.
    return slot;
}

std::vector<std::pair<const char*, Zintar::SoundList*>> CustomSoundMapping::Lists() {
    // The base rows stay in front, and the rows of this class follow in the order written.
    auto lists = SoundMapping::Lists();
    // Each row pairs a name with the address of a member of this object, so the pointers are valid
    // only while the table lives. A new list member needs its own row here, or code that walks
    // Lists() will not reach it.
    lists.insert(lists.end(), {
        {"GameMusic", &GameMusic},
        {"MusicMenu", &MusicMenu},
        {"MusicStartScreen", &MusicStartScreen},
        {"MusicPowerupGhost", &MusicPowerupGhost},
        {"MusicPowerupPizza", &MusicPowerupPizza},
        {"MusicPowerupPibbo", &MusicPowerupPibbo},
        {"MusicPowerupDusko", &MusicPowerupDusko},
        {"MusicPowerupPlushk", &MusicPowerupPlushk},
        {"MenuTap", &MenuTap},
        {"MenuClose", &MenuClose},
        {"PopupAppear", &PopupAppear},
        {"PopupClose", &PopupClose},
        {"GiftAppear", &GiftAppear},
        {"GiftShakeLoop", &GiftShakeLoop},
        {"GiftOpen", &GiftOpen},
        {"ObjectiveAppear", &ObjectiveAppear},
        {"ObjectiveClose", &ObjectiveClose},
        {"Star1", &Star1},
        {"Star2", &Star2},
        {"Star3", &Star3},
        {"ScoreCounterLoop", &ScoreCounterLoop},
        {"CoinCounterLoop", &CoinCounterLoop},
        {"TapLevelOnMap", &TapLevelOnMap},
        {"StarFeedBar1", &StarFeedBar1},
        {"StarFeedBar2", &StarFeedBar2},
        {"StarFeedBar3", &StarFeedBar3},
        {"MapStarsAnimation", &MapStarsAnimation},
        {"MogwinWalkingLoop", &MogwinWalkingLoop},
        {"MogwinBeggingLoop", &MogwinBeggingLoop},
        {"MogwinEats", &MogwinEats},
        {"PatronAngerStart", &PatronAngerStart},
        {"PatronBlockDeny", &PatronBlockDeny},
        {"PatronLeaveStopped", &PatronLeaveStopped},
        {"BabyCry", &BabyCry},
        {"BabyCrySignal", &BabyCrySignal},
        {"BabyCryStopped", &BabyCryStopped},
        {"WizardPoof", &WizardPoof},
        {"WizardVanish", &WizardVanish},
        {"AlienBeam", &AlienBeam},
        {"SleepyBlock", &SleepyBlock},
        {"PowerupSpawn", &PowerupSpawn},
        {"PowerupTaken", &PowerupTaken},
        {"PowerupSuperhero", &PowerupSuperhero},
        {"PowerupPibboDistract", &PowerupPibboDistract},
        {"FreezeTime", &FreezeTime},
        {"CoinPops", &CoinPops},
        {"WatcherSignal", &WatcherSignal},
        {"WatcherBeamSpread", &WatcherBeamSpread},
        {"WatcherBeamRetract", &WatcherBeamRetract},
        {"WatcherCatch", &WatcherCatch},
        {"DuskoAppear", &DuskoAppear},
        {"DuskoLeave", &DuskoLeave},
        {"LevelTimerWarning", &LevelTimerWarning},
        {"HungerBarWarning", &HungerBarWarning},
        {"PauseTimerCount", &PauseTimerCount},
        {"Revive", &Revive},
        {"LevelStart", &LevelStart},
        {"LevelBusted", &LevelBusted},
        {"LevelWinBig", &LevelWinBig},
        {"LevelWinSmall", &LevelWinSmall},
        {"KittrelCatch", &KittrelCatch},
        {"KittrelEnter", &KittrelEnter},
        {"KittrelLeave", &KittrelLeave},
        {"KittrelSignal", &KittrelSignal},
    });
    return lists;
}

// Drops only the slot's share: a table still held by a caller stays alive, while the next Map()
// loads again.
void CustomSoundMapping::ResetForTests() { Slot().reset(); }
