/*
 * Keeps the rate-us state row and turns it to and from JSON. The model's setters change the held
 * data and then call Save, while to_json and from_json define the row's fields and its time
 * format. Logging and cloning use the same conversion, so a field left out of it is missing from
 * both.
 */
#include "popups/rateus/RateUsStateModel.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Zintar {

namespace {

constexpr const char* RowTimeFormat = "%Y-%m-%dT%H:%M:%S";

// The text holds whole seconds, so a time read back through ParseTime has lost its fraction.
std::string TimeText(RateUsStateData::Clock::time_point time) {
    const std::time_t t = RateUsStateData::Clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, RowTimeFormat);
    return out.str();
}

std::optional<RateUsStateData::Clock::time_point> ParseTime(const std::string& text) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, RowTimeFormat);
    if (in.fail()) return std::nullopt;
    // The text does not say whether summer time applied; -1 makes mktime work it out from the date
    // instead of taking the zeroed field as "no".
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return RateUsStateData::Clock::from_time_t(t);
}

}  // namespace

void to_json(nlohmann::json& json, const RateUsStateData& data) {
    json = nlohmann::json{{"satisfactionPoints", data.satisfactionPoints},
                          {"neverShow", data.neverShow},
                          {"lastDisplayed", data.lastDisplayed ? TimeText(*data.lastDisplayed) : std::string()},
                          {"lastUpdateVersion", data.lastUpdateVersion}};
}

void from_json(const nlohmann::json& json, RateUsStateData& data) {
    // Starts from the defaults, so a missing field or one of the wrong type keeps its default and
    // no old value survives.
    data = RateUsStateData{};
    if (!json.is_object()) return;
    if (auto it = json.find("satisfactionPoints"); it != json.end() && it->is_number_integer())
        data.satisfactionPoints = it->get<int>();
    if (auto it = json.find("neverShow"); it != json.end() && it->is_boolean()) data.neverShow = it->get<bool>();
    if (auto it = json.find("lastDisplayed"); it != json.end() && it->is_string())
        data.lastDisplayed = ParseTime(it->get<std::string>());
    if (auto it = json.find("lastUpdateVersion"); it != json.end() && it->is_string())
        data.lastUpdateVersion = it->get<std::string>();
}

std::string RateUsStateData::ToLogString() const { return "RateUsState: " + nlohmann::json(*this).dump(); }

// The copy's display time is cut to whole seconds by the JSON text.
std::unique_ptr<IStateData> RateUsStateData::Clone() const {
    auto copy = std::make_unique<RateUsStateData>();
    from_json(nlohmann::json(*this), *copy);
    return copy;
}

// Without loaded data this and the other setters change nothing and return false; otherwise they
// return the result of Save.
bool RateUsStateModel::SatisfactionPoints(int points) {
    if (!data_) return false;
    data_->satisfactionPoints = points;
    return Save();
}

bool RateUsStateModel::NeverShow(bool neverShow) {
    if (!data_) return false;
    data_->neverShow = neverShow;
    return Save();
}

bool RateUsStateModel::LastDisplayed(RateUsStateData::Clock::time_point time) {
    if (!data_) return false;
    data_->lastDisplayed = time;
    return Save();
}

bool RateUsStateModel::LastUpdateVersion(const std::string& version) {
    if (!data_) return false;
    data_->lastUpdateVersion = version;
    return Save();
}

}  // namespace Zintar
