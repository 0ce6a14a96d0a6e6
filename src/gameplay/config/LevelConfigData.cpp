/*
 * Converts a level row to and from its JSON object and makes copies of it. Reading checks for an
 * object, fills a fresh row key by key and only then moves it into the target; nested patrons,
 * locators and ranges go through their own converters, except beamAppearTimes, which
 * ReadAppearTimes unpacks. Copying goes through CloneRow, which Clone wraps for callers that hold
 * an IConfigData. A key renamed in to_json must be renamed in from_json too, or the field falls
 * back to its default without an error.
 */
#include "gameplay/config/LevelConfigData.h"

#include "gameplay/config/ConfigJson.h"

namespace Zintar {

namespace {

// Range has no default value, so a list of (range, weight) pairs is read by hand.
std::vector<Pair<Range, int>> ReadAppearTimes(const nlohmann::json& json) {
    std::vector<Pair<Range, int>> times;
    // Null means no entries, as a missing key does. from_json passes null through untested, so
    // this line has to come before the list check, which would throw on it.
    if (json.is_null()) return times;
    if (!json.is_array()) throw nlohmann::json::type_error::create(302, "beamAppearTimes is not a list", &json);
    for (const auto& entry : json) {
        // Unlike the list itself, an entry may not be null: one such entry throws and the row is
        // not read.
        configjson::RequireObject(entry, "beamAppearTimes entry");
        // A key absent from the entry keeps these values: {"First": {"min": 2, "max": 5}} gives
        // the range 2 to 5 with weight 0.
        Pair<Range, int> time(Range(0.0f, 0.0f), 0);
        configjson::Read(entry, "First", time.First);
        configjson::Read(entry, "Second", time.Second);
        times.push_back(std::move(time));
    }
    return times;
}

}  // namespace

LevelConfigData LevelConfigData::CloneRow() const {
    // Value members: every list of the copy is its own already.
    LevelConfigData copy = *this;
    // The plain copy carries over each range's current value; Clone resets it on these four. Other
    // ranges, such as timeUntilFirstPatronRespawn and those in beamAppearTimes, stay as copied,
    // and a new range that needs the reset has to be added here.
    copy.principalFirstAppearance = principalFirstAppearance.Clone();
    copy.principalAppearInterval = principalAppearInterval.Clone();
    copy.patronDisappearanceStartTime = patronDisappearanceStartTime.Clone();
    copy.patronTimeBetweenDisappearances = patronTimeBetweenDisappearances.Clone();
    return copy;
}

std::unique_ptr<IConfigData> LevelConfigData::Clone() const { return std::make_unique<LevelConfigData>(CloneRow()); }

void to_json(nlohmann::json& json, const LevelConfigData& data) {
    // Every inner brace is a two-element list led by a string, which makes nlohmann build an
    // object; one entry of another shape would turn the whole into an array.
    json = nlohmann::json{{"id", data.id},
                          {"visualStyle", data.visualStyle},
                          {"layout", data.layout},
                          {"gameMode", data.gameMode},
                          {"timer", data.timer},
                          {"oneStarScore", data.oneStarScore},
                          {"twoStarsScore", data.twoStarsScore},
                          {"threeStarsScore", data.threeStarsScore},
                          {"principalFirstAppearance", data.principalFirstAppearance},
                          {"principalAppearInterval", data.principalAppearInterval},
                          {"principalMaxAppearances", data.principalMaxAppearances},
                          {"patronDisappearanceStartTime", data.patronDisappearanceStartTime},
                          {"patronTimeBetweenDisappearances", data.patronTimeBetweenDisappearances},
                          {"maxPatronsBlinking", data.maxPatronsBlinking},
                          {"patrons", data.patrons},
                          {"safeZoneDescription", data.safeZoneDescription},
                          {"watcher", data.watcher},
                          {"powerupInterval", data.powerupInterval},
                          {"powerupChance", data.powerupChance},
                          {"powerupIntervalMin", data.powerupIntervalMin},
                          {"powerupIntervalMax", data.powerupIntervalMax},
                          {"beamAppearTimes", data.beamAppearTimes},
                          {"interventionPoints", data.interventionPoints},
                          {"tutorialType", data.tutorialType},
                          {"tutorialSteps", data.tutorialSteps},
                          {"hungerDecreasePerMeal", data.hungerDecreasePerMeal},
                          {"respawningPatrons", data.respawningPatrons},
                          {"timeUntilFirstPatronRespawn", data.timeUntilFirstPatronRespawn},
                          {"timeUntilNextPatronRespawn", data.timeUntilNextPatronRespawn},
                          {"foodList", data.foodList},
                          {"dynamicFuuuEnabled", data.dynamicFuuuEnabled}};
}

void from_json(const nlohmann::json& json, LevelConfigData& data) {
    using configjson::Read;
    configjson::RequireObject(json, "LevelConfigData row");
    // An absent key takes the class default, not what data held: without "maxPatronsBlinking" the
    // result is 1, without "hungerDecreasePerMeal" it is 12.
    LevelConfigData read;
    Read(json, "id", read.id);
    Read(json, "visualStyle", read.visualStyle);
    Read(json, "layout", read.layout);
    Read(json, "gameMode", read.gameMode);
    Read(json, "timer", read.timer);
    // The three scores are ints: nlohmann cuts a fractional number toward zero, so 99.9 is read as
    // 99.
    Read(json, "oneStarScore", read.oneStarScore);
    Read(json, "twoStarsScore", read.twoStarsScore);
    Read(json, "threeStarsScore", read.threeStarsScore);
    Read(json, "principalFirstAppearance", read.principalFirstAppearance);
    Read(json, "principalAppearInterval", read.principalAppearInterval);
    Read(json, "principalMaxAppearances", read.principalMaxAppearances);
    Read(json, "patronDisappearanceStartTime", read.patronDisappearanceStartTime);
    Read(json, "patronTimeBetweenDisappearances", read.patronTimeBetweenDisappearances);
    Read(json, "maxPatronsBlinking", read.maxPatronsBlinking);
    Read(json, "patrons", read.patrons);
    Read(json, "safeZoneDescription", read.safeZoneDescription);
    Read(json, "watcher", read.watcher);
    Read(json, "powerupInterval", read.powerupInterval);
    Read(json, "powerupChance", read.powerupChance);
    Read(json, "powerupIntervalMin", read.powerupIntervalMin);
    Read(json, "powerupIntervalMax", read.powerupIntervalMax);
    if (const auto it = json.find("beamAppearTimes"); it != json.end()) read.beamAppearTimes = ReadAppearTimes(*it);
    Read(json, "interventionPoints", read.interventionPoints);
    Read(json, "tutorialType", read.tutorialType);
    Read(json, "tutorialSteps", read.tutorialSteps);
    Read(json, "hungerDecreasePerMeal", read.hungerDecreasePerMeal);
    Read(json, "respawningPatrons", read.respawningPatrons);
    Read(json, "timeUntilFirstPatronRespawn", read.timeUntilFirstPatronRespawn);
    Read(json, "timeUntilNextPatronRespawn", read.timeUntilNextPatronRespawn);
    Read(json, "foodList", read.foodList);
    Read(json, "dynamicFuuuEnabled", read.dynamicFuuuEnabled);
    // Reached only when no key threw, so a failed read leaves data unchanged.
    data = std::move(read);
}

}  // namespace Zintar
