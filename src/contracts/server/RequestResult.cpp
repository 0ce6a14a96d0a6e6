/*
 * Gives request results and request types a readable text. Both functions work alike: a switch
 * returns the member's name, and a value that matches no case falls out of the switch and is
 * written as its number. The text is therefore never empty, and an unexpected status stays
 * recognisable.
 */
#include "contracts/server/RequestResult.h"

namespace Zintar {

std::string ToString(RequestResult result) {
    // There is no default case, so a compiler that warns about unhandled enum members can point at
    // one added without a name here.
    switch (result) {
        case RequestResult::NoInternet: return "NoInternet";
        case RequestResult::OkWithErrorInside: return "OkWithErrorInside";
        case RequestResult::CantReachServer: return "CantReachServer";
        case RequestResult::ClientUpdateRequired: return "ClientUpdateRequired";
        case RequestResult::Continue: return "Continue";
        case RequestResult::Ok: return "Ok";
        case RequestResult::MovedPermanently: return "MovedPermanently";
        case RequestResult::BadRequest: return "BadRequest";
        case RequestResult::UnAuthorized: return "UnAuthorized";
        case RequestResult::NotFound: return "NotFound";
        case RequestResult::InternalServerError: return "InternalServerError";
    }
    // An ordinary path, since a result may hold any status the server sent: 503 has no member and
    // becomes "503".
    return std::to_string(static_cast<int>(result));
}

std::string ToString(RequestType type) {
    switch (type) {
        case RequestType::Login: return "Login";
        case RequestType::GetData: return "GetData";
        case RequestType::SyncData: return "SyncData";
        case RequestType::ConnectToSocialNetwork: return "ConnectToSocialNetwork";
        case RequestType::GetVersion: return "GetVersion";
        case RequestType::GetAvatar: return "GetAvatar";
        case RequestType::UploadConfig: return "UploadConfig";
        case RequestType::GetRelationshipsScores: return "GetRelationshipsScores";
        case RequestType::PushNotificationData: return "PushNotificationData";
        case RequestType::GetServerTime: return "GetServerTime";
        case RequestType::RefreshRelationships: return "RefreshRelationships";
        case RequestType::EventSystemRegistration: return "EventSystemRegistration";
        case RequestType::GetTopLeaderboardRequest: return "GetTopLeaderboardRequest";
        case RequestType::GetRankAndNeighboursRequest: return "GetRankAndNeighboursRequest";
        case RequestType::GetCountry: return "GetCountry";
    }
    // A number between the members can land here too: 4 is not assigned to a type, so it gives
    // "4".
    return std::to_string(static_cast<int>(type));
}

}  // namespace Zintar
