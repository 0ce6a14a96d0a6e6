#pragma once
// The front that views use to send friend requests. Each send reads the
// request rows afresh from the database, and skips a friend who already has a
// request of that type from the player that is still Sent or Received; once
// it is Claimed or Expired a new one may be made.
#include <memory>
#include <string>
#include <vector>

#include "data/db/IGameDB.h"
#include "server/preferences/PlayerInfoService.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/requests/RequestStateModel.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class RequestsManager {
public:
    std::shared_ptr<RequestStateModel> requestStateModel;
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<PlayerInfoService> playerInfoService;
    std::shared_ptr<RelationshipStateModel> relationshipStateModel;

    void Inject(ioc::Injector& in);

    // The number of friends to whom a request was made now.
    int SendRequest(const std::vector<std::string>& friendIds, Social::RequestType requestType);
    // SendRequest to every friend, in row order.
    void SendAllFriendsRequest(Social::RequestType type);
    // Passes the id on to UpdateAppRequestStatus as a request id.
    void UpdateRequestStatus(const std::string& friendId, Social::RequestStatus newStatus);
    bool CheckStatus(const std::string& id, Social::RequestStatus status) const;
    // Whether a request of that type from the player to the friend is still
    // Sent or Received, as the database holds it now (a send would skip the friend).
    bool HasPendingRequest(const std::string& friendId, Social::RequestType type);
    bool IsPlayerID(const std::string& friendID) const;
    // Senders of the askFor rows that are Received, once per row, in row order.
    std::vector<std::string> RequestsReceivedMessages() const;
    // Senders of the gift rows that are Received.
    std::vector<std::string> RequestClaimMessages() const;

private:
    void LoadRows();
    bool Pending(const std::string& player, const std::string& friendId, Social::RequestType type) const;
    std::vector<std::string> ReceivedSenders(Social::RequestType type) const;

    std::vector<RequestStateData> rows_;
};

}  // namespace Zintar
