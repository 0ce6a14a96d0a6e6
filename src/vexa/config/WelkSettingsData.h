#pragma once
// The framework's settings asset packed with the app: a component on the
// template "WelkSettingsData". Without that resource the defaults apply.
//
// Process-wide: Instance() keeps the asset it found (or a defaults instance
// that belongs to no scene object); ResetForTests() forgets it.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace Zintar {

class WelkSettingsData : public engine::CopyableComponent<WelkSettingsData> {
public:
    static constexpr const char* ResourceName = "WelkSettingsData";
    static constexpr const char* GAME_SPECIFIC_PATH = "Assets/_Game/Zintar";
    static constexpr const char* GAME_SPECIFIC_RES = "Assets/_Game/Zintar/Resources";

    static WelkSettingsData& Instance();
    static void ResetForTests();

    bool IsConnectionEnabled() const { return isConnectionEnabled_; }
    void IsConnectionEnabled(bool value) { isConnectionEnabled_ = value; }
    bool SocialScoreRefreshCoolDownEnabled() const { return socialScoreRefreshCoolDownEnabled_; }
    void SocialScoreRefreshCoolDownEnabled(bool value) { socialScoreRefreshCoolDownEnabled_ = value; }
    bool IsDebugEnabled() const { return isDebugEnabled_; }
    void IsDebugEnabled(bool value) { isDebugEnabled_ = value; }
    bool IsRewardSystemEnabled() const { return isRewardSystemEnabled_; }
    void IsRewardSystemEnabled(bool value) { isRewardSystemEnabled_ = value; }
    bool isEventSystemEnabled() const { return isEventSystemEnabled_; }
    void isEventSystemEnabled(bool value) { isEventSystemEnabled_ = value; }
    bool IsCoreLoggerEnabled() const { return isCoreLoggerEnabled_; }
    // Also switches the module logger's Info and Debug lines on or off.
    void IsCoreLoggerEnabled(bool value);
    bool IsShowingSessionStartInEditor() const { return isShowingSessionStartInEditor_; }
    void IsShowingSessionStartInEditor(bool value) { isShowingSessionStartInEditor_ = value; }

    // The asset is edited in the editor only; nothing to write at run time.
    void Save() {}
    // "isConnectionEnabled:True"
    std::string ToString() const;

private:
    bool isConnectionEnabled_ = true;
    bool socialScoreRefreshCoolDownEnabled_ = true;
    bool isDebugEnabled_ = true;
    bool isRewardSystemEnabled_ = true;
    bool isEventSystemEnabled_ = true;
    bool isCoreLoggerEnabled_ = false;
    bool isShowingSessionStartInEditor_ = false;
};

}  // namespace Zintar
