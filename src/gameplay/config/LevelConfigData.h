#pragma once
// One level: a row of "level_config" keyed by the level id (one JSON blob keyed
// by field name; a key missing from the text keeps the default below). It names
// the room layout and visual style, the game mode, time and star scores, the
// patrons and the safe seat, the watcher, the principal, power-up spawning,
// leaving, the beam's appear times, the difficulty points and the tutorial.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/gameplay/TutorialStep.h"
#include "data/models/IConfigData.h"
#include "foundation/collections/Pair.h"
#include "foundation/collections/Range.h"
#include "gameplay/config/LocatorDescription.h"
#include "gameplay/config/PatronConfigData.h"
#include "gameplay/config/WeightedItem.h"

namespace Zintar {

class LevelConfigData final : public ConfigData<LevelConfigData> {
public:
    std::string id;
    std::string visualStyle;
    std::string layout;
    GameDefinitions::GameModes gameMode = GameDefinitions::GameModes::BASIC;
    float timer = 0.0f;
    int oneStarScore = 0;
    int twoStarsScore = 0;
    int threeStarsScore = 0;
    Range principalFirstAppearance{0.0f, 0.0f};
    Range principalAppearInterval{0.0f, 0.0f};
    int principalMaxAppearances = 0;
    Range patronDisappearanceStartTime{0.0f, 0.0f};
    Range patronTimeBetweenDisappearances{0.0f, 0.0f};
    int maxPatronsBlinking = 1;
    std::vector<PatronDescription> patrons;
    // Only its id is read: the layout's touch area with that id is the safe seat.
    LocatorDescription safeZoneDescription;
    std::string watcher;
    // Stored and copied; no rule reads them.
    float powerupInterval = 0.0f;
    int powerupChance = 0;
    float powerupIntervalMin = 0.0f;
    float powerupIntervalMax = 0.0f;
    // Appear-time ranges of the watcher beam with integer weights.
    std::vector<Pair<Range, int>> beamAppearTimes;
    // ((help threshold, disrupt threshold), time point), used in order.
    std::vector<Pair<Pair<float, float>, float>> interventionPoints;
    TutorialLevelType tutorialType = TutorialLevelType::NONE;
    std::vector<TutorialStep> tutorialSteps;
    float hungerDecreasePerMeal = 12.0f;
    // Stored and copied; nothing reads them.
    std::vector<WeightedItem> respawningPatrons;
    Range timeUntilFirstPatronRespawn{0.0f, 0.0f};
    Range timeUntilNextPatronRespawn{0.0f, 0.0f};
    std::vector<std::string> foodList;
    bool dynamicFuuuEnabled = false;

    std::string GetTableName() const override { return "level_config"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return "LevelConfigData: id:" + id; }
    bool IsBlob() const override { return true; }
    // A copy whose lists are the copy's own (a consumer may empty them); the
    // principal and leaving ranges with their current value reset.
    std::unique_ptr<IConfigData> Clone() const override;
    LevelConfigData CloneRow() const;
};

void to_json(nlohmann::json& json, const LevelConfigData& data);
void from_json(const nlohmann::json& json, LevelConfigData& data);

}  // namespace Zintar
