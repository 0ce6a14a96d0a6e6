/*
 * Maps one level report to one call on the event catalogue. Injection supplies the report and the
 * catalogue, then Execute picks the catalogue method by the report's kind and unpacks the report's
 * fields into its positional arguments. No state is kept here beyond those two pointers.
 */
#include "analytics/catalogue/LevelMissionAnalyticsCommand.h"

namespace Zintar {

void LevelMissionAnalyticsCommand::Inject(ioc::Injector& in) {
    in.Into(report);
    in.Into(deltaDNAEventsService);
}

void LevelMissionAnalyticsCommand::Execute() {
    // With either pointer empty the command ends quietly and no event is sent.
    if (!report || !deltaDNAEventsService) return;
    const LevelMissionReport& r = *report;
    DeltaDNAEventsService& events = *deltaDNAEventsService;
    using Kind = LevelMissionReport::Kind;
    // There is no default branch, so a kind without its own case sends nothing.
    switch (r.kind) {
        // The meaning of text depends on the kind: the loaded element here, the termination reason
        // for Failed and Abandoned, the level status for Powerup.
        case Kind::Loaded: events.LevelLoadedEvent(r.text); break;
        case Kind::Started:
            events.MissionStartedEvent(r.isTutorial, r.levelObjectivePrimary, r.levelObjectiveStarOne,
                                       r.levelObjectiveStarTwo, r.levelObjectiveStarThree, r.missionID, r.missionName,
                                       r.initialLevelNumberOfStars);
            break;
        case Kind::Completed:
            // The mission's ID and name come before the star objectives here but after them in
            // MissionStartedEvent. Neighbouring arguments share a type, so a swapped pair would
            // still compile.
            events.MissionCompletedEvent(r.coinsCollectedInThisRun, r.isTutorial, r.levelObjectivePrimary, r.missionID,
                                         r.missionName, r.levelObjectiveStarOne, r.levelObjectiveStarTwo,
                                         r.levelObjectiveStarThree, r.levelStarsWon, r.initialLevelNumberOfStars,
                                         r.remainingTimeUntilEndLevel);
            break;
        case Kind::Failed:
            events.MissionFailedEvent(r.coinsCollectedInThisRun, r.isTutorial, r.levelObjectivePrimary, r.missionID,
                                      r.missionName, r.levelObjectiveStarOne, r.levelObjectiveStarTwo,
                                      r.levelObjectiveStarThree, r.text, r.initialLevelNumberOfStars);
            break;
        case Kind::Abandoned:
            events.MissionAbandonedEvent(r.isTutorial, r.levelObjectivePrimary, r.missionID, r.missionName,
                                         r.levelObjectiveStarOne, r.levelObjectiveStarTwo, r.levelObjectiveStarThree,
                                         r.text, r.initialLevelNumberOfStars);
            break;
        case Kind::Powerup: {
            std::array<std::int32_t, 15> counts{};
            // Copied by index, so powerups needs at least 15 entries in the order of
            // PowerupKeys(): entry 0 goes out as "invisibilityLevel", entry 14 as "pibboUsed".
            for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = r.powerups[i];
            events.PowerupEvent(r.levelObjectivePrimary, r.levelObjectiveStarOne, r.levelObjectiveStarTwo,
                                r.levelObjectiveStarThree, r.missionID, r.missionName, r.initialLevelNumberOfStars,
                                r.text, counts);
            break;
        }
        case Kind::LevelUp:
            // The mission's ID, not its name, is passed as nameOfLevelYouFinish.
            events.LevelUpEvent(r.coinsCollectedInThisRun, r.isTutorial, r.missionID, r.levelObjectivePrimary,
                                r.levelObjectiveStarOne, r.levelObjectiveStarTwo, r.levelObjectiveStarThree,
                                r.levelStarsWon);
            break;
    }
}

}  // namespace Zintar
