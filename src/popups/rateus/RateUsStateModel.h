#pragma once
// The player's row "rateUsState" (the framework rate-us popup's state):
// satisfaction points, the never-show flag, the last display (local date and
// time, "%Y-%m-%dT%H:%M:%S" in the row; an unreadable text reads as none)
// and the app version it was last updated for. Every setter saves the whole
// row at once.
#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "data/models/StateModel.h"

namespace Zintar {

class RateUsStateData final : public IStateData {
public:
    using Clock = std::chrono::system_clock;

    int satisfactionPoints = 0;
    bool neverShow = false;
    std::optional<Clock::time_point> lastDisplayed;
    std::string lastUpdateVersion;

    std::string GetStateName() const override { return "rateUsState"; }
    // "RateUsState: " and the row as JSON.
    std::string ToLogString() const override;
    // A copy through the row's JSON.
    std::unique_ptr<IStateData> Clone() const override;
};

void to_json(nlohmann::json& json, const RateUsStateData& data);
void from_json(const nlohmann::json& json, RateUsStateData& data);

class RateUsStateModel final : public StateModel<RateUsStateData> {
public:
    using StateModel::StateModel;

    int SatisfactionPoints() const { return data_ ? data_->satisfactionPoints : 0; }
    bool SatisfactionPoints(int points);
    bool NeverShow() const { return data_ && data_->neverShow; }
    bool NeverShow(bool neverShow);
    std::optional<RateUsStateData::Clock::time_point> LastDisplayed() const {
        return data_ ? data_->lastDisplayed : std::nullopt;
    }
    bool LastDisplayed(RateUsStateData::Clock::time_point time);
    std::string LastUpdateVersion() const { return data_ ? data_->lastUpdateVersion : std::string(); }
    bool LastUpdateVersion(const std::string& version);
    bool ResetSatisfactionPoints() { return SatisfactionPoints(0); }
};

}  // namespace Zintar
