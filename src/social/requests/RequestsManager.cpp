/*
 * Sends requests to friends who have no open one of the same type from the player, and passes
 * status questions on to RequestStateModel. The check for open requests works on rows_, a list
 * read from the database by LoadRows, whereas the lists of senders come from the model's own rows.
 * Pending loads nothing itself, so LoadRows has to run before it, as in SendRequest and
 * HasPendingRequest.
 */
#include "social/requests/RequestsManager.h"

#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void RequestsManager::Inject(ioc::Injector& in) {
    in.Into(requestStateModel);
    in.Into(gameDB);
    in.Into(playerInfoService);
    in.Into(relationshipStateModel);
}

void RequestsManager::LoadRows() { rows_ = gameDB->LoadSharedState<RequestStateData>(); }

// A request is open while Sent or Received; once it is Claimed or Expired, the friend can be asked
// again. Another type does not block: an open gift leaves askFor free.
bool RequestsManager::Pending(const std::string& player, const std::string& friendId, Social::RequestType type) const {
    for (const auto& row : rows_)
        if (row.sender == player && row.receiver == friendId && row.type == type &&
            (row.status == Social::RequestStatus::Sent || row.status == Social::RequestStatus::Received))
            return true;
    return false;
}

int RequestsManager::SendRequest(const std::vector<std::string>& friendIds, Social::RequestType requestType) {
    LoadRows();
    if (friendIds.empty()) return 0;
    const std::string player = playerInfoService->PlayerId();
    std::vector<std::string> receivers;
    for (const auto& friendId : friendIds)
        if (!Pending(player, friendId, requestType)) receivers.push_back(friendId);
    if (!receivers.empty()) requestStateModel->CreateAppRequest(receivers, requestType);
    // Counts the friends passed on, not the rows saved: five friends, two of them with an open
    // request, give 3.
    return static_cast<int>(receivers.size());
}

void RequestsManager::SendAllFriendsRequest(Social::RequestType type) {
    std::vector<std::string> ids;
    for (const auto& row : relationshipStateModel->GetAllSharedState()) ids.push_back(row.id);
    SendRequest(ids, type);
}

void RequestsManager::UpdateRequestStatus(const std::string& friendId, Social::RequestStatus newStatus) {
    requestStateModel->UpdateAppRequestStatus(friendId, newStatus);
}

bool RequestsManager::CheckStatus(const std::string& id, Social::RequestStatus status) const {
    return requestStateModel->CheckRequestStatus(id, status);
}

bool RequestsManager::HasPendingRequest(const std::string& friendId, Social::RequestType type) {
    LoadRows();
    return Pending(playerInfoService->PlayerId(), friendId, type);
}

bool RequestsManager::IsPlayerID(const std::string& friendID) const {
    const bool player = requestStateModel->IsPlayerID(friendID);
    engine::Debug::Log(player ? "RequestManagerServiceView: This is player id."
                              : "RequestManagerServiceView: This is NOT player id.");
    return player;
}

// A sender with several matching requests is listed once for each of them.
std::vector<std::string> RequestsManager::ReceivedSenders(Social::RequestType type) const {
    std::vector<std::string> senders;
    for (const auto& row : requestStateModel->GetAllSharedState())
        if (row.status == Social::RequestStatus::Received && row.type == type) senders.push_back(row.sender);
    return senders;
}

// A request still Sent is absent from this list and from RequestClaimMessages; it appears only
// while its status is Received, and drops out again once Claimed or Expired.
std::vector<std::string> RequestsManager::RequestsReceivedMessages() const { return ReceivedSenders(Social::RequestType::askFor); }

std::vector<std::string> RequestsManager::RequestClaimMessages() const { return ReceivedSenders(Social::RequestType::gift); }

}  // namespace Zintar
