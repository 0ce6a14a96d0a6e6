#pragma once
// The SDK's event hub: the scene object "VexaEventSystem", surviving scene
// loads, to which the native SDK reports everything (by object message, by
// direct callback or through the synchronous proxy). Each report becomes one
// of the typed events below. The hub also owns the policies every SDK view
// shares: blocking touches while an SDK view covers the screen (the SDK's
// own views, marked VexaSdkView, stay usable), arbitrating
// the game-music pause between callers, and joining a rewarded ad's "closed"
// and "result" reports into one result.
//
// The handlers by message name, their payloads and defaults are the
// catalogue in VexaEventSystem.cpp (Handlers()).
//
// Threads: object messages run on the main thread at the next frame;
// synchronous and direct calls run on the native caller's thread and are not
// moved. Subscribing is lock-free (VexaEvent); creating the hub takes its lock.
//
// Process-wide: the instance, the quitting flag, the direct-callback registry
// and the sound cache; ResetForTests() forgets them.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "vexa/core/VexaEvent.h"
#include "vexa/core/VexaTypes.h"

namespace Zintar::Plugins::Vexa {

// Marks a canvas of the SDK's own views (the debug stand-ins for ads): the
// touch block leaves it usable, as a native SDK view sits above the game.
class VexaSdkView final : public engine::Component {};

class VexaEventSystem final : public engine::Component {
public:
    static constexpr const char* ObjectName = "VexaEventSystem";
    static constexpr const char* LocMgrCaller = "locMgr";
    static constexpr const char* SplashCaller = "splash";
    static constexpr const char* RewardedAdsCaller = "rewardedAds";
    static constexpr const char* EngineUtilsClass = "com.zintar.vexakit.engine.EngineUtils";

    using NativeCallback = void (*)(const std::string&);

    // The hub, created on first use; null once the application is quitting.
    static VexaEventSystem* Instance();
    static void ResetForTests();

    // Events, in the order the native side knows them.
    VexaEvent<AppLifeCycleResumeState> onResumeEvent;
    VexaEvent<> onConfigurationReady;
    VexaEvent<> onVexaReady;
    VexaEvent<std::shared_ptr<const engine::AudioClip>> onPlaySoundEvent;
    VexaEvent<> onStartAnimationEndedEvent;
    VexaEvent<> onBannerShownEvent, onBannerFailedEvent, onBannerConfigurationUpdateEvent, onBannerWillDisplayEvent,
        onBannerCloseEvent, onBannerHiddenEvent;
    VexaEvent<bool> pauseGameMusicEvent;
    VexaEvent<std::string, std::int64_t> onLocationLoadedEvent;
    VexaEvent<std::string, std::string> onLocationFailedEvent;
    VexaEvent<std::string, std::int64_t> onShownEvent, onShownFailedEvent, onClosedEvent;
    VexaEvent<> onConfigurationLoadedEvent;
    VexaEvent<> onRewardedAdIsReadyEvent, onRewardedAdIsNotReadyEvent, onRewardedAdWillShowEvent;
    VexaEvent<bool> onRewardedAdDidClosedWithResultEvent;
    VexaEvent<> onSplashAdded, onSplashRemoved, onConfigurationLoaded;
    VexaQuery<std::string> onGetSceneName;
    VexaQuery<std::int64_t, std::string> onGetCurrencyBalance;
    VexaQuery<bool, std::string> onIsReadyForStoreSale;
    VexaQuery<bool, std::string, int, std::string> onIsReadyForVCSale;
    VexaQuery<std::string, std::string> onGetPriceString;
    VexaEvent<std::string> onStorePurchase;
    VexaEvent<std::string, int, std::string> onVCPurchase;
    VexaQuery<std::int64_t> OnGetPlayerScore;
    VexaEvent<bool> onSocialAuthenticate;
    VexaEvent<> onSocialSignOut;
    // The billing service's purchase result, as it defines it.
    VexaEvent<std::any> onBillingPurchased;
    VexaEvent<int> onBillingInit;
    VexaEvent<bool> onBillingPurchaseRestored;
    VexaEvent<std::vector<std::string>, std::vector<bool>> OnRequestPermissionsResultEvent;
    VexaEvent<std::string, CDPReason> OnCDPStoreChangeEvent;
    VexaEvent<std::string> OnCDPUpdateEvent;
    VexaEvent<std::string, std::optional<nlohmann::json>> OnRequestEngagementCompleteEvent;
    VexaEvent<> OnGLDReady;
    VexaEvent<ConsentFormType> OnRemoteConsentModeReadyEvent;
    VexaEvent<bool> OnBlockTouchesEvent;
    VexaEvent<bool> onBlockTouches;

    void Init() {}
    std::string Name() const { return name(); }

    void NotifyOnSocialAuthenticate(bool result);
    void NotifyOnBillingInit(int result);
    void NotifyOnBillingPurchased(const std::any& result);
    void NotifyOnBillingPurchaseRestored(bool result);
    void CallSocialSignOutEvent();
    void OnVexaReady();
    std::optional<std::int64_t> CallGetPlayerScore();
    // Resume report: logged, raised to onResumeEvent at the end of this frame.
    void OnResumeEvent(AppLifeCycleResumeState state);

    // Music arbitration: a pause is passed on at once, a resume only when no caller holds a pause.
    void PauseGameMusicEventNotification(std::int64_t attributes, bool pause, const std::string& caller);
    bool TouchesBlocked() const { return blocked_; }

    // Runs a handler by message name as an object message would (the text as
    // its payload); unknown names are ignored.
    void HandleMessage(const std::string& name, const std::string& text);

    // The three ways in, besides object messages.
    static void VexaEventCallbackFromNative(const std::optional<std::string>& message,
                                            const std::optional<std::string>& param);
    static std::optional<std::string> VexaEventCallbackFromNativeWithReturn(const std::string& methodName,
                                                                            const std::string& message);
    static void SendSyncMessage(const std::optional<std::string>& methodName, const std::optional<std::string>& message);
    static std::optional<std::string> SendSyncMessageWithReturn(const std::optional<std::string>& methodName,
                                                                const std::optional<std::string>& message);

    static void RegisterNativeCallback(const std::string& message, NativeCallback callback);
    static void UnregisterNativeCallback(const std::string& message, NativeCallback callback);
    // Registers the hub as the native message target and its direct callbacks.
    static void RegisterNativeCallbacksAfterVexaInitialization();

    // Where a permission result goes before the hub raises its own event
    // (the permissions wrapper installs itself here).
    using PermissionsReceiver = void (*)(const std::vector<std::string>&, const std::vector<bool>&);
    static void SetPermissionsReceiver(PermissionsReceiver receiver);

    const engine::MessageTable* Messages() const override;

    // Internal handlers (the catalogue); public so the table can reach them.
    struct Handler;
    std::optional<std::string> Run(const Handler& handler, const std::string& text);

    void BlockTouches();
    void UnblockTouches();
    void RewardedAdWillShow();
    void RewardedAdDidClose();
    void RewardedAdResult(bool rewarded);
    // Raises the joined result once both reports are in.
    void RewardedAdFinish() { TryFinishRewarded(); }
    void OnPermissionsRequestResult(const std::string& text);
    void OnPlaySound(const std::string& path);
    void OnResumed();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnUpdate() override;

private:
    void ApplyBlock();
    void TryFinishRewarded();

    std::map<std::string, bool> musicPauses_;
    bool blocked_ = false;
    std::vector<std::pair<engine::Ref<engine::Camera>, std::int32_t>> savedMasks_;
    std::vector<engine::Ref<engine::CanvasGroup>> existedGroups_;
    std::vector<engine::Ref<engine::CanvasGroup>> addedGroups_;
    std::size_t cameraCount_ = 0;
    std::int64_t lastCameraId_ = 0;
    int levelSeen_ = -1;
    int levelLoadFrames_ = 0;
    bool rewardClosed_ = false, rewardGotResult_ = false, rewardRewarded_ = false, rewardDidShow_ = false;
};

}  // namespace Zintar::Plugins::Vexa
