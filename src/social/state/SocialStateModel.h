#pragma once
// The player-state model of the social identity (row "socialState"). Every
// setter changes one field and saves the whole row at once (marking it for
// the next upload) and answers whether the save succeeded.
//
// Rules:
// - SetNetworkUserId(NoNetwork, ...) changes nothing and answers false.
// - SetProfileImage takes only pictures of kind Image; another kind logs
//   "ProfileImage needs to be of type Image." and changes nothing.
// - After a sync reloaded the row, SocialImageReadySignal is raised with the
//   picture's value when it is not empty.
// - WaitingForSocialLogin lives in the stored preference
//   "WaitingForSocialLogin" (1 or 0, default false), not in the row.
#include <memory>
#include <string>

#include "contracts/social/SocialNetwork.h"
#include "contracts/social/SocialSignals.h"
#include "data/models/StateModel.h"
#include "social/state/SocialStateData.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class SocialStateModel final : public StateModel<SocialStateData> {
public:
    static constexpr const char* WaitingForSocialLoginKey = "WaitingForSocialLogin";

    // Injected when there is one; a model wired by hand raises nothing.
    std::shared_ptr<SocialImageReadySignal> socialImageReadySignal;

    using StateModel::StateModel;
    void Inject(ioc::Injector& in);

    std::string GetPlayerId() const { return Read(&SocialStateData::playerId); }
    bool SetPlayerId(const std::string& id) { return Write(&SocialStateData::playerId, id); }
    std::string GetPlayerName() const { return Read(&SocialStateData::playerName); }
    bool SetPlayerName(const std::string& name) { return Write(&SocialStateData::playerName, name); }
    std::string GetFacebookId() const { return Read(&SocialStateData::facebookId); }
    bool SetFacebookId(const std::string& id) { return Write(&SocialStateData::facebookId, id); }
    std::string GetFacebookName() const { return Read(&SocialStateData::facebookName); }
    bool SetFacebookName(const std::string& name) { return Write(&SocialStateData::facebookName, name); }
    std::string GetGameCenterId() const { return Read(&SocialStateData::gameCenterId); }
    bool SetGameCenterId(const std::string& id) { return Write(&SocialStateData::gameCenterId, id); }
    std::string GetGooglePlayId() const { return Read(&SocialStateData::googlePlayId); }
    bool SetGooglePlayId(const std::string& id) { return Write(&SocialStateData::googlePlayId, id); }
    std::string GetEmail() const { return Read(&SocialStateData::email); }
    bool SetEmail(const std::string& email) { return Write(&SocialStateData::email, email); }

    std::string GetNetworkUserId(SocialNetwork network) const;
    bool SetNetworkUserId(SocialNetwork network, const std::string& id);

    bool HasProfileImage() const;
    AssetData GetProfileImage() const;
    bool SetProfileImage(const AssetData& image);

    bool WaitingForSocialLogin() const;
    void WaitingForSocialLogin(bool waiting);

    void PerformAfterSync() override;

private:
    std::string Read(std::string SocialStateData::*field) const { return data_ ? (*data_).*field : std::string(); }
    bool Write(std::string SocialStateData::*field, const std::string& value);
};

}  // namespace Zintar
