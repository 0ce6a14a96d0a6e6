#pragma once
// The SDK's app life-cycle service: carries pause, resume, start, stop, the
// ready report and the back button between the game and the native side,
// which decides whether a resume continues the session, starts a new one or
// asks for a restart.
//
// VexaAppLifeCycleManager is the facade: it picks the platform variant at
// construction (editor, iPhone, Android; any other platform throws) and
// passes calls on only once the native SDK has started (before that a resume
// answers ALCRS_NONE and the back button false).
//
// The editor variant simulates the native side: the first resume answers
// ALCRS_RESTART_APP; later ones ALCRS_RESUME, ALCRS_NEW_SESSION from 360
// seconds after the last pause, ALCRS_RESTART_APP from 3000. Its ready report
// (the hub message "OnVexaReady") goes out once the app is ready and the
// splash is done or not enabled in the configuration.
#include <cstdint>
#include <memory>

#include "platform/native/JavaBridge.h"
#include "vexa/core/IVexaService.h"
#include "vexa/core/IVexaServiceManager.h"

namespace Zintar::Plugins::Vexa {

class AndroidVexaServiceMgr;

// The operations every variant answers the same way unless it says otherwise.
class AppLifeCycleVariant : public IVexaAppLifeCycleManager {
public:
    bool Setup() override { return true; }
    AppLifeCycleResumeState OnResume() override { return AppLifeCycleResumeState::ALCRS_NONE; }
    void OnPaused() override {}
    void SetConfigParams(std::int64_t, std::int64_t, std::int64_t) override {}
    IVexaAppLifeCycleManager* GetImplementation() override { return this; }
    bool OnBackPressed() override { return false; }
    void AppIsReady() override {}
    void OnStop() override {}
    void OnStart() override {}
    void OnDestroy() override {}
    void DidFinishLaunchingWithOptions() override {}
    void ApplicationDidEnterBackground() override {}
    void ApplicationWillEnterForeground() override {}
    void ApplicationDidFinishLaunching() override {}
    void WillFinishLaunchingWithOptions() override {}
    void ApplicationDidBecomeActive() override {}
    void ApplicationWillResignActive() override {}
};

class EditorVexaAppLifeCycleManager final : public AppLifeCycleVariant {
public:
    EditorVexaAppLifeCycleManager();
    AppLifeCycleResumeState OnResume() override;
    void OnPaused() override;
    void AppIsReady() override;
    void SetConfigParams(std::int64_t sessionTime, std::int64_t restartTime, std::int64_t vexaReadyTimeout) override;
    void SplashIsDone();
    // Sends the ready report when its conditions hold.
    void TrySendReady();
    bool ReadyTimeoutPending() const { return readyTimeoutPending_; }

private:
    double lastPause_;
    AppLifeCycleResumeState next_ = AppLifeCycleResumeState::ALCRS_RESTART_APP;
    bool appReady_ = false;
    bool splashDone_ = false;
    bool readyTimeoutPending_ = true;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class IphoneVexaAppLifeCycleManager final : public AppLifeCycleVariant {
public:
    AppLifeCycleResumeState OnResume() override;
    void OnPaused() override;
    void OnStart() override;
    void OnStop() override;
    void OnDestroy() override;
    void SetConfigParams(std::int64_t sessionTime, std::int64_t restartTime, std::int64_t vexaReadyTimeout) override;
    void AppIsReady() override;
    void ApplicationWillResignActive() override;
    void ApplicationDidBecomeActive() override;
    void ApplicationDidEnterBackground() override;
    void ApplicationWillEnterForeground() override;
};

class AndroidVexaAppLifeCycleManager final : public AppLifeCycleVariant {
public:
    explicit AndroidVexaAppLifeCycleManager(IVexaServiceManager* platform);
    void vexaStartedEvent() override { JavaObject(); }
    AppLifeCycleResumeState OnResume() override;
    void OnPaused() override;
    void SetConfigParams(std::int64_t sessionTime, std::int64_t restartTime, std::int64_t vexaReadyTimeout) override;
    void OnStart() override;
    void OnStop() override;
    void OnDestroy() override;
    bool OnBackPressed() override;
    void AppIsReady() override;

private:
    // The Java life-cycle object, fetched once; none without the service manager object.
    std::shared_ptr<native::JavaObject> JavaObject();
    void Call(const char* method, native::JavaArgs args = {});

    AndroidVexaServiceMgr* serviceManager_ = nullptr;
    std::shared_ptr<native::JavaObject> lifeCycle_;
};

class VexaAppLifeCycleManager final : public IVexaAppLifeCycleManager {
public:
    explicit VexaAppLifeCycleManager(IVexaServiceManager& manager);

    bool Setup() override { return true; }
    void vexaStartedEvent() override { impl_->vexaStartedEvent(); }
    IVexaAppLifeCycleManager* GetImplementation() override { return impl_.get(); }
    AppLifeCycleResumeState OnResume() override;
    void OnPaused() override;
    void SetConfigParams(std::int64_t sessionTime, std::int64_t restartTime, std::int64_t vexaReadyTimeout) override;
    bool OnBackPressed() override;
    void AppIsReady() override;
    void OnStop() override;
    void OnStart() override;
    void OnDestroy() override;
    void DidFinishLaunchingWithOptions() override;
    void ApplicationDidEnterBackground() override;
    void ApplicationWillEnterForeground() override;
    void ApplicationDidFinishLaunching() override;
    void WillFinishLaunchingWithOptions() override;
    void ApplicationDidBecomeActive() override;
    void ApplicationWillResignActive() override;

private:
    bool Started() const;

    std::unique_ptr<IVexaAppLifeCycleManager> impl_;
};

}  // namespace Zintar::Plugins::Vexa
