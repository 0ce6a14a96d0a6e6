/*
 * Finds, creates and updates the friend request rows held in the base's sharedStateItems_, and
 * asks the social network to notify the receivers of new ones. A request starts as Sent in
 * CreateAppRequest; at the receiver it shows up in NewRequestsCount and in the signal raised after
 * a sync, and further calls move it to Received, Claimed or Expired. Each status change edits the
 * row that Find returns and then saves a copy of it. Two clocks are in play: the device clock goes
 * into the ids, the server clock into the creation dates and the expiry check.
 */
#include "social/requests/RequestStateModel.h"

#include <algorithm>
#include <set>

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/time/ClockSource.h"
#include "server/time/ServerTimeText.h"

namespace Zintar {

namespace {

constexpr int FirstNumber = 100;
// Both ends are included, which leaves 899 numbers for each type and clock reading.
constexpr int LastNumber = 998;

struct Texts {
    const char* titleParameter;
    const char* title;
    const char* messageParameter;
    const char* message;
};

// There are no texts for failed; SendFBNotification then passes on an empty title and message.
std::optional<Texts> TextsOf(Social::RequestType type) {
    switch (type) {
        case Social::RequestType::invite:
            return Texts{"InviteTitle", "Invite friends", "InviteMessage", "Invite friends to play together!"};
        case Social::RequestType::gift: return Texts{"SendGiftTitle", "Send gift", "SendGiftMessage", "Send gift to friends!"};
        case Social::RequestType::askFor:
            return Texts{"AskForHelpTitle", "Ask friends", "AskForHelpMessage", "Ask your friends for lives!"};
        case Social::RequestType::failed: break;
    }
    return std::nullopt;
}

// The device's own local time, not the game clock.
Data::DateTime DeviceLocalTime() {
    SystemClockSource device;
    const Data::DateTime utc = device.UtcNow();
    // The offset is looked up for the same instant it is added to, since a zone's offset can
    // change within a year.
    return (utc + device.LocalOffset(utc)).WithKind(Data::DateTimeKind::Local);
}

}  // namespace

void RequestStateModel::Inject(ioc::Injector& in) {
    SharedStateModel::Inject(in);
    in.Into(serverTime);
    in.Into(requestReceivedSignal);
    in.Into(socialNetworkService);
    in.Into(relationshipStateModel);
    in.Into(generalParameterConfigModel);
    in.Into(playerInfoService);
}

// Without the service the player is "0", and rows are then compared with and written under that
// id.
std::string RequestStateModel::PlayerId() const { return playerInfoService ? playerInfoService->PlayerId() : "0"; }

// The pointer leads into sharedStateItems_ and must not be used after a save or a reload.
const RequestStateData* RequestStateModel::Find(const std::string& id) const {
    for (const auto& row : sharedStateItems_)
        if (row.id == id) return &row;
    return nullptr;
}

RequestStateData* RequestStateModel::Find(const std::string& id) {
    for (auto& row : sharedStateItems_)
        if (row.id == id) return &row;
    return nullptr;
}

// Does no look-up of its own: the callers pass what Find gave them, and id serves only for the
// error text.
bool RequestStateModel::RequestExists(const std::string& id, const RequestStateData* row) const {
    if (row) return true;
    logger.LogError(LogTag, "RequestStateData for ID: " + id + " is does not exist!");
    return false;
}

int RequestStateModel::NewRequestsCount() const {
    const std::string player = PlayerId();
    // The same test as in ValidateAfterSync, so both pick the same rows; marking a request
    // Received takes it out of the count.
    return static_cast<int>(std::count_if(sharedStateItems_.begin(), sharedStateItems_.end(), [&](const auto& row) {
        return row.receiver == player && row.status == Social::RequestStatus::Sent;
    }));
}

std::optional<RequestStateData> RequestStateModel::GetAppRequestData(const std::string& id) const {
    const auto* row = Find(id);
    if (!RequestExists(id, row)) return std::nullopt;
    return *row;
}

std::string RequestStateModel::GetSender(const std::string& id) const {
    const auto* row = Find(id);
    return RequestExists(id, row) ? row->sender : std::string();
}

std::string RequestStateModel::GetReceiver(const std::string& id) const {
    const auto* row = Find(id);
    return RequestExists(id, row) ? row->receiver : std::string();
}

std::string RequestStateModel::GetType(const std::string& id) const {
    const auto* row = Find(id);
    return RequestExists(id, row) ? ToString(row->type) : std::string();
}

Social::RequestStatus RequestStateModel::GetStatus(const std::string& id) const {
    const auto* row = Find(id);
    return RequestExists(id, row) ? row->status : Social::RequestStatus::Expired;
}

std::string RequestStateModel::GetCreateDate(const std::string& id) const {
    const auto* row = Find(id);
    return RequestExists(id, row) ? row->createDate : std::string();
}

bool RequestStateModel::CheckRequestStatus(const std::string& id, Social::RequestStatus status) const {
    const auto* row = Find(id);
    return RequestExists(id, row) ? row->status == status : true;
}

// Takes a player's id, unlike GetType, which takes a request's id. Row order decides when a sender
// has several requests.
Social::RequestType RequestStateModel::GetRequestType(const std::string& senderId) const {
    for (const auto& row : sharedStateItems_)
        if (row.sender == senderId) return row.type;
    return Social::RequestType::failed;
}

bool RequestStateModel::UpdateAppRequestStatus(const std::string& id, Social::RequestStatus newStatus) {
    auto* row = Find(id);
    if (!RequestExists(id, row)) return false;
    row->status = newStatus;
    engine::Debug::Log("RequestStateModel - AppRequest status update sent to: " + id + ". New status: " + ToString(newStatus));
    // Save reloads the rows, which can invalidate the row pointer, so it is given a separate copy.
    const RequestStateData copy = *row;
    return Save(copy);
}

// Draws numbers at random until one gives an id that neither a held row nor the taken list has. An
// empty result means that the numbers are used up.
std::string RequestStateModel::NewId(Social::RequestType type, const std::vector<std::string>& taken) const {
    // Read once, so the draws share one time and the search can end after 899 different numbers.
    const Data::DateTime now = DeviceLocalTime();
    auto used = [&](const std::string& id) {
        return Find(id) != nullptr || std::find(taken.begin(), taken.end(), id) != taken.end();
    };
    std::set<int> tried;
    while (static_cast<int>(tried.size()) < LastNumber - FirstNumber + 1) {
        // Range leaves out its upper end, so the + 1 makes 998 reachable.
        const int number = engine::Random::Range(FirstNumber, LastNumber + 1);
        // A number drawn again does not count; otherwise the loop could give up with free numbers
        // left.
        if (!tried.insert(number).second) continue;
        const std::string id = RequestStateData::MakeId(now, type, number);
        if (!used(id)) return id;
    }
    return {};
}

bool RequestStateModel::CreateAppRequest(const std::vector<std::string>& receiverIds, Social::RequestType type) {
    const std::string player = PlayerId();
    std::vector<std::string> recipients;
    std::vector<std::string> made;
    for (const auto& receiver : receiverIds) {
        RequestStateData row;
        row.id = NewId(type, made);
        if (row.id.empty()) {
            logger.LogError(LogTag, "- every request id of this second is taken; no " + ToString(type) +
                                        " request to " + receiver);
            continue;
        }
        // Reserved before the save, so a later receiver cannot get this id even if the row is not
        // among the held ones.
        made.push_back(row.id);
        row.sender = player;
        row.receiver = receiver;
        row.requestNetworkId = socialNetworkService ? socialNetworkService->UserId() : std::string();
        row.type = type;
        row.status = Social::RequestStatus::Sent;
        // Server time, because HasRequestExpired measures the age against the same clock.
        row.createDate = ServerTimeText::FormatPlain(serverTime->GetLocalTime());
        // The row names the receiver by player id, while the app request needs the friend's id on
        // the social network.
        const std::string facebookId =
            relationshipStateModel ? relationshipStateModel->GetFriendFBNetworkId(receiver) : std::string();
        engine::Debug::Log("RequestStateModel - AppReques of type " + ToString(type) + " is sent from: " + player + " to: " + receiver);
        // A receiver is told only of a request that exists.
        if (Save(row)) recipients.push_back(facebookId);
        else
            logger.LogError(LogTag, "- the request " + row.id + " could not be saved");
    }
    engine::Debug::Log("RequestStateModel - sending the app request to " + std::to_string(recipients.size()) + " recipients");
    SendFBNotification(type, recipients);
    return true;
}

void RequestStateModel::SendFBNotification(Social::RequestType type, const std::vector<std::string>& recepients) {
    std::string title;
    std::string message;
    if (const auto texts = TextsOf(type)) {
        // The built-in text goes along as the second argument, and is used directly when there is
        // no config model.
        title = generalParameterConfigModel ? generalParameterConfigModel->GetString(texts->titleParameter, texts->title)
                                            : texts->title;
        message = generalParameterConfigModel
                      ? generalParameterConfigModel->GetString(texts->messageParameter, texts->message)
                      : texts->message;
    }
    if (socialNetworkService) socialNetworkService->FacebookNotificationRequest(message, title, "", recepients);
}

void RequestStateModel::MarkReceivedRequest(const std::string& id) {
    auto* row = Find(id);
    if (!RequestExists(id, row)) return;
    row->status = Social::RequestStatus::Received;
    const RequestStateData copy = *row;
    Save(copy);
}

void RequestStateModel::ClaimReceivedRequest(const std::string& id) {
    auto* row = Find(id);
    if (!RequestExists(id, row)) return;
    row->status = Social::RequestStatus::Claimed;
    const RequestStateData copy = *row;
    Save(copy);
}

// Not a plain query: a request found too old is changed to Expired and saved. A missing request
// and an unreadable date both answer false and change nothing.
bool RequestStateModel::HasRequestExpired(const std::string& id) {
    auto* row = Find(id);
    if (!RequestExists(id, row)) return false;
    Data::DateTime created;
    try {
        created = serverTime->ToLocal(row->createDate);
    } catch (const std::exception&) {
        logger.LogError(LogTag, "- the creation date \"" + row->createDate + "\" of request " + id + " cannot be read");
        return false;
    }
    // Fractions count: with a limit of 24, an age of exactly 24 hours has not expired, while 24
    // hours 30 minutes gives 24.5 and has. With a limit of 0, any positive age has expired.
    const double hours = (serverTime->GetLocalTime() - created).TotalSeconds() / 3600.0;
    const int limit = generalParameterConfigModel ? generalParameterConfigModel->GetInt("RequestExpirationTime", 0) : 0;
    if (hours <= limit) return false;
    row->status = Social::RequestStatus::Expired;
    const RequestStateData copy = *row;
    Save(copy);
    return true;
}

bool RequestStateModel::IsPlayerID(const std::string& friendID) const {
    const std::string player = PlayerId();
    engine::Debug::Log("RequestStateModel - Comparing friendID: " + friendID + " to playerID: " + player + "! ");
    return friendID == player;
}

bool RequestStateModel::ValidateAfterSync() {
    // The base step comes first; the loop below reads the rows as it leaves them.
    SharedStateModel::ValidateAfterSync();
    logger.Log(LogTag, "Dispatched RequestReceivedSignal");
    const std::string player = PlayerId();
    // Listeners get shared copies, which stay valid when a later reload replaces the rows.
    std::vector<std::shared_ptr<RequestStateData>> received;
    for (const auto& row : sharedStateItems_)
        if (row.receiver == player && row.status == Social::RequestStatus::Sent)
            received.push_back(std::make_shared<RequestStateData>(row));
    if (!received.empty() && requestReceivedSignal) requestReceivedSignal->Dispatch(received);
    return true;
}

}  // namespace Zintar
