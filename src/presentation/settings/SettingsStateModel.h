#pragma once
// The player's settings: sound, music and vibration wishes, the no-ads
// purchase, the text language and free properties. Every setter saves the
// whole row (marking it for the next sync) and returns whether it was saved;
// the change stays in memory either way.
#include <optional>
#include <string>

#include "data/models/StateModel.h"
#include "data/texts/ILanguageSource.h"
#include "presentation/settings/SettingsStateData.h"

namespace Zintar {

class SettingsStateModel final : public StateModel<SettingsStateData>, public ILanguageSource {
public:
    static constexpr const char* EligibleProperty = "eligibleForPromotion";

    using StateModel::StateModel;

    bool VibrationOn() const;
    bool ToogleVibration();
    bool SoundOn() const;
    bool ToggleSound();
    bool MusicOn() const;
    bool ToggleMusic();
    bool ShowingAds() const;
    bool SetNoAds(bool flag);
    // The language code; empty when the player has none.
    std::string Language() const override;
    bool SetLanguage(std::string newLang);
    // A missing property is added as false in memory, not saved.
    bool EligibleForPromotion();
    bool SetPromotionEligibility(bool isEligible);

private:
    // The record; throws std::logic_error when the row could not be read.
    SettingsStateData& Data();
    const SettingsStateData& Data() const;
};

}  // namespace Zintar
