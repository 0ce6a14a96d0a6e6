/*
 * Prepares the game database during the kernel's start-up and shuts it down with the component.
 * ModuleInitializer hands the module to the static coroutine Initialize, which works in one pass
 * without yielding: it stores a new database, prepares it, and then either completes or reports
 * the cause and throws.
 */
#include "kernel/modules/GameDbInitializer.h"

#include <stdexcept>

#include "core/services/StartupFailure.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {

namespace {
constexpr const char* LogModule = "GameDbInitializer";
}

GameDbInitializer::GameDbInitializer(const GameDbInitializer& other)
    : engine::CopyableComponent<GameDbInitializer, Module>(other) {
    // The initialiser list copies only the base, so a copy starts without a database and never
    // shares the one of the module it was copied from.
    gameDB_.reset();
}

engine::Routine GameDbInitializer::ModuleInitializer() { return Initialize(engine::Ref<GameDbInitializer>(this)); }

engine::Routine GameDbInitializer::Initialize(engine::Ref<GameDbInitializer> self) {
    engine::Debug::Log("GameDbInitializer - ModuleInitializer start --------------------------------------------1");
    auto db = std::make_shared<Zintar::GameDB>();
    // Stored before it is prepared, so OnDestroyed can still terminate it when InitDB fails and
    // the throw below ends the routine.
    self->gameDB_ = db;
    const bool uploadTool = engine::Application::isEditor() &&
                            engine::SceneManager::GetActiveScene().name().find("Upload") != std::string::npos;
    if (uploadTool) {
        // The configuration-upload tool works on the shipped database in place.
        db->InitLocalDB();
    } else if (!db->InitDB()) {
        const std::string cause = "the game database could not be installed or upgraded (see the database's log lines)";
        StartupFailure::Report(cause);
        throw std::runtime_error(cause);
    }
    CoreLogger::LogDebug(LogModule, "done with Init");
    engine::Debug::Log("GameDbInitializer - ModuleInitializer end --------------------------------------------2");
    co_return;
}

void GameDbInitializer::OnApplicationPause(bool paused) {
    CoreLogger::LogDebug(LogModule,
                         [&] { return std::string("OnApplicationPause: ") + (paused ? "True" : "False"); });
}

void GameDbInitializer::OnDestroyed() {
    // Null when the module is destroyed before its initialisation ran.
    if (gameDB_) gameDB_->Terminate();
    Module::OnDestroyed();
}

}  // namespace Zintar
