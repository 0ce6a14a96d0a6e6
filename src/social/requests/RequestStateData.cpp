/*
 * Turns a request row into log text, an id and JSON, and back again. Reading fills a fresh row
 * through Read, which skips missing and null keys, and replaces the target only once the keys have
 * been read. Both enumerations travel as plain numbers, so a row can hold a number that has no
 * member name.
 */
#include "social/requests/RequestStateData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

std::string Social::ToString(RequestType type) {
    switch (type) {
        case RequestType::invite: return "invite";
        case RequestType::gift: return "gift";
        case RequestType::askFor: return "askFor";
        case RequestType::failed: return "failed";
    }
    // Reached for a number cast in from JSON that has no member: 7 gives "7".
    return std::to_string(static_cast<int>(type));
}

std::string Social::ToString(RequestStatus status) {
    switch (status) {
        case RequestStatus::Sent: return "Sent";
        case RequestStatus::Received: return "Received";
        case RequestStatus::Claimed: return "Claimed";
        case RequestStatus::Expired: return "Expired";
    }
    return std::to_string(static_cast<int>(status));
}

std::string RequestStateData::ToLogString() const {
    return "[RequestStateData: Id=" + id + ", Sender=" + sender + ", Receiver=" + receiver +
           ", RequestNetworkId=" + requestNetworkId + ", Type=" + ToString(type) + ", Status=" + ToString(status) +
           ", CreateDate=" + createDate + "]";
}

std::string RequestStateData::MakeId(const Data::DateTime& time, Social::RequestType type, int number) {
    // Hours 0 and 12 both become 12, and 13 becomes 1, so 2027-01-10 13:05:09 with gift and 345
    // gives "20270110_010509_gift_345".
    const int hour12 = time.Hour() % 12 == 0 ? 12 : time.Hour() % 12;
    return engine::TextFormat::Format("{0:0000}{1:00}{2:00}_{3:00}{4:00}{5:00}_{6}_{7}", time.Year(), time.Month(),
                                      time.Day(), hour12, time.Minute(), time.Second(), ToString(type), number);
}

void to_json(nlohmann::json& json, const RequestStateData& data) {
    json = nlohmann::json{{"id", data.id},
                          {"sender", data.sender},
                          {"receiver", data.receiver},
                          {"requestNetworkId", data.requestNetworkId},
                          {"type", static_cast<int>(data.type)},
                          {"status", static_cast<int>(data.status)},
                          {"data", data.data.empty() ? nlohmann::json() : nlohmann::json(data.data)},
                          {"createDate", data.createDate}};
}

void from_json(const nlohmann::json& json, RequestStateData& data) {
    // Looking up a key in JSON that is not an object finds nothing, so without this check such a
    // row would pass as one full of defaults.
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "RequestStateData row is not a JSON object", &json);
    RequestStateData read;
    Read(json, "id", read.id);
    Read(json, "sender", read.sender);
    Read(json, "receiver", read.receiver);
    Read(json, "requestNetworkId", read.requestNetworkId);
    // Starting from the default's number lets a missing or null key keep the default when the
    // value is cast back.
    int type = static_cast<int>(read.type);
    Read(json, "type", type);
    read.type = static_cast<Social::RequestType>(type);
    int status = static_cast<int>(read.status);
    Read(json, "status", status);
    read.status = static_cast<Social::RequestStatus>(status);
    Read(json, "data", read.data);
    Read(json, "createDate", read.createDate);
    // A value of the wrong kind throws before this point and leaves data as it was.
    data = std::move(read);
}

}  // namespace Zintar
