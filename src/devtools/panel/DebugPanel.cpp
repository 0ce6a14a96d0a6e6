#include "devtools/panel/DebugPanel.h"

#include <cstdio>

#include "contracts/social/ISocialService.h"
#include "social/sync/SocialSync.h"
#include "contracts/vexa/PublishingSignals.h"
#include "data/models/ConfigurationService.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "foundation/logging/SecretScrubber.h"
#include "contracts/presentation/IModalityManager.h"
#include "devtools/suites/TestSuites.h"
#include "devtools/testrunner/TestViews.h"
#include "platform/engine/Application.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ioc/InjectionBinder.h"
#include "presentation/settings/SettingsStateModel.h"
#include "server/preferences/PlayerInfoService.h"
#include "server/reachability/NetworkCheck.h"
#include "server/time/ServerTime.h"

namespace Zintar {

// ---- the log capture ----

std::shared_ptr<DebugPanelLogger> DebugPanelLogger::Install() {
    auto logger = std::make_shared<DebugPanelLogger>();
    logger->inner_ = engine::Debug::GetSink();
    engine::Debug::SetSink(logger);
    return logger;
}

void DebugPanelLogger::Write(engine::LogChannel channel, std::string_view text) {
    if (inner_ && inner_->Accepts(channel)) inner_->Write(channel, text);
    // A copy: a handler may add or remove handlers.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) handler(channel, text);
}

// Every line is taken: the panel shows what the sink behind it may drop.
bool DebugPanelLogger::Accepts(engine::LogChannel) const { return true; }

void DebugPanelLogger::Flush() {
    if (inner_) inner_->Flush();
}

int DebugPanelLogger::AddOnLogEvent(Handler handler) {
    handlers_[nextId_] = std::move(handler);
    return nextId_++;
}

void DebugPanelLogger::RemoveOnLogEvent(int id) { handlers_.erase(id); }

// ---- the panel ----

DebugPanel::DebugPanel(const DebugPanel& other)
    : engine::CopyableComponent<DebugPanel, MainView>(other),
      skipTime(other.skipTime),
      localTime(other.localTime),
      serverAddress(other.serverAddress),
      playerId(other.playerId),
      playerIdToSwitch(other.playerIdToSwitch),
      detailsView(other.detailsView),
      detailsText(other.detailsText),
      fakeNoNetworkToggle(other.fakeNoNetworkToggle),
      noAdsToggle(other.noAdsToggle),
      debugViewBackground(other.debugViewBackground),
      scrollRect(other.scrollRect),
      ClearLogBttn(other.ClearLogBttn),
      SendEmailBttn(other.SendEmailBttn),
      AdditionalDebugPanel(other.AdditionalDebugPanel) {}

void DebugPanel::RemapReferences(const engine::CloneMap& map) {
    map.Remap(skipTime);
    map.Remap(localTime);
    map.Remap(serverAddress);
    map.Remap(playerId);
    map.Remap(playerIdToSwitch);
    map.Remap(detailsView);
    map.Remap(detailsText);
    map.Remap(fakeNoNetworkToggle);
    map.Remap(noAdsToggle);
    map.Remap(debugViewBackground);
    map.Remap(scrollRect);
    map.Remap(ClearLogBttn);
    map.Remap(SendEmailBttn);
    map.Remap(AdditionalDebugPanel);
}

void DebugPanel::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.IntoOptional(serverTime);
    in.IntoOptional(networkCheck);
    in.IntoOptional(playerInfoService);
    in.IntoOptional(configurationService);
    in.IntoOptional(generalParameterConfigModel);
    in.IntoOptional(settingsStateModel);
    in.IntoOptional(socialService);
    in.IntoOptional(modalityManager);
    in.IntoOptional(injector);
    in.IntoOptional(socialSync);
    in.IntoOptional(restartAppSignal);
}

void DebugPanel::OnCreate() {
    MainView::OnCreate();
    RefreshUI();
    if (playerIdToSwitch) {
        playerIdToSwitch->onEndEdit.RemoveAllListeners();
        playerIdToSwitch->onEndEdit.AddListener(
            [self = engine::Ref<DebugPanel>(this)](std::string id) {
                if (DebugPanel* panel = self.Get()) panel->OnSubmitNewPlayerId(id);
            });
    }
    if (detailsView) log = detailsView->GetComponentInChildren<engine::Text>(true);
}

void DebugPanel::OnDestroyed() {
    StopListening();
    MainView::OnDestroyed();
}

void DebugPanel::RefreshUI() {
    if (serverAddress) serverAddress->text = "Server:" + (configurationService ? configurationService->GetServerUrl() : "");
    if (fakeNoNetworkToggle && networkCheck) fakeNoNetworkToggle->SetIsOnWithoutNotify(networkCheck->IsFakingNoConnection());
    if (noAdsToggle && settingsStateModel) noAdsToggle->SetIsOnWithoutNotify(!settingsStateModel->ShowingAds());
}

void DebugPanel::OnUpdate() {
    if (localTime && serverTime) localTime->text = serverTime->GetLocalTime().ToString();
    if (playerId && playerInfoService) playerId->text = playerInfoService->PlayerId();
    if (detailsView && detailsView->activeSelf() && log) log->text = logData_;
}

void DebugPanel::OnSubmitNewPlayerId(const std::string& newPlayerId) {
    if (!socialSync) {
        engine::Debug::LogError("DebugPanel: no social sync to switch the player with");
        return;
    }
    socialSync->SwitchUser(newPlayerId);
}

void DebugPanel::OnSkipTime(const std::string& skipTimeType) {
    Data::TimeSpan step;
    if (skipTimeType == "Day") step = Data::TimeSpan::FromDays(1);
    else if (skipTimeType == "Hour")
        step = Data::TimeSpan::FromHours(1);
    else if (skipTimeType == "Minute")
        step = Data::TimeSpan::FromMinutes(1);
    else
        throw std::invalid_argument("Requested value '" + skipTimeType + "' was not found.");
    if (serverTime) serverTime->SetSkipTimeForDebug(serverTime->SkipTimeForDebug() + step);
}

void DebugPanel::ToggleFakeNoConnection() {
    if (networkCheck) networkCheck->SetFakeNoConnection(!networkCheck->IsFakingNoConnection());
    RefreshUI();
}

void DebugPanel::ToggleNoAds() {
    if (settingsStateModel) settingsStateModel->SetNoAds(settingsStateModel->ShowingAds());
    RefreshUI();
}

void DebugPanel::StopListening() {
    if (debugPanelLogger_ && logListener_ != 0) debugPanelLogger_->RemoveOnLogEvent(logListener_);
    logListener_ = 0;
}

void DebugPanel::OnTestLogging() {
    if (!detailsView) return;
    if (detailsView->activeSelf()) {
        detailsView->SetActive(false);
        StopListening();
        return;
    }
    debugPanelLogger_ = DebugPanelLogger::Install();
    detailsView->SetActive(true);
    logListener_ = debugPanelLogger_->AddOnLogEvent(
        [self = engine::Ref<DebugPanel>(this)](engine::LogChannel channel, std::string_view text) {
            if (DebugPanel* panel = self.Get()) panel->UpdateLogView(channel, text);
        });
}

void DebugPanel::UpdateLogView(engine::LogChannel, std::string_view text) {
    if (logData_.size() > MaxLogLength) logData_.resize(CutLogLength);
    if (debugData_.size() > MaxLogLength) debugData_.resize(CutLogLength);
    debugData_.append(text).append("\n");
    logData_.append(text).append("\n");
    if (scrollRect) scrollRect->velocity = {0, 80};
}

void DebugPanel::ClearLog() {
    debugData_.clear();
    logData_.clear();
}

void DebugPanel::TransparencyToggle() {
    transparency_ = !transparency_;
    if (SendEmailBttn) SendEmailBttn->interactable = !transparency_;
    if (ClearLogBttn) ClearLogBttn->interactable = !transparency_;
    if (scrollRect) scrollRect->SetEnabled(!transparency_);
    if (debugViewBackground) debugViewBackground->color.a = transparency_ ? 0.0f : 1.0f;
}

void DebugPanel::ToggleAdditionalDebugPanel() {
    if (AdditionalDebugPanel) AdditionalDebugPanel->SetActive(!AdditionalDebugPanel->activeSelf());
}

void DebugPanel::ResetAchievements() {
    if (socialService) socialService->ResetAllAchievements();
}

void DebugPanel::RestartApp() {
    if (restartAppSignal) restartAppSignal->Dispatch();
}

std::string DebugPanel::MyEscapeURL(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02x", c);
            out += buffer;
        }
    }
    return out;
}

std::string DebugPanel::ScrubSecrets(const std::string& text) { return SecretScrubber::Scrub(text); }

void DebugPanel::ReportLog() {
    const std::string address = generalParameterConfigModel
                                    ? generalParameterConfigModel->GetString("WelkAdminEmail", DefaultAdminEmail)
                                    : std::string(DefaultAdminEmail);
    const std::string product = engine::SystemInfo::productName();
    const std::string subject = MyEscapeURL(product + " - Device log");
    const std::string scrubbed = ScrubSecrets(debugData_);
    const std::string body = MyEscapeURL(
        "Please Enter your message here \n\n\n\n________\n\n Please Do Not Modify This\n\nModel: " +
        engine::SystemInfo::deviceModel() + "\n\nOS: " + engine::SystemInfo::operatingSystem() +
        "\n\nDevice log: \n\n------------------" + scrubbed + "\n\n------------------");
    engine::Debug::Log("DebugPanel: Email sent to " + address + " body: " + scrubbed);
    engine::Application::OpenURL("mailto:" + MyEscapeURL(address) + "?subject=" + subject + "&body=" + body);
}

engine::SceneObject* DebugPanel::LoadModal(std::shared_ptr<TestSuite> testSuite, const std::string& path) {
    const engine::SceneObject* original = engine::ResourceFiles::LoadTemplate(path);
    if (original == nullptr) {
        engine::Debug::LogError("DebugPanel: no test suite view at " + path);
        return nullptr;
    }
    engine::SceneObject* instance = engine::Instantiate(*original);
    for (engine::Component* c : instance->GetAllComponents())
        if (auto* receiver = dynamic_cast<IModalDataReceiver<std::shared_ptr<TestSuite>>*>(c)) receiver->SetData(testSuite);
    engine::Transform& t = instance->transform();
    t.SetParent(transform().parent(), false);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    if (auto* view = instance->GetComponent<TestSuiteView>()) view->LoadTestCaseViews();
    return instance;
}

void DebugPanel::OnTestRequests() { LoadModalWithTestSuite<RequestsTestSuite>(SuitePath); }
void DebugPanel::OnTestEvents() { LoadModalWithTestSuite<EventsTestSuite>(SuitePath); }
void DebugPanel::OnTestEnergy() { LoadModalWithTestSuite<EnergyTestSuite>(SuitePath); }
void DebugPanel::OnTestTeams() { LoadModalWithTestSuite<TeamsTestSuite>(SuitePath); }
void DebugPanel::OnTestPublishing() { LoadModalWithTestSuite<PublishingTestSuite>(SuitePath); }
void DebugPanel::OnTestSocial() { LoadModalWithTestSuite<SocialTestSuite>(SuitePath); }
void DebugPanel::OnTestStore() { LoadModalWithTestSuite<StoreTestSuite>(SuitePath); }

}  // namespace Zintar
