/*
 * Converts one event prize to and from JSON and to a log text; the nested prize element uses its
 * own conversions.
 */
#include "social/events/EventPrizeData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"

namespace Zintar {

std::string EventPrizeData::ToString() const {
    return engine::TextFormat::Format("[EventPrizeData: ItemId={0}, Value={1}]", prize.ToString(), value);
}

void to_json(nlohmann::json& json, const EventPrizeData& data) {
    json = nlohmann::json{{"prize", data.prize}, {"value", data.value}};
}

void from_json(const nlohmann::json& json, EventPrizeData& data) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "an event prize is not a JSON object", &json);
    // Starts from a default prize, so an absent or null key resets that part rather than keeping
    // what the target held, and a throw leaves the target unchanged.
    EventPrizeData read;
    if (const auto it = json.find("prize"); it != json.end() && !it->is_null()) it->get_to(read.prize);
    if (const auto it = json.find("value"); it != json.end() && !it->is_null()) it->get_to(read.value);
    data = std::move(read);
}

}  // namespace Zintar
