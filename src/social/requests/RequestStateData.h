#pragma once
// One friend request, a row of "request_state": who sent what to whom and how
// far it has come. Made by the sender's device, uploaded by the model sync and
// handed by the server to the receiver's device.
//
// The id is "yyyyMMdd_hhmmss_<type>_<number>": the device's own local time at
// creation with the hour on the 12-hour clock (01 to 12, no morning or
// afternoon mark), the type's member name and a number from 100 to 998.
// The creation date is the server clock's local time as an invariant ISO 8601
// text ("2027-01-10T13:05:09"), so every device reads it back the same way.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/models/ISharedData.h"
#include "data/util/GenericPropertyData.h"
#include "foundation/tree/DateTime.h"

namespace Zintar {

// The friend request kinds live in Social: the request layer's RequestType holds the name in Zintar.
namespace Social {

enum class RequestType { invite = 0, gift = 1, askFor = 2, failed = 3 };
enum class RequestStatus { Sent = 0, Received = 1, Claimed = 2, Expired = 3 };

// The member names ("invite", "gift", "askFor", "failed"; "Sent", ...); a value without a member gives its number.
std::string ToString(RequestType type);
std::string ToString(RequestStatus status);

}  // namespace Social

class RequestStateData final : public SharedData<RequestStateData> {
public:
    std::string id;
    std::string sender;
    std::string receiver;
    // The sender's user id on the social network.
    std::string requestNetworkId;
    Social::RequestType type = Social::RequestType::invite;
    Social::RequestStatus status = Social::RequestStatus::Sent;
    // Written as none by the device and not read.
    std::vector<GenericPropertyData> data;
    std::string createDate;

    std::string GetTableName() const override { return "request_state"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override;

    // The id of a request made at `deviceLocalTime`.
    static std::string MakeId(const Data::DateTime& deviceLocalTime, Social::RequestType type, int number);
};

// JSON: the field names as keys, enumerations as numbers; "data" is written as null.
// Missing or null keys keep the defaults.
void to_json(nlohmann::json& json, const RequestStateData& data);
void from_json(const nlohmann::json& json, RequestStateData& data);

}  // namespace Zintar
