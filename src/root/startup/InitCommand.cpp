/*
 * Runs the start-up steps of one command in a fixed sequence and ends with a signal that hands
 * control on. Inject must have filled the members first, because the steps use them without a null
 * check. Component types are registered before anything is instantiated, the back-button service
 * is bound before notifications and billing are initialised, and the signal goes out last. The
 * debug canvas and the back-button step return early when something they need is absent, and
 * Execute then carries on with the next step.
 */
#include "root/startup/InitCommand.h"

#include "devtools/panel/DebugViews.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IocRoot.h"
#include "kernel/ioc/KernelAccess.h"
#include "kernel/ioc/MainContext.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"
#include "presentation/backbutton/BackButtonService.h"
#include "root/startup/LevelComponentTypes.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar {

void InitCommand::Inject(ioc::Injector& in) {
    // The base class fills its own members first; Execute needs the logger, which is not among
    // those requested below.
    GameCommand::Inject(in);
    in.Into(initDoneSignal);
    in.Into(gameDB);
    in.Into(billingService);
    in.Into(socialService);
    in.Into(sceneManagerEvents);
    in.Into(socialNetworkService);
    in.Into(notificationService);
    in.Into(generalParamsConfigModel);
    in.Into(configurationService);
}

void InitCommand::Execute() {
    logger->Log(Tag(), "Execute");
    engine::Debug::Log("+++ InitCommand Execute start");
    UpdateLaunchCount();
    engine::Debug::Log("+++ InitCommand Execute after UpdateLaunchCount");
    // Before any level scene loads its templates.
    LevelComponentTypes::Register();
    InstantiateDebug();
    engine::Debug::Log("+++ InitCommand Execute after InstantiateDebug");
    InitBackButtonService();
    engine::Debug::Log("+++ InitCommand Execute after InitBackButtonService");
    InitServices();
    engine::Debug::Log("+++ InitCommand Execute after InitServicesAsync");
    engine::Debug::Log("InitCommand: Welk Initialisation is done");
    engine::Debug::Log("+++ InitCommand Execute EndInitSequence start");
    // Dispatched last, so that whatever reacts to it finds the back-button step done and the
    // notifications initialised.
    initDoneSignal->Dispatch();
}

void InitCommand::OnVexaReady() { engine::Debug::Log("VexaCore: Ready"); }

void InitCommand::UpdateLaunchCount() {
    // A missing key reads as 0, so the first launch stores 1 and the next one 2.
    const int launches = engine::PlayerPrefs::GetInt(TimesLaunchedKey, 0) + 1;
    engine::PlayerPrefs::SetInt(TimesLaunchedKey, launches);
    // Written at once: a launch that ends in a crash still counts.
    engine::PlayerPrefs::Save();
}

void InitCommand::InstantiateDebug() {
    const bool devServer = configurationService->GetServerUrl() == configurationService->GetConfigParam("serverDev");
    // The development server is enough by itself, even in a release build. On another server both
    // conditions must hold: a debug build with the setting off gets no canvas.
    if (!devServer && !(engine::BuildInfo::isDebugBuild() && WelkSettingsData::Instance().IsDebugEnabled())) return;
    if (!DevTools::Built()) {
        engine::Debug::Log("InitCommand - the developer tools are not part of this build");
        return;
    }
    engine::SceneObject* canvasTemplate = engine::ResourceFiles::LoadTemplate(DebugCanvasPath);
    if (canvasTemplate == nullptr) {
        // The developer tools are missing from this build; the start-up goes on without them.
        engine::Debug::LogWarning(std::string("InitCommand - no debug canvas template at ") + DebugCanvasPath);
        return;
    }
    engine::SceneObject* canvas = engine::Instantiate(*canvasTemplate);
    // Keeps the canvas alive when a later scene load destroys the objects of the current scene.
    engine::DontDestroyOnLoad(canvas);
}

void InitCommand::InitBackButtonService() {
    IocRoot* root = KernelAccess::FindIocRoot();
    // Checked from left to right, so the root is known to exist before its members are asked for.
    if (root == nullptr || root->GameRoot() == nullptr || root->MainContext() == nullptr) {
        engine::Debug::LogError("InitCommand - the IoC root has no GameRoot yet; the back-button service is not added");
        return;
    }
    auto* service = root->GameRoot()->sceneObject().AddComponent<BackButtonService>();
    // Shares ownership with the component's own control block while pointing at its interface. A
    // shared pointer made from the raw pointer alone would start a second count and delete the
    // component twice.
    std::shared_ptr<IBackButtonService> value(service->weak_from_this().lock(), service);
    ioc::InjectionBinder& binder = root->MainContext()->injectionBinder();
    // The component added here is the one to serve from now on.
    if (binder.HasBinding<IBackButtonService>()) binder.Unbind<IBackButtonService>();
    // Binds the existing component instead of a type to be created, and shares it beyond the main
    // context, whose binder is used here.
    binder.Bind<IBackButtonService>().ToValue(value).CrossContext();
}

void InitCommand::InitServices() {
    notificationService->Initialize();
    // The second argument is the default: billing starts unless the parameter turns it off.
    if (generalParamsConfigModel->GetBool("AutoInitBilling", true)) billingService->InitBilling();
}

}  // namespace Zintar
