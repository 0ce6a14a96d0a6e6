/*
 * Reads and changes the settings row held by the base model. Every accessor goes through Data(),
 * which throws when there is no row, so a setter fails before it changes or saves anything.
 * Setters alter the record in memory first and then return the result of Save().
 */
#include "presentation/settings/SettingsStateModel.h"

#include <stdexcept>

#include "data/util/GenericPropertyListExtensions.h"

namespace Zintar {

SettingsStateData& SettingsStateModel::Data() {
    if (!data_) throw std::logic_error("SettingsStateModel: the settings row could not be read");
    return *data_;
}

const SettingsStateData& SettingsStateModel::Data() const {
    if (!data_) throw std::logic_error("SettingsStateModel: the settings row could not be read");
    return *data_;
}

bool SettingsStateModel::VibrationOn() const { return Data().vibration; }

bool SettingsStateModel::ToogleVibration() {
    Data().vibration = !Data().vibration;
    return Save();
}

bool SettingsStateModel::SoundOn() const { return Data().sound; }

bool SettingsStateModel::ToggleSound() {
    Data().sound = !Data().sound;
    return Save();
}

bool SettingsStateModel::MusicOn() const { return Data().music; }

bool SettingsStateModel::ToggleMusic() {
    Data().music = !Data().music;
    return Save();
}

// The row stores the opposite: noAds false means that ads are shown.
bool SettingsStateModel::ShowingAds() const { return !Data().noAds; }

bool SettingsStateModel::SetNoAds(bool flag) {
    Data().noAds = flag;
    // Logged before saving, so the line appears even when Save() returns false.
    if (logger.Logs())
        logger.Log(class_, std::string("SettingsStataModel.SetNoAds : settings noAds to:") +
                               (flag ? "True" : "False"));
    return Save();
}

// An unset language and one stored as an empty string look the same to the caller.
std::string SettingsStateModel::Language() const { return Data().language.value_or(""); }

bool SettingsStateModel::SetLanguage(std::string newLang) {
    Data().language = std::move(newLang);
    return Save();
}

bool SettingsStateModel::EligibleForPromotion() {
    // Not const, because the lookup may add the missing property to the list.
    return GenericPropertyListExtensions::GetBoolProperty(Data().properties, EligibleProperty);
}

bool SettingsStateModel::SetPromotionEligibility(bool isEligible) {
    GenericPropertyListExtensions::SetProperty(Data().properties, EligibleProperty, isEligible);
    return Save();
}

}  // namespace Zintar
