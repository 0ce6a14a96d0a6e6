#pragma once
// The developer's debug panel, shown on debug set-ups only: the server
// address, the player id and the game clock; buttons that move the clock,
// fake a lost connection, toggle no-ads, continue as another server player,
// reset the achievements, raise the SDK's restart signal and open the in-app
// test suites; and a view of the engine's log that can be mailed.
//
// Rules:
//   - The log is captured only while its view is shown: each show installs a
//     new DebugPanelLogger in front of the engine's log sink (it forwards
//     every line to the sink behind it); hiding only stops listening.
//   - Both buffers are cut back to their first 14000 characters whenever they
//     pass 15000, before the next line is added.
//   - The mail goes to the general parameter "WelkAdminEmail" (default
//     DefaultAdminEmail). The address is escaped as well as the subject and
//     the body, and the mailed log has tokens (a "token" member, key or header
//     value) and e-mail addresses replaced by "***", so that a mailed log
//     leaks no secret and no address.
//   - OnSkipTime takes "Day", "Hour" or "Minute" exactly; any other text
//     throws std::invalid_argument and the clock is not moved.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kernel/ioc/MainView.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"

#include "platform/ioc/IInjector.h"

namespace Zintar {

class ConfigurationService;
class GeneralParameterConfigModel;
class IModalityManager;
class ISocialService;
class SocialSync;
class NetworkCheck;
class PlayerInfoService;
class ServerTime;
class SettingsStateModel;
class TestSuite;
struct VexaRestartAppSignal;

// A log sink that passes every line to the sink that was installed when it
// was made, then raises OnLogEvent with the line.
class DebugPanelLogger final : public engine::ILogSink, public std::enable_shared_from_this<DebugPanelLogger> {
public:
    using Handler = std::function<void(engine::LogChannel, std::string_view)>;

    // Makes one and installs it in front of the current sink.
    static std::shared_ptr<DebugPanelLogger> Install();

    void Write(engine::LogChannel channel, std::string_view text) override;
    bool Accepts(engine::LogChannel channel) const override;
    void Flush() override;

    int AddOnLogEvent(Handler handler);
    void RemoveOnLogEvent(int id);
    const std::shared_ptr<engine::ILogSink>& m_DefaultLogHandler() const { return inner_; }

private:
    std::shared_ptr<engine::ILogSink> inner_;
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
};

class DebugPanel : public engine::CopyableComponent<DebugPanel, MainView> {
public:
    enum class SkipTimeType { Day = 0, Hour = 1, Minute = 2 };
    static constexpr const char* DefaultAdminEmail = "support@zintar.example";
    static constexpr const char* SuitePath = "Debug/TestSuites/DebugTestSuite";
    static constexpr std::size_t MaxLogLength = 15000;
    static constexpr std::size_t CutLogLength = 14000;

    // Injected.
    std::shared_ptr<ServerTime> serverTime;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<PlayerInfoService> playerInfoService;
    std::shared_ptr<ConfigurationService> configurationService;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<SettingsStateModel> settingsStateModel;
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<IModalityManager> modalityManager;  // held, not used
    std::shared_ptr<ioc::IInjector> injector;
    std::shared_ptr<SocialSync> socialSync;
    std::shared_ptr<VexaRestartAppSignal> restartAppSignal;

    // Widgets, set in the canvas resource.
    engine::Ref<engine::Button> skipTime;
    engine::Ref<engine::Text> localTime;
    engine::Ref<engine::Text> serverAddress;
    engine::Ref<engine::Text> playerId;
    engine::Ref<engine::InputField> playerIdToSwitch;
    engine::Ref<engine::SceneObject> detailsView;
    engine::Ref<engine::Text> detailsText;
    engine::Ref<engine::Toggle> fakeNoNetworkToggle;
    engine::Ref<engine::Toggle> noAdsToggle;
    engine::Ref<engine::Image> debugViewBackground;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Button> ClearLogBttn;
    engine::Ref<engine::Button> SendEmailBttn;
    engine::Ref<engine::SceneObject> AdditionalDebugPanel;
    engine::Ref<engine::Text> log;

    DebugPanel() = default;
    DebugPanel(const DebugPanel& other);
    void RemapReferences(const engine::CloneMap& map) override;

    void Inject(ioc::Injector& in) override;

    void RefreshUI();
    void OnSubmitNewPlayerId(const std::string& newPlayerId);
    void OnSkipTime(const std::string& skipTimeType);
    void ToggleFakeNoConnection();
    void ToggleNoAds();
    void OnTestLogging();
    void ClearLog();
    void ReportLog();
    void TransparencyToggle();
    void ToggleAdditionalDebugPanel();
    void ResetAchievements();
    void RestartApp();
    void OnTestRequests();
    void OnTestEvents();
    void OnTestEnergy();
    void OnTestTeams();
    void OnTestPublishing();
    void OnTestSocial();
    void OnTestStore();
    // Shows the suite in a new instance of the suite view template; the instance, or none.
    engine::SceneObject* LoadModal(std::shared_ptr<TestSuite> testSuite, const std::string& path);
    template <class T>
    engine::SceneObject* LoadModalWithTestSuite(const std::string& path) {
        auto suite = std::make_shared<T>();
        if (injector) InjectSuite(*suite);
        return LoadModal(suite, path);
    }

    const std::string& DebugData() const { return debugData_; }
    const std::string& LogData() const { return logData_; }
    bool Transparency() const { return transparency_; }
    const std::shared_ptr<DebugPanelLogger>& Logger() const { return debugPanelLogger_; }

    // Form-encodes UTF-8 text (a space as "+", a literal "+" encoded), then writes every "+" as "%20".
    static std::string MyEscapeURL(const std::string& text);
    // The text with secret values and e-mail addresses replaced by "***" (SecretScrubber).
    static std::string ScrubSecrets(const std::string& text);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    template <class T>
    void InjectSuite(T& suite);
    void UpdateLogView(engine::LogChannel channel, std::string_view text);
    void StopListening();

    std::string debugData_;
    std::string logData_;
    bool transparency_ = false;
    std::shared_ptr<DebugPanelLogger> debugPanelLogger_;
    int logListener_ = 0;
};

template <class T>
void DebugPanel::InjectSuite(T& suite) {
    injector->Inject(suite);
}

}  // namespace Zintar
