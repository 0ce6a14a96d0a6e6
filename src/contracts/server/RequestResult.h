#pragma once
// How a game-server request ended, and which request it was. A result is an
// open number: the server's status header may report any integer, and the
// caller receives that number even when no member below names it.
#include <string>

namespace Zintar {

enum class RequestResult : int {
    NoInternet = 0,
    OkWithErrorInside = 1,
    CantReachServer = 2,
    ClientUpdateRequired = 17,
    Continue = 100,
    Ok = 200,
    MovedPermanently = 301,
    BadRequest = 400,
    UnAuthorized = 401,
    NotFound = 404,
    InternalServerError = 500,
};

// The member's name, or the number for a value no member names.
std::string ToString(RequestResult result);

enum class RequestType : int {
    Login = 1,
    GetData = 2,
    SyncData = 3,
    ConnectToSocialNetwork = 5,
    GetVersion = 6,
    GetAvatar = 7,
    UploadConfig = 8,
    GetRelationshipsScores = 9,
    PushNotificationData = 10,
    GetServerTime = 11,
    RefreshRelationships = 12,
    EventSystemRegistration = 13,
    GetTopLeaderboardRequest = 14,
    GetRankAndNeighboursRequest = 15,
    GetCountry = 16,
};

std::string ToString(RequestType type);

}  // namespace Zintar
