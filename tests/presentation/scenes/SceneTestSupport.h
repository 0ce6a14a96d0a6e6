#pragma once
// The stage of the scene framework's tests: a kernel started the way a device
// starts it (blocking), with the scene manager component on its object,
// scenes in the engine's build list whose builders place a scene controller,
// frames stepped with a chosen dt, and the log captured.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StepUntil.h"
#include "foundation/logging/CoreLogger.h"
#include "kernel/application/GameApplication.h"
#include "core/tasks/EnumerableAction.h"
#include "core/tasks/KernelTaskFactory.h"
#include "core/tasks/RoutineFactory.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Gui.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Time.h"
#include "presentation/scenes/SceneController.h"
#include "presentation/scenes/SceneEntry.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/SceneTransition.h"

namespace scenetest {

using Zintar::SceneManager::SceneController;
using Zintar::SceneManager::SceneTransition;
using Journal = std::vector<std::string>;

// An exit that ends when the test says so.
class ManualExit final : public engine::CopyableComponent<ManualExit, Zintar::SceneManager::SceneExit> {
public:
    void Finish() { done_ = true; }
    bool activated() const { return active_; }
};

// An entry that is done when the test says so.
class ManualEntry final : public engine::CopyableComponent<ManualEntry, Zintar::SceneManager::SceneEntry> {
public:
    void Finish() { done_ = true; }
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    // A clean engine, kernel-less, with the log captured (also between the cases of one test).
    void Restart() {
        engine::Engine::ResetForTests();
        capture_.reset();
        ResetAll();
        Zintar::CoreLogger::Enabled = true;
        engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
        capture_ = std::make_unique<engine::LogCapture>();
        journal_->clear();
        kernel_ = nullptr;
        manager_ = nullptr;
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        capture_.reset();
        ResetAll();
    }

    static void ResetAll() {
        engine::SceneManager::ResetForTests();
        engine::Resources::ResetForTests();
        engine::GUI::ResetForTests();
        engine::Tags::ResetForTests();
        engine::Screen::ResetForTests();
        engine::Graphics::ResetForTests();
        Zintar::GameApplication::ResetForTests();
        Zintar::KernelTaskFactory::ResetForTests();
        Zintar::RoutineFactory::ResetForTests();
        Zintar::EnumerableAction::ResetForTests();
        SceneController::ResetForTests();
        Zintar::CoreLogger::ResetForTests();
    }

    // A scene whose root carries a controller named after the scene (or
    // `controllerName`; none when `withController` is false); `fill` adds more.
    static void AddScene(const std::string& name, std::function<void(engine::SceneObject& root)> fill = {},
                         bool withController = true) {
        engine::SceneManager::AddScene(name, [name, fill, withController] {
            engine::SceneObject* root = engine::SceneObject::Create(name + "Root");
            if (withController) root->AddComponent<SceneController>()->sceneName = name;
            if (fill) fill(*root);
        });
    }

    // The kernel, started blocking, with a scene manager configured by `configure`.
    Zintar::GameApplication* StartKernel(std::function<void(Zintar::SceneManager::SceneManager&)> configure = {}) {
        engine::SceneObject* object = engine::SceneObject::Create("Kernel");
        object->SetActive(false);
        auto* kernel = object->AddComponent<Zintar::GameApplication>();
        if (configure) {
            manager_ = object->AddComponent<Zintar::SceneManager::SceneManager>();
            configure(*manager_);
        }
        engine::DontDestroyOnLoad(object);
        object->SetActive(true);
        engine::Routine init = kernel->Init(true);
        while (init.MoveNext()) {
        }
        kernel_ = kernel;
        return kernel;
    }

    // A transition template (dormant, under the resources holder) of type T.
    template <class T = SceneTransition>
    T* TransitionTemplate(const std::string& path, std::function<void(T&)> configure = {}) {
        engine::Resources::AddTemplate(path, "Transition", [configure](engine::SceneObject& root) {
            auto* t = root.AddComponent<T>();
            if (configure) configure(*t);
        });
        return engine::Resources::Load<T>(path);
    }

    static void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Tick(dt);
    }

    // Subscribes to every event of the manager, recording "<event>:<scene>".
    void Record(Zintar::SceneManager::ISceneManager& manager) {
        auto add = [j = journal_](std::string event) {
            return [j, event](const std::string& scene) { j->push_back(event + ":" + scene); };
        };
        manager.SubscribeSceneRequested(add("Requested"));
        manager.SubscribeSceneLoadStarted(add("LoadStarted"));
        manager.SubscribeSceneLoaded(add("Loaded"));
        manager.SubscribeTransitionOutStarted(add("OutStarted"));
        manager.SubscribeTransitionOutEnded(add("OutEnded"));
        manager.SubscribeTransitionInStarted(add("InStarted"));
        manager.SubscribeTransitionInEnded(add("InEnded"));
    }

    // The SceneManager module's lines (Info, Debug, Notice...) in order, message only.
    std::vector<std::string> SceneLines() const {
        std::vector<std::string> out;
        for (const auto& entry : capture_->Entries()) {
            const auto at = entry.text.find(" SceneManager:");
            if (at != std::string::npos) out.push_back(entry.text.substr(at + 14));
        }
        return out;
    }
    bool Logged(const std::string& text) const { return capture_->Contains(text); }
    std::size_t Count(const std::string& text) const { return capture_->Count(text); }

    std::unique_ptr<engine::LogCapture> capture_;
    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
    Zintar::GameApplication* kernel_ = nullptr;
    Zintar::SceneManager::SceneManager* manager_ = nullptr;
};

}  // namespace scenetest
