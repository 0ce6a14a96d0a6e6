#pragma once
// A kernel made from its template (object pool, IoC root, kernel) over a real
// game database, the start-up's own binding tables installed, and frames
// stepped by hand. Every process-wide static the IoC layer touches starts clean.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../data/db/GameDbFixture.h"
#include "StepUntil.h"
#include "data/gamestate/GameStateModel.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/GameApplication.h"
#include "kernel/ioc/ContextBindings.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/ioc/GameContext.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IocRoot.h"
#include "kernel/ioc/MainContext.h"
#include "root/tables/StartupBindings.h"
#include "core/tasks/KernelTaskFactory.h"
#include "core/tasks/RoutineFactory.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/BindableTypes.h"
#include "platform/ioc/Context.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar::testing {

inline void ResetIocStatics() {
    GameApplication::ResetForTests();
    ContextBindings::ResetForTests();
    ioc::Context::ResetForTests();
    ioc::BindableTypes::ResetForTests();
    engine::TypeRegistry::ResetForTests();
    WelkSettingsData::ResetForTests();
    engine::Resources::ResetForTests();
    engine::SceneManager::ResetForTests();
    RoutineFactory::ResetForTests();
    KernelTaskFactory::ResetForTests();
    engine::BuildInfo::ResetForTests();
}

class IocTest : public zintar::testing::GameDbTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* KernelTemplate = "Framework/Zintar_Application";

    void SetUp() override {
        GameDbTest::SetUp();
        ResetIocStatics();
        db = std::shared_ptr<GameDB>(Start());
        StartupBindings::Install({.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
        engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
            root.AddComponent<ObjectPool>();
            root.AddComponent<IocRoot>();
            root.AddComponent<GameApplication>();
        });
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        ResetIocStatics();
        GameDbTest::TearDown();
    }

    // The kernel from its template, its start-up routine started (not blocking).
    GameApplication* StartKernel() {
        kernel = GameApplication::CreateOrGet();
        kernel->StartCoroutine(kernel->Init(false));
        return kernel;
    }
    void Frame() { engine::Engine::Instance().Tick(kFrame); }
    // Steps frames until the condition holds; false after `limit` frames.
    bool FramesUntil(const std::function<bool()>& condition, int limit = 120) {
        return zintar::testing::StepUntil(condition, {limit, kFrame});
    }
    // A started kernel whose start-up has finished (InitDone raised).
    void RunStartUp() {
        bool done = false;
        GameApplication::SubscribeInitDone([&done] { done = true; });
        StartKernel();
        ASSERT_TRUE(FramesUntil([&] { return done; })) << "the start-up did not finish";
    }

    IocRoot* Root() const { return kernel->GetComponent<IocRoot>(); }
    ioc::InjectionBinder& MainBinder() const { return Root()->MainContext()->injectionBinder(); }
    ioc::InjectionBinder& GameBinder() const { return Root()->GameRoot()->gameContext()->injectionBinder(); }

    std::shared_ptr<GameDB> db;
    GameApplication* kernel = nullptr;
};

}  // namespace Zintar::testing
