/*
 * Converts the team records to and from JSON and looks up properties and medal counts in them.
 * Answers come in through the from_json functions, whose Read helpers keep the default for a
 * missing or null key and throw on a wrong type or an out-of-range number. The to_json functions
 * build request bodies and also feed ToString and ToLogString.
 */
#include "social/teams/TeamRecords.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

namespace Zintar {
namespace {

// Reads a text member; a missing or null member keeps the default, another type throws
// (the caller's parse fails as a whole, as for any record of the wrong shape).
void ReadText(const nlohmann::json& json, const char* key, std::string& into) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    into = it->get<std::string>();
}

// A number outside the field's range is refused rather than wrapped.
template <class Int>
void ReadInt(const nlohmann::json& json, const char* key, Int& into) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    // The library's own conversion would cut 1.5 down to 1 silently, so a number that is not an
    // integer is refused first; 5.0 is stored as a float and is refused too.
    if (!it->is_number_integer()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not an integer", nullptr);
    // The parser stores non-negative integers as unsigned, and the bound is compared in that type
    // so that a huge value cannot turn negative first. For a 32-bit field 2147483647 passes and
    // 2147483648 throws; negative numbers take the signed path below.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            throw nlohmann::json::out_of_range::create(406, std::string(key) + " is out of range", nullptr);
        into = static_cast<Int>(value);
        return;
    }
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        throw nlohmann::json::out_of_range::create(406, std::string(key) + " is out of range", nullptr);
    into = static_cast<Int>(value);
}

template <class T>
void ReadList(const nlohmann::json& json, const char* key, std::vector<T>& into) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    it->get_to(into);
}

void ReadInfo(const nlohmann::json& json, std::shared_ptr<TeamInfo>& into) {
    const auto it = json.find("teamInfo");
    if (it == json.end() || it->is_null()) return;
    // The new record replaces the caller's only once it is fully read, so a throw leaves the
    // default TeamInfo in place, and a null in the JSON does not become a null pointer.
    auto info = std::make_shared<TeamInfo>();
    it->get_to(*info);
    into = std::move(info);
}

// Lets the writers treat a null teamInfo as an empty record, so the JSON holds an object under
// that key and not null.
const TeamInfo& InfoOf(const std::shared_ptr<TeamInfo>& info) {
    static const TeamInfo empty;
    return info ? *info : empty;
}

}  // namespace

// dump throws on text that is not valid UTF-8, here and in the other text functions below.
std::string TeamInfo::ToString() const { return nlohmann::json(*this).dump(); }

TeamData TeamData::Clone() const {
    TeamData copy = *this;  // shares teamInfo; the properties are values, so each is copied
    return copy;
}

std::string TeamData::ToString() const { return nlohmann::json(*this).dump(); }

GenericPropertyData TeamData::GetProperty(const std::string& propertyId) const {
    for (const auto& property : properties)
        if (property.id == propertyId) return property;
    return GenericPropertyData{};
}

int TeamData::GetMedals(TeamMedalType medal) const {
    // A value other than gold or silver falls through to bronze.
    const char* name = medal == TeamMedalType::gold ? "gold" : medal == TeamMedalType::silver ? "silver" : "bronze";
    const GenericPropertyData property = GetProperty(name);
    if (!property.value) return 0;
    const std::string& text = *property.value;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a decimal integer: "12" gives 12, while "12a" stops before the end, "
    // 12" and "" do not parse, and a number too large for int reports an error; these give 0.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string TeamStateData::ToLogString() const { return nlohmann::json(*this).dump(); }

void to_json(nlohmann::json& json, const TeamInfo& info) {
    json = nlohmann::json{{"id", info.id},
                          {"name", info.name},
                          {"fansCount", info.fansCount},
                          {"countryId", info.countryId},
                          {"assets", info.assets}};
}

void from_json(const nlohmann::json& json, TeamInfo& info) {
    // Reading into a fresh record means that a throw halfway leaves the caller's record untouched,
    // and that a missing key gives the default, not a value left over in the target. The other
    // from_json functions do the same.
    TeamInfo read;
    ReadText(json, "id", read.id);
    ReadText(json, "name", read.name);
    ReadInt(json, "fansCount", read.fansCount);
    ReadText(json, "countryId", read.countryId);
    ReadList(json, "assets", read.assets);
    info = std::move(read);
}

void to_json(nlohmann::json& json, const TeamData& team) {
    json = nlohmann::json{{"id", team.id},       {"teamInfo", InfoOf(team.teamInfo)}, {"fansCount", team.fansCount},
                          {"score", team.score}, {"rankChange", team.rankChange},     {"properties", team.properties}};
}

void from_json(const nlohmann::json& json, TeamData& team) {
    TeamData read;
    ReadText(json, "id", read.id);
    ReadInfo(json, read.teamInfo);
    ReadInt(json, "fansCount", read.fansCount);
    ReadInt(json, "score", read.score);
    ReadInt(json, "rankChange", read.rankChange);
    ReadList(json, "properties", read.properties);
    team = std::move(read);
}

void to_json(nlohmann::json& json, const TeamStateData& state) {
    json = nlohmann::json{{"teamInfo", InfoOf(state.teamInfo)}, {"id", state.id},
                          {"score", state.score},               {"fansCount", state.fansCount},
                          {"playerName", state.playerName},     {"playerImage", state.playerImage}};
}

void from_json(const nlohmann::json& json, TeamStateData& state) {
    TeamStateData read;
    ReadInfo(json, read.teamInfo);
    ReadInt(json, "id", read.id);
    ReadInt(json, "score", read.score);
    ReadInt(json, "fansCount", read.fansCount);
    ReadText(json, "playerName", read.playerName);
    ReadText(json, "playerImage", read.playerImage);
    state = std::move(read);
}

}  // namespace Zintar
