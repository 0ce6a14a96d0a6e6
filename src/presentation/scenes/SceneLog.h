#pragma once
// What the scene framework's classes share: its log lines (the logger module
// "SceneManager", formatted only when they pass its filters), the kernel's
// routine factory and readable type names.
#include <string>
#include <string_view>

#include "foundation/logging/CoreLogger.h"
#include "core/tasks/IRoutineFactory.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {
class IGameApplication;
}

namespace Zintar::SceneManager::SceneLog {

template <class... Args>
void Info(std::string_view format, const Args&... args) {
    const int module = LoggerModules::SceneManager();
    if (CoreLogger::IsLogged(CoreLogger::Severity::Info, module))
        CoreLogger::LogInfo(module, engine::TextFormat::Format(format, args...));
}
template <class... Args>
void Debug(std::string_view format, const Args&... args) {
    const int module = LoggerModules::SceneManager();
    if (CoreLogger::IsLogged(CoreLogger::Severity::Debug, module))
        CoreLogger::LogDebug(module, engine::TextFormat::Format(format, args...));
}
template <class... Args>
void Notice(std::string_view format, const Args&... args) {
    const int module = LoggerModules::SceneManager();
    if (CoreLogger::IsLogged(CoreLogger::Severity::Notice, module))
        CoreLogger::LogNotice(module, engine::TextFormat::Format(format, args...));
}
template <class... Args>
void Warning(std::string_view format, const Args&... args) {
    const int module = LoggerModules::SceneManager();
    if (CoreLogger::IsLogged(CoreLogger::Severity::Warning, module))
        CoreLogger::LogWarning(module, engine::TextFormat::Format(format, args...));
}
template <class... Args>
void Error(std::string_view format, const Args&... args) {
    const int module = LoggerModules::SceneManager();
    if (CoreLogger::IsLogged(CoreLogger::Severity::Error, module))
        CoreLogger::LogError(module, engine::TextFormat::Format(format, args...));
}

// The kernel; none before it exists.
IGameApplication* Kernel();
// The kernel's routine factory, whose routines outlive every scene; the
// shared routine factory (which also survives scene loads) when there is no kernel.
IRoutineFactory& KernelRoutines();
// A class name without its namespaces ("Zintar::SceneManager::SceneFadeOutIn" -> "SceneFadeOutIn").
std::string SimpleName(std::string_view typeName);

}  // namespace Zintar::SceneManager::SceneLog
