#include "devtools/panel/DebugViews.h"

#include "devtools/panel/DebugPanel.h"
#include "devtools/testrunner/TestViews.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

void DebugButton::OnCreate() {
    GameView::OnCreate();
    const engine::SceneObject* original = engine::ResourceFiles::LoadTemplate(GameDebugCanvasPath);
    if (original == nullptr) return;
    engine::SceneObject* canvas = engine::Instantiate(*original);
    engine::DontDestroyOnLoad(canvas);
    gameDebugView_ = canvas;
    engine::Debug::Log(std::string("DebugButton: Loaded game debug canvas..."));
}

void DebugButton::ToggleOnClick() {
    engine::SceneObject* panel = debugPanel.Get();
    engine::SceneObject* game = gameDebugView_.Get();
    if (game == nullptr) {
        if (panel) panel->SetActive(!panel->activeSelf());
        return;
    }
    const bool gameShown = game->activeSelf();
    const bool panelShown = panel && panel->activeSelf();
    const bool newGameFlag = gameShown ? false : !panelShown;
    if (panel) panel->SetActive(gameShown);
    game->SetActive(newGameFlag);
}

void DebugCanvas::OnStart() {
    if (debugPanel) debugPanel->SetActive(false);
}

void DebugCanvas::ToggleDebugPanel() {
    if (debugPanel) debugPanel->SetActive(!debugPanel->activeSelf());
}

void DebugCanvas::SelectPlayerId() {
    if (!playerIdInput) return;
    std::string& text = playerIdInput->text;
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    engine::Debug::Log("Debug - set player ID to " + text);
}

bool DevTools::Built() {
#if defined(ZINTAR_DEVTOOLS) && ZINTAR_DEVTOOLS
    return true;
#else
    return false;
#endif
}

namespace {

engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    auto* child = engine::SceneObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

template <class T>
T* Widget(engine::SceneObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<T>();
}

void BuildCanvas(engine::SceneObject& root) {
    auto* canvas = root.AddComponent<DebugCanvas>();
    auto* panelObject = Child(root, "DebugPanel");
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<DebugPanel>();
    panel->skipTime = Widget<engine::Button>(*panelObject, "SkipTime");
    panel->localTime = Widget<engine::Text>(*panelObject, "LocalTime");
    panel->serverAddress = Widget<engine::Text>(*panelObject, "ServerAddress");
    panel->playerId = Widget<engine::Text>(*panelObject, "PlayerId");
    panel->playerIdToSwitch = Widget<engine::InputField>(*panelObject, "PlayerIdToSwitch");
    panel->fakeNoNetworkToggle = Widget<engine::Toggle>(*panelObject, "FakeNoNetwork");
    panel->noAdsToggle = Widget<engine::Toggle>(*panelObject, "NoAds");
    auto* details = Child(*panelObject, "DetailsView");
    details->SetActive(false);
    panel->detailsView = details;
    panel->debugViewBackground = details->AddComponent<engine::Image>();
    panel->scrollRect = details->AddComponent<engine::ScrollRect>();
    panel->detailsText = Widget<engine::Text>(*details, "Log");
    panel->ClearLogBttn = Widget<engine::Button>(*details, "ClearLog");
    panel->SendEmailBttn = Widget<engine::Button>(*details, "SendEmail");
    canvas->debugPanel = panelObject;
    canvas->playerIdInput = panel->playerIdToSwitch.Get();
    auto* corner = Child(root, "DebugButton");
    corner->AddComponent<engine::Button>();
    corner->AddComponent<DebugButton>()->debugPanel = panelObject;
}

void BuildSuiteView(engine::SceneObject& root) {
    root.AddComponent<AppModalView>();
    auto* view = root.AddComponent<TestSuiteView>();
    view->layout = Child(root, "Layout");
    view->closeButton = Widget<engine::Button>(root, "Close");
}

void BuildRow(engine::SceneObject& row) {
    auto* view = row.AddComponent<TestCaseView>();
    auto* button = Child(row, "ActButton");
    view->ActButton = button->AddComponent<engine::Button>();
    Widget<engine::Text>(*button, "Label");
    view->resultImage = Widget<engine::Image>(row, "Result");
    view->details = Widget<engine::Text>(row, "Details");
}

}  // namespace

void DevTools::RegisterTemplates() {
    if (!Built()) return;
    if (!engine::Resources::Contains(DebugPanel::SuitePath))
        engine::Resources::AddTemplate(DebugPanel::SuitePath, "DebugTestSuite", BuildSuiteView);
    if (!engine::Resources::Contains(TestCaseView::TemplatePath))
        engine::Resources::AddTemplate(TestCaseView::TemplatePath, "DebugTest", BuildRow);
    if (!engine::Resources::Contains("Debug/DebugCanvas"))
        engine::Resources::AddTemplate("Debug/DebugCanvas", "DebugCanvas", BuildCanvas);
}

}  // namespace Zintar
