#pragma once
// The component of the first scene that starts the game: at its creation it
// finds or creates the kernel, runs the scene's pre-initialisers and starts
// the kernel's start-up; once the kernel is ready it asks the kernel's scene
// manager for the opening scene. With a SplashScreen on its object (or an
// active descendant) the start-up runs as the task "Build Game Application"
// on the splash screen's queue and the switch follows the splash screen's
// end; without one the initializer runs the start-up itself and switches on
// the kernel's InitDone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/application/GameApplication.h"
#include "kernel/application/IApplicationPreInit.h"
#include "kernel/application/SplashScreen.h"
#include "platform/engine/Component.h"

namespace Zintar {


class GameInitializer final : public engine::CopyableComponent<GameInitializer> {
public:
    // The scene switched to once the start-up has finished.
    std::string openingScene = "MainMenu";

    // Runs the pre-initialisers and reports once, when all have ended: true
    // only when every one reported true.
    class ServiceInitializer : public std::enable_shared_from_this<ServiceInitializer> {
    public:
        ServiceInitializer() = default;
        ServiceInitializer(const ServiceInitializer&) = delete;
        ServiceInitializer& operator=(const ServiceInitializer&) = delete;

        // Every pre-initialiser is counted before the first is started, so one
        // that reports inside its own Init cannot end the run early; the
        // handler hears the outcome once. No pre-initialiser: true inside this call.
        // Make it with std::make_shared: the pre-initialisers' handlers keep it alive.
        ServiceInitializer& Run(const std::vector<IApplicationPreInit*>& preInits, std::function<void(bool)> handler);

    private:
        void OnServiceDone(bool result);

        EventList<bool> Done;
        bool currentResult_ = true;
        int numServices_ = 0;
        int servicesDone_ = 0;
        bool reported_ = false;
    };

protected:
    void OnCreate() override;

private:
    void OnInitializersDoneNoSplash(bool success);
    void OnInitializersDoneSplash(bool success);
    static void SwitchToNextScene(GameApplication* kernel, const std::string& sceneName);

    std::string nextScene_;
    engine::Ref<SplashScreen> splash_;
    engine::Ref<GameApplication> kernel_;
    std::shared_ptr<ServiceInitializer> serviceInitializer_;
};

}  // namespace Zintar
