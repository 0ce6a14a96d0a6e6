#pragma once
// One kind of patron: a row of "patron_config", stored as one JSON blob with the
// field names as keys (enumerations as numbers, ranges as {"min", "max"}); a
// key missing from the text keeps the default below. The level build copies
// the row into every patron it places, so a patron may change its own copy.
// Also PatronDescription: one patron a level places, by row id and seat.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/gameplay/Mood.h"
#include "data/models/IConfigData.h"
#include "data/util/GenericPropertyData.h"
#include "foundation/collections/Range.h"
#include "gameplay/config/LocatorDescription.h"
#include "presentation/assets/AssetData.h"

namespace Zintar {

class PatronConfigData final : public ConfigData<PatronConfigData> {
public:
    enum class Type { NORMAL = 0, ALIEN = 1, BABY = 2, WIZARD = 3, SLEEPER = 4 };
    using Mood = Zintar::Mood;

    std::string id;
    // Key into the visual style's patronToChoices.
    std::string visual;
    Type type = Type::NORMAL;
    int scorePerMeal = 1;
    float mealDuration = 1.0f;
    Mood initialMood = Mood::CALM;
    int numMealsCalmToAnnoyed = 2;
    int numMealsAnnoyedToAngry = 2;
    float angerCooldown = 5.0f;
    // 0: never blocks.
    int numMealsTilBlock = 3;
    float blockingDuration = 5.0f;
    bool doublePoints = false;
    bool canLeave = true;
    Range leaveTime{0.0f, 0.0f};
    int chanceToChangeFullPoints = 0;
    int percentChangePoints = 0;
    std::vector<AssetData> assets;
    std::vector<GenericPropertyData> properties;
    Range timeToSignal{0.0f, 0.0f};
    float signalDuration = 0.0f;
    Range timeSpentInvisible{0.0f, 0.0f};
    Range timeSpentInClass{0.0f, 0.0f};
    Range timeSpentAwake{0.0f, 0.0f};
    Range timeSpentAsleep{0.0f, 0.0f};

    std::string GetTableName() const override { return "patron_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "PatronConfigData"; }
    bool IsBlob() const override { return true; }
    // Every field copied; the ranges with their current value reset.
    std::unique_ptr<IConfigData> Clone() const override;
    PatronConfigData CloneRow() const;
};

void to_json(nlohmann::json& json, const PatronConfigData& data);
void from_json(const nlohmann::json& json, PatronConfigData& data);

class PatronDescription {
public:
    // The id of a patron_config row.
    std::string patronName;
    // Its id names the seat: a touch area of the level's layout.
    LocatorDescription location;

    PatronDescription Clone() const { return *this; }
};

// JSON: {"patronName", "location"}; missing keys keep the defaults.
void to_json(nlohmann::json& json, const PatronDescription& description);
void from_json(const nlohmann::json& json, PatronDescription& description);

}  // namespace Zintar
