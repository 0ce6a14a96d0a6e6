/*
 * Converts two records to and from JSON: the patron row, and the short description pairing a
 * patron name with a location. Both readers check for an object, fill a fresh value and move it
 * into the target last, so an exception leaves the target as it was. The row can also be copied
 * with its ranges renewed, through CloneRow, or through Clone where only the IConfigData base is
 * known.
 */
#include "gameplay/config/PatronConfigData.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

PatronConfigData PatronConfigData::CloneRow() const {
    PatronConfigData copy = *this;
    // Pointers, since a braced list of the ranges themselves would hold copies and the renewal
    // would be lost. Clone drops a range's current value, so the copy does not start from the
    // original's. A range left out of this list keeps the copied state, so a new Range field may
    // belong here.
    for (Range* range : {&copy.leaveTime, &copy.timeToSignal, &copy.timeSpentInvisible, &copy.timeSpentInClass,
                         &copy.timeSpentAwake, &copy.timeSpentAsleep})
        *range = range->Clone();
    return copy;
}

// Built on CloneRow, so both routes give the same renewed ranges; the caller owns the result.
std::unique_ptr<IConfigData> PatronConfigData::Clone() const { return std::make_unique<PatronConfigData>(CloneRow()); }

void to_json(nlohmann::json& json, const PatronConfigData& data) {
    // These keys must match those in from_json letter for letter: a mismatch is not reported, the
    // field just reads back as its default.
    json = nlohmann::json{{"id", data.id},
                          {"visual", data.visual},
                          {"type", data.type},
                          {"scorePerMeal", data.scorePerMeal},
                          {"mealDuration", data.mealDuration},
                          {"initialMood", data.initialMood},
                          {"numMealsCalmToAnnoyed", data.numMealsCalmToAnnoyed},
                          {"numMealsAnnoyedToAngry", data.numMealsAnnoyedToAngry},
                          {"angerCooldown", data.angerCooldown},
                          {"numMealsTilBlock", data.numMealsTilBlock},
                          {"blockingDuration", data.blockingDuration},
                          {"doublePoints", data.doublePoints},
                          {"canLeave", data.canLeave},
                          {"leaveTime", data.leaveTime},
                          {"chanceToChangeFullPoints", data.chanceToChangeFullPoints},
                          {"percentChangePoints", data.percentChangePoints},
                          {"assets", data.assets},
                          {"properties", data.properties},
                          {"timeToSignal", data.timeToSignal},
                          {"signalDuration", data.signalDuration},
                          {"timeSpentInvisible", data.timeSpentInvisible},
                          {"timeSpentInClass", data.timeSpentInClass},
                          {"timeSpentAwake", data.timeSpentAwake},
                          {"timeSpentAsleep", data.timeSpentAsleep}};
}

void from_json(const nlohmann::json& json, PatronConfigData& data) {
    using configjson::Read;
    configjson::RequireObject(json, "PatronConfigData row");
    // Starts from a newly constructed row, so reading over a used object does not keep its old
    // values for absent keys.
    PatronConfigData read;
    Read(json, "id", read.id);
    Read(json, "visual", read.visual);
    Read(json, "type", read.type);
    Read(json, "scorePerMeal", read.scorePerMeal);
    Read(json, "mealDuration", read.mealDuration);
    Read(json, "initialMood", read.initialMood);
    Read(json, "numMealsCalmToAnnoyed", read.numMealsCalmToAnnoyed);
    Read(json, "numMealsAnnoyedToAngry", read.numMealsAnnoyedToAngry);
    Read(json, "angerCooldown", read.angerCooldown);
    Read(json, "numMealsTilBlock", read.numMealsTilBlock);
    Read(json, "blockingDuration", read.blockingDuration);
    Read(json, "doublePoints", read.doublePoints);
    Read(json, "canLeave", read.canLeave);
    // A range is replaced as a unit: {"max": 8} gives 0 to 8, not the field's initial min with a
    // new max.
    Read(json, "leaveTime", read.leaveTime);
    Read(json, "chanceToChangeFullPoints", read.chanceToChangeFullPoints);
    Read(json, "percentChangePoints", read.percentChangePoints);
    Read(json, "assets", read.assets);
    Read(json, "properties", read.properties);
    Read(json, "timeToSignal", read.timeToSignal);
    Read(json, "signalDuration", read.signalDuration);
    Read(json, "timeSpentInvisible", read.timeSpentInvisible);
    Read(json, "timeSpentInClass", read.timeSpentInClass);
    Read(json, "timeSpentAwake", read.timeSpentAwake);
    Read(json, "timeSpentAsleep", read.timeSpentAsleep);
    data = std::move(read);
}

void to_json(nlohmann::json& json, const PatronDescription& description) {
    json = nlohmann::json{{"patronName", description.patronName}, {"location", description.location}};
}

void from_json(const nlohmann::json& json, PatronDescription& description) {
    // Also reached for each element of LevelConfigData's patrons list, where a null or a plain
    // string throws and stops the whole level row from being read.
    configjson::RequireObject(json, "PatronDescription");
    PatronDescription read;
    configjson::Read(json, "patronName", read.patronName);
    configjson::Read(json, "location", read.location);
    description = std::move(read);
}

}  // namespace Zintar
