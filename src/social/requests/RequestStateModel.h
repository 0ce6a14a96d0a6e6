#pragma once
// The shared-state model of "request_state": the friend requests the player
// sent and received. Look-ups by request id use the first row with that id;
// a missing one logs the error "RequestStateModel: RequestStateData for ID:
// <id> is does not exist!" and answers none, "", Expired (GetStatus) or true
// (CheckRequestStatus). Status changes act on the model's own row and save it
// whole, marked Outdated for the upload; every save and every sync naming the
// table reloads the rows.
//
// CreateAppRequest makes one row per receiver and one Facebook app request to
// all of them (its outcome comes back as SocialNetworkAppRequestSignal). A new
// id that a row already has is drawn again with another number (same format),
// so no request row overwrites another; when every number of that second is
// taken the receiver is skipped with an error.
//
// After a sync naming the table, the rows addressed to the player that are
// still Sent are raised in one RequestReceivedSignal (none when there are none).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/SocialSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/models/SharedStateModel.h"
#include "presentation/views/IMessageCounts.h"
#include "server/preferences/PlayerInfoService.h"
#include "server/time/ServerTime.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/requests/RequestStateData.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class RequestStateModel : public SharedStateModel<RequestStateData>, public INewRequestsCount {
public:
    static constexpr const char* LogTag = "RequestStateModel";

    std::shared_ptr<ServerTime> serverTime;
    std::shared_ptr<RequestReceivedSignal> requestReceivedSignal;
    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<RelationshipStateModel> relationshipStateModel;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<PlayerInfoService> playerInfoService;

    using SharedStateModel::SharedStateModel;
    void Inject(ioc::Injector& in);

    bool HasNewRequests() const { return NewRequestsCount() > 0; }
    // Rows addressed to the player with status Sent.
    int NewRequestsCount() const override;

    std::optional<RequestStateData> GetAppRequestData(const std::string& id) const;
    std::string GetSender(const std::string& id) const;
    std::string GetReceiver(const std::string& id) const;
    // The member name of the type; "" for a missing request.
    std::string GetType(const std::string& id) const;
    Social::RequestStatus GetStatus(const std::string& id) const;
    std::string GetCreateDate(const std::string& id) const;
    bool CheckRequestStatus(const std::string& id, Social::RequestStatus status) const;
    // The type of the first row sent by that player; failed when there is none.
    Social::RequestType GetRequestType(const std::string& senderId) const;
    bool UpdateAppRequestStatus(const std::string& id, Social::RequestStatus newStatus);
    // Always true.
    bool CreateAppRequest(const std::vector<std::string>& receiverIds, Social::RequestType type);
    void SendFBNotification(Social::RequestType type, const std::vector<std::string>& recepients);
    void MarkReceivedRequest(const std::string& id);
    void ClaimReceivedRequest(const std::string& id);
    // More whole-or-fractional hours since creation than "RequestExpirationTime": marked Expired and saved.
    bool HasRequestExpired(const std::string& id);
    bool IsPlayerID(const std::string& friendID) const;
    bool RequestExists(const std::string& id, const RequestStateData* row) const;

    bool ValidateAfterSync() override;

private:
    RequestStateData* Find(const std::string& id);
    const RequestStateData* Find(const std::string& id) const;
    std::string PlayerId() const;
    std::string NewId(Social::RequestType type, const std::vector<std::string>& taken) const;
};

}  // namespace Zintar
