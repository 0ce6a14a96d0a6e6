/*
 * Reads and changes the identity row held in data_, which may be absent. Reads then answer with
 * defaults, while writes create a default row first and save it at once. The login-waiting flag
 * goes straight to the stored preferences, so it does not depend on a loaded row.
 */
#include "social/state/SocialStateModel.h"

#include "platform/ioc/InjectionBinder.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar {

void SocialStateModel::Inject(ioc::Injector& in) {
    StateModel::Inject(in);
    in.IntoOptional(socialImageReadySignal);
}

bool SocialStateModel::Write(std::string SocialStateData::*field, const std::string& value) {
    // A missing row starts from the defaults; the save puts it back.
    if (!data_) data_ = SocialStateData{};
    (*data_).*field = value;
    return Save();
}

std::string SocialStateModel::GetNetworkUserId(SocialNetwork network) const {
    return data_ ? data_->GetNetworkUserId(network) : std::string();
}

// Goes through the single-field setters, so the answer for a known network is that of the save.
bool SocialStateModel::SetNetworkUserId(SocialNetwork network, const std::string& id) {
    switch (network) {
        case SocialNetwork::Facebook: return SetFacebookId(id);
        case SocialNetwork::GameCenter: return SetGameCenterId(id);
        case SocialNetwork::PlayServices: return SetGooglePlayId(id);
        default: return false;
    }
}

bool SocialStateModel::HasProfileImage() const {
    // The order matters: a row, then a value in its picture, then text in that value.
    // PerformAfterSync relies on all three before it dereferences the value.
    return data_ && data_->profileImage.value && !data_->profileImage.value->empty();
}

AssetData SocialStateModel::GetProfileImage() const {
    // Without a row the caller gets the picture of a new record.
    return data_ ? data_->profileImage.Clone() : SocialStateData{}.profileImage;
}

bool SocialStateModel::SetProfileImage(const AssetData& image) {
    if (image.assetType != AssetType::Image) {
        logger.LogError(class_, "ProfileImage needs to be of type Image.");
        return false;
    }
    if (!data_) data_ = SocialStateData{};
    data_->profileImage = image.Clone();
    return Save();
}

bool SocialStateModel::WaitingForSocialLogin() const { return ZRPreferences::GetValue(WaitingForSocialLoginKey, false); }

void SocialStateModel::WaitingForSocialLogin(bool waiting) { ZRPreferences::SetValue(WaitingForSocialLoginKey, waiting); }

void SocialStateModel::PerformAfterSync() {
    if (!HasProfileImage()) return;
    if (socialImageReadySignal) socialImageReadySignal->Dispatch(*data_->profileImage.value);
}

}  // namespace Zintar
