#pragma once
// Shared pieces of the kernel tests: clean process-wide state, a private
// content folder, a journal of every module-logger line (Debug switched on)
// and of the test components' own events, stepped frames, modules of chosen
// stages and timings, and a scripted dialog provider.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StepUntil.h"
#include "TempDir.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/logging/IConfigurationSource.h"
#include "core/services/ComponentService.h"
#include "core/services/Module.h"
#include "kernel/application/GameApplication.h"
#include "core/tasks/KernelTaskFactory.h"
#include "core/tasks/RoutineFactory.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "contracts/presentation/IGeneralDialogService.h"

namespace Zintar::testing {

using Journal = std::vector<std::string>;

// Every module-logger line as "<module>:<message>", in order.
class JournalProvider final : public CoreLogger::ILoggerProvider {
public:
    explicit JournalProvider(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    LogAction LogTrace() override { return Writer(); }
    LogAction LogInfo() override { return Writer(); }
    LogAction LogDebug() override { return Writer(); }
    LogAction LogNotice() override { return Writer(); }
    LogAction LogWarning() override { return Writer(); }
    LogAction LogError() override { return Writer(); }
    LogAction LogCritical() override { return Writer(); }

private:
    LogAction Writer() {
        auto journal = journal_;
        return [journal](std::string_view module, std::string_view message) {
            journal->push_back(std::string(module) + ":" + std::string(message));
        };
    }
    std::shared_ptr<Journal> journal_;
};

// A module of its own class (the container keys modules by class). Its
// initialisation journals "init <Id>", then waits `initSeconds` of game time
// and, when `release` is set, until it holds; "start <Id>" when started.
template <int Id>
class TestModule final : public engine::CopyableComponent<TestModule<Id>, Module> {
public:
    std::shared_ptr<Journal> journal;
    float initSeconds = 0;
    std::shared_ptr<bool> release;
    // Plays the IoC root's part: marks the kernel's IoC services ready when started.
    bool marksIocServicesReady = false;

    void StartModule() override {
        journal->push_back("start " + std::to_string(Id));
        if (marksIocServicesReady) {
            auto* kernel = this->sceneObject().template GetComponent<GameApplication>();
            kernel->IocServicesInitDone(true);
        }
    }

protected:
    engine::Routine ModuleInitializer() override {
        return Run(journal, initSeconds, release);
    }

private:
    static engine::Routine Run(std::shared_ptr<Journal> journal, float seconds, std::shared_ptr<bool> release) {
        journal->push_back("init " + std::to_string(Id));
        if (seconds > 0) co_yield engine::WaitForSeconds{seconds};
        while (release && !*release) co_yield nullptr;
        journal->push_back("inited " + std::to_string(Id));
    }
};

// A handle for the scripted dialog.
class TestDialogHandle final : public IModalHandle {
public:
    std::string Name() const override { return "GamePopups/GenericDialog"; }
};

// A general-dialog provider on the kernel object that records what it shows
// and lets a test press a button by its caption.
class ScriptedDialogService final : public engine::CopyableComponent<ScriptedDialogService, ComponentService>,
                                    public IGeneralDialogService {
public:
    struct Shown {
        GeneralDialogData data;
        bool isOverriding, isCloseOnOutSideTap, stacking;
    };
    std::vector<Shown> shown;

    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool isOverriding, bool isCloseOnOutSideTap,
                                       bool stacking) override {
        shown.push_back({data, isOverriding, isCloseOnOutSideTap, stacking});
        return std::make_shared<TestDialogHandle>();
    }
    // Presses the button of the last dialog; false when it has none of that caption.
    bool Press(const std::string& caption) {
        if (shown.empty()) return false;
        for (const auto& button : shown.back().data.buttons)
            if (button->caption == caption) {
                button->Dispatch();
                return true;
            }
        return false;
    }
};

struct KernelFixture : ::testing::Test {
    zintar::testing::TempDir content{"zintar-kernel-content"};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    void SetUp() override {
        ResetAll();
        engine::Application::SetContentPath(content.path());
        CoreLogger::SetProvider(std::make_shared<JournalProvider>(journal));
        CoreLogger::Enabled = true;
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        ResetAll();
    }
    static void ResetAll() {
        GameApplication::ResetForTests();
        engine::Resources::ResetForTests();
        engine::ComponentTypes::ResetForTests();
        engine::BuildInfo::ResetForTests();
        engine::SceneManager::ResetForTests();
        ConfigurationSource::ResetForTests();
        KernelTaskFactory::ResetForTests();
        RoutineFactory::ResetForTests();
    }

    // Writes a resource file under the content folder.
    void WriteResource(const std::string& relative, const std::string& text) {
        auto file = content.path() / "resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // The kernel template: registered in code with the builder's components.
    void AddKernelTemplate(std::function<void(engine::SceneObject&)> fill) {
        engine::Resources::AddTemplate("Framework/Zintar_Application", "Zintar_Application",
                                       [fill](engine::SceneObject& root) {
                                           root.AddComponent<GameApplication>();
                                           if (fill) fill(root);
                                       });
    }

    static void Frame(float dt = 0.1f) { engine::Engine::Instance().Tick(dt); }
    // Runs frames until the condition holds; false after `limit` frames.
    static bool FramesUntil(const std::function<bool()>& condition, int limit = 1000, float dt = 0.1f) {
        return zintar::testing::StepUntil(condition, {limit, dt});
    }

    // Journal lines on the module that contain the text.
    std::size_t CountLines(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(journal->begin(), journal->end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    bool Has(const std::string& text) const { return CountLines(text) > 0; }
    // Index of the first journal line containing the text; -1 when none.
    int IndexOf(const std::string& text) const {
        for (std::size_t i = 0; i < journal->size(); ++i)
            if ((*journal)[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    // The names of the queue's entries in the order they started.
    std::vector<std::string> QueueEntries() const {
        const std::string marker = ":starting task...";
        std::vector<std::string> names;
        for (const auto& line : *journal)
            if (auto at = line.find(marker); at != std::string::npos) names.push_back(line.substr(at + marker.size()));
        return names;
    }
};

}  // namespace Zintar::testing
