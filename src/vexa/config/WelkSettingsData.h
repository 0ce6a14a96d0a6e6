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

    bool IsConnectionEnabled() const { return _isConnectionEnabled; }
    void IsConnectionEnabled(bool value) { _isConnectionEnabled = value; }
    bool SocialScoreRefreshCoolDownEnabled() const { return _socialScoreRefreshCoolDownEnabled; }
    void SocialScoreRefreshCoolDownEnabled(bool value) { _socialScoreRefreshCoolDownEnabled = value; }
    bool IsDebugEnabled() const { return _isDebugEnabled; }
    void IsDebugEnabled(bool value) { _isDebugEnabled = value; }
    bool IsRewardSystemEnabled() const { return _isRewardSystemEnabled; }
    void IsRewardSystemEnabled(bool value) { _isRewardSystemEnabled = value; }
    bool isEventSystemEnabled() const { return _isEventSystemEnabled; }
    void isEventSystemEnabled(bool value) { _isEventSystemEnabled = value; }
    bool IsCoreLoggerEnabled() const { return _isCoreLoggerEnabled; }
    // Also switches the module logger's Info and Debug lines on or off.
    void IsCoreLoggerEnabled(bool value);
    bool IsShowingSessionStartInEditor() const { return _isShowingSessionStartInEditor; }
    void IsShowingSessionStartInEditor(bool value) { _isShowingSessionStartInEditor = value; }

    // The asset is edited in the editor only; nothing to write at run time.
    void Save() {}
    // "isConnectionEnabled:True"
    std::string ToString() const;

private:
    bool _isConnectionEnabled = true;
    bool _socialScoreRefreshCoolDownEnabled = true;
    bool _isDebugEnabled = true;
    bool _isRewardSystemEnabled = true;
    bool _isEventSystemEnabled = true;
    bool _isCoreLoggerEnabled = false;
    bool _isShowingSessionStartInEditor = false;
};

}  // namespace Zintar
