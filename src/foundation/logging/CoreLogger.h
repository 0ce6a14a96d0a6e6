#pragma once
// The framework's module logger: one process-wide facility. Every line has a
// severity and a module; each module has its own threshold, and Info/Debug
// lines also need the global switch `Enabled`. Lines that pass go to the
// installed provider (the engine console by default).
//
// A line's text costs nothing when the line is filtered out only if it is not
// built first: give the format and its arguments to the formatting forms
// (LogDebug(module, "done with {}", name)), which format after the filters,
// or ask IsLogged before building a costly message.
#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zintar {

// (module name, message)
using LogAction = std::function<void(std::string_view moduleName, std::string_view message)>;

class CoreLogger {
public:
    struct Severity {
        static constexpr int Trace = 100;
        static constexpr int Info = 200;
        static constexpr int Debug = 300;
        static constexpr int Notice = 400;
        static constexpr int Warning = 500;
        static constexpr int Error = 600;
        static constexpr int Critical = 700;

        // Exact, case-sensitive names; anything else (empty or null included) is Trace.
        static int ParseSeverity(std::string_view name);
        static int ParseSeverity(const char* name);
    };

    struct Module {
        std::string Name;
        int Threshold = 0;
    };

    class ILoggerProvider {
    public:
        virtual ~ILoggerProvider() = default;
        virtual LogAction LogTrace() = 0;
        virtual LogAction LogInfo() = 0;
        virtual LogAction LogDebug() = 0;
        virtual LogAction LogNotice() = 0;
        virtual LogAction LogWarning() = 0;
        virtual LogAction LogError() = 0;
        virtual LogAction LogCritical() = 0;
    };

    static constexpr int MaxModules = 100;
    static constexpr const char* DefaultModuleName = "Default";

    // The global switch for Info and Debug lines; off at start.
    static bool Enabled;

    // --- logging, three forms each: by module name, by module index, Default module ---
#ifdef LOG_TRACE
    // Trace bypasses every filter. Present only in builds that define LOG_TRACE;
    // use the CORE_LOG_TRACE macro so that other builds drop the call and its arguments.
    static void LogTrace(std::string_view moduleName, std::string_view message) { TraceByName(moduleName, message); }
    static void LogTrace(int moduleIndex, std::string_view message) { TraceByIndex(moduleIndex, message); }
    static void LogTrace(std::string_view message) { TraceByName(DefaultModuleName, message); }
#endif
    static void LogInfo(std::string_view moduleName, std::string_view message);
    static void LogInfo(int moduleIndex, std::string_view message);
    static void LogInfo(std::string_view message);
    static void LogDebug(std::string_view moduleName, std::string_view message);
    static void LogDebug(int moduleIndex, std::string_view message);
    static void LogDebug(std::string_view message);
    static void LogNotice(std::string_view moduleName, std::string_view message);
    static void LogNotice(int moduleIndex, std::string_view message);
    static void LogNotice(std::string_view message);
    static void LogWarning(std::string_view moduleName, std::string_view message);
    static void LogWarning(int moduleIndex, std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view moduleName, std::string_view message);
    static void LogError(int moduleIndex, std::string_view message);
    static void LogError(std::string_view message);
    static void LogCritical(std::string_view moduleName, std::string_view message);
    static void LogCritical(int moduleIndex, std::string_view message);
    static void LogCritical(std::string_view message);

    // The formatting forms, by module index and by module name: the text is
    // formatted only when the line passes the module's filters. The lazy
    // forms take a callable that returns the message instead.
#define ZINTAR_LOGGER_FORMAT_FORMS(Name, Level)                                                          \
    template <class... Args>                                                                             \
    requires(sizeof...(Args) > 0) static void Name(int moduleIndex, fmt::format_string<Args...> format,  \
                                                   Args&&... args) {                                     \
        if (IsLogged(Severity::Level, moduleIndex))                                                      \
            Name(moduleIndex, std::string_view(fmt::format(format, std::forward<Args>(args)...)));       \
    }                                                                                                    \
    template <class... Args>                                                                             \
    requires(sizeof...(Args) > 0) static void Name(std::string_view moduleName,                          \
                                                   fmt::format_string<Args...> format, Args&&... args) { \
        if (IsLogged(Severity::Level, moduleName))                                                       \
            Name(moduleName, std::string_view(fmt::format(format, std::forward<Args>(args)...)));        \
    }                                                                                                    \
    /* The lazy forms: the callable builds the message only for a line that passes. */                   \
    template <std::invocable F>                                                                          \
    static void Name(int moduleIndex, F&& message) {                                                     \
        if (IsLogged(Severity::Level, moduleIndex)) Name(moduleIndex, std::string_view(message()));      \
    }                                                                                                    \
    template <std::invocable F>                                                                          \
    static void Name(std::string_view moduleName, F&& message) {                                         \
        if (IsLogged(Severity::Level, moduleName)) Name(moduleName, std::string_view(message()));        \
    }                                                                                                    \
    template <std::invocable F>                                                                          \
    static void Name(F&& message) {                                                                      \
        if (IsLogged(Severity::Level, 0)) Name(std::string_view(message()));                             \
    }
    ZINTAR_LOGGER_FORMAT_FORMS(LogInfo, Info)
    ZINTAR_LOGGER_FORMAT_FORMS(LogDebug, Debug)
    ZINTAR_LOGGER_FORMAT_FORMS(LogNotice, Notice)
    ZINTAR_LOGGER_FORMAT_FORMS(LogWarning, Warning)
    ZINTAR_LOGGER_FORMAT_FORMS(LogError, Error)
    ZINTAR_LOGGER_FORMAT_FORMS(LogCritical, Critical)
#undef ZINTAR_LOGGER_FORMAT_FORMS

    // Whether a line of that severity (Info .. Critical) passes the module's
    // threshold and, for Info and Debug, the global switch. A name never
    // registered answers for the Default module, as logging by it does.
    static bool IsLogged(int severity, int moduleIndex);
    static bool IsLogged(int severity, std::string_view moduleName);

    // >= 600 goes out as Error, < 500 as Debug, 500..599 as Warning.
    static void Log(int severity, std::string_view moduleName, std::string_view message);
    static void Log(int severity, int moduleIndex, std::string_view message);
    // LogError with the exception's message.
    static void Log(std::string_view moduleName, const std::exception& exception);

    // --- modules and thresholds ---
    static int RegisterModule(std::string_view name);
    static int RegisterModule(std::string_view name, int defaultThreshold);
    // Registered names in index order, walked lazily: each step reads the
    // count anew, so modules registered during a walk are included.
    class ModuleSequence {
    public:
        struct Sentinel {};
        class Iterator {
        public:
            explicit Iterator(int index) : index_(index) {}
            const std::string& operator*() const;
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            bool operator==(Sentinel) const;

        private:
            int index_;
        };
        Iterator begin() const { return Iterator(0); }
        Sentinel end() const { return {}; }
    };
    static ModuleSequence Modules() { return {}; }
    static int ModuleCount();
    static int GetThreshold(int moduleIndex);
    static int GetThreshold(std::string_view moduleName);
    static void SetThreshold(int moduleIndex, int threshold);
    static void SetThreshold(std::string_view moduleName, int threshold);
    static void SetThreshold(int threshold);

    // --- providers ---
    static std::shared_ptr<ILoggerProvider> Provider();
    // Installs through SetProvider only when it differs from the installed one.
    static void Provider(std::shared_ptr<ILoggerProvider> provider);
    static void SetProvider(std::shared_ptr<ILoggerProvider> provider);

    // Back to the state of a fresh process: only "Default", switch off, console provider.
    static void ResetForTests();

private:
    static void TraceByName(std::string_view moduleName, std::string_view message);
    static void TraceByIndex(int moduleIndex, std::string_view message);
};

// The framework's own modules, registered at first use in this order.
// Writes each line to the engine's log: Warning on the warning channel, Error
// and Critical on the error channel, the rest as ordinary messages.
class EngineLoggerProvider final : public CoreLogger::ILoggerProvider {
public:
    LogAction LogTrace() override;
    LogAction LogInfo() override;
    LogAction LogDebug() override;
    LogAction LogNotice() override;
    LogAction LogWarning() override;
    LogAction LogError() override;
    LogAction LogCritical() override;
};

class LoggerModules {
public:
    static int SceneManager();
    static int SocialServices();
    static int AssetManager();
    static int GameApplication();
    static int Tasks();
    static int InputSystem();
    // Touches the class so its registrations have run.
    static void Register();
};

}  // namespace Zintar

// Compiles to nothing, arguments unevaluated, unless LOG_TRACE is defined.
#ifdef LOG_TRACE
#define CORE_LOG_TRACE(...) ::Zintar::CoreLogger::LogTrace(__VA_ARGS__)
#else
#define CORE_LOG_TRACE(...) ((void)0)
#endif

// Rich-text decorations understood by the engine console.
enum class Colors {
    aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime,
    magenta, maroon, navy, olive, purple, red, silver, teal, white, yellow
};

class StringLoggingExtensions {
public:
    static const char* ColorName(Colors colour);
    static std::string Colored(std::string_view text, Colors colour);
    static std::string Colored(std::string_view text, std::string_view colour);
    static std::string Sized(std::string_view text, int size);
    static std::string Bold(std::string_view text);
    static std::string Italics(std::string_view text);
};
