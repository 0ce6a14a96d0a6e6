/*
 * Routes log lines to the output functions of the installed provider and keeps the table of
 * modules and thresholds that decides which lines get through. A line enters by module name, by
 * index or for the Default module; Passes checks it against the threshold and the global switch,
 * and Emit calls the action cached for its slot, while trace lines go straight to Emit. One
 * LoggerState, created at first use, holds the table, the provider and the actions. A reset
 * rebuilds it in place under a new generation, which makes Framework register its modules again.
 * The console provider and the text markup helpers complete the code.
 */
#include "foundation/logging/CoreLogger.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace Zintar {

bool CoreLogger::Enabled = false;

namespace {

// The order is shared by three arrays indexed by slot: the cached actions, the severities in
// Passes and the outputs in ConsoleOutputs. A new slot must go into all of them at the same
// position, before kSlotCount.
enum Slot { kTrace, kInfo, kDebug, kNotice, kWarning, kError, kCritical, kSlotCount };

// The is_transparent tag here and std::equal_to<> in the map are both needed before find accepts a
// string_view against string keys.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct LoggerState {
    // Slots 0 to count - 1 are in use and slot 0 is always Default. The array never moves its
    // elements, so a Module reference stays valid while further modules are registered.
    std::array<CoreLogger::Module, CoreLogger::MaxModules> modules;
    int count = 0;
    // Name index; names never registered resolve to the Default module (slot 0).
    // Transparent lookup, so logging by name does not build a string per line.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> namesToModules;
    std::shared_ptr<CoreLogger::ILoggerProvider> provider;
    std::array<LogAction, kSlotCount> byName;
    // Bumped on every reset so cached module indices know to register again.
    int generation = 0;
};

LoggerState& NewState(int generation);

// Binds once to the storage inside NewState. A reset refills that same object, so the reference
// held here stays correct.
LoggerState& State() {
    static LoggerState& state = NewState(0);
    return state;
}

void InstallProvider(LoggerState& s, std::shared_ptr<CoreLogger::ILoggerProvider> provider);

LoggerState& NewState(int generation) {
    static LoggerState storage;
    // Assigning a blank state drops the old modules, index and provider together; the generation
    // has to be set after this, since the assignment puts it back to 0.
    storage = LoggerState{};
    storage.generation = generation;
    storage.modules[0] = {CoreLogger::DefaultModuleName, 0};
    storage.namesToModules.emplace(CoreLogger::DefaultModuleName, 0);
    storage.count = 1;
    // Passes the storage directly because State() may still be initializing its static through
    // this very call, and entering it again would be undefined behaviour.
    InstallProvider(storage, std::make_shared<EngineLoggerProvider>());
    return storage;
}

void InstallProvider(LoggerState& s, std::shared_ptr<CoreLogger::ILoggerProvider> provider) {
    s.provider = std::move(provider);
    // Tests the member, as the parameter has already been moved from.
    if (!s.provider) {
        // No provider: lines go nowhere rather than to the outputs of the one replaced.
        s.byName.fill(nullptr);
        return;
    }
    // The provider's outputs are read once, here.
    s.byName[kTrace] = s.provider->LogTrace();
    s.byName[kInfo] = s.provider->LogInfo();
    s.byName[kDebug] = s.provider->LogDebug();
    s.byName[kNotice] = s.provider->LogNotice();
    s.byName[kWarning] = s.provider->LogWarning();
    s.byName[kError] = s.provider->LogError();
    s.byName[kCritical] = s.provider->LogCritical();
}

// Reference access for index-based calls; a negative index or one at or above count throws instead
// of reading an unused slot.
const CoreLogger::Module& ModuleAt(int index) {
    auto& s = State();
    if (index < 0 || index >= s.count)
        throw std::out_of_range(fmt::format("CoreLogger: module index {} was never registered", index));
    return s.modules[static_cast<std::size_t>(index)];
}

int ThresholdOfName(std::string_view name) {
    auto& s = State();
    auto it = s.namesToModules.find(name);
    // An unknown name borrows only the threshold of slot 0. ByName still emits the line under the
    // name the caller gave.
    return s.modules[it == s.namesToModules.end() ? 0 : static_cast<std::size_t>(it->second)].Threshold;
}

void Emit(Slot slot, std::string_view moduleName, std::string_view message) {
    auto& action = State().byName[slot];
    // An empty action drops the line, which covers both a null provider and a provider that
    // returns no function for one severity.
    if (action) action(moduleName, message);
}

bool Passes(Slot slot, int threshold) {
    static constexpr std::array<int, kSlotCount> severities = {
        CoreLogger::Severity::Trace,   CoreLogger::Severity::Info,  CoreLogger::Severity::Debug,
        CoreLogger::Severity::Notice,  CoreLogger::Severity::Warning, CoreLogger::Severity::Error,
        CoreLogger::Severity::Critical};
    if ((slot == kInfo || slot == kDebug) && !CoreLogger::Enabled) return false;
    // The threshold is the lowest severity let through: at 500 a Warning (500) passes and a Notice
    // (400) does not. The initial threshold of 0 passes every slot that the switch does not hold
    // back.
    return threshold <= severities[slot];
}

void ByName(Slot slot, std::string_view moduleName, std::string_view message) {
    if (Passes(slot, ThresholdOfName(moduleName))) Emit(slot, moduleName, message);
}

void ByIndex(Slot slot, int moduleIndex, std::string_view message) {
    const auto& module = ModuleAt(moduleIndex);
    if (Passes(slot, module.Threshold)) Emit(slot, module.Name, message);
}

void ByDefault(Slot slot, std::string_view message) {
    if (Passes(slot, State().modules[0].Threshold)) Emit(slot, CoreLogger::DefaultModuleName, message);
}

}  // namespace

int CoreLogger::Severity::ParseSeverity(std::string_view name) {
    if (name == "Trace") return Trace;
    if (name == "Info") return Info;
    if (name == "Debug") return Debug;
    if (name == "Notice") return Notice;
    if (name == "Warning") return Warning;
    if (name == "Error") return Error;
    if (name == "Critical") return Critical;
    return Trace;
}

int CoreLogger::Severity::ParseSeverity(const char* name) {
    // Building a string_view from a null pointer is undefined, so null is answered before the
    // conversion.
    return name ? ParseSeverity(std::string_view(name)) : Trace;
}

void CoreLogger::TraceByName(std::string_view moduleName, std::string_view message) {
    Emit(kTrace, moduleName, message);
}
// Skips the filters but not the index check, so an unregistered index still throws.
void CoreLogger::TraceByIndex(int moduleIndex, std::string_view message) {
    Emit(kTrace, ModuleAt(moduleIndex).Name, message);
}

// Generates the name, index and Default forms of one severity, so that all three share the same
// filter path.
#define ZINTAR_LOGGER_FORMS(Name, Slot)                                                                \
    void CoreLogger::Name(std::string_view moduleName, std::string_view message) {                    \
        ByName(Slot, moduleName, message);                                                             \
    }                                                                                                  \
    void CoreLogger::Name(int moduleIndex, std::string_view message) { ByIndex(Slot, moduleIndex, message); } \
    void CoreLogger::Name(std::string_view message) { ByDefault(Slot, message); }

ZINTAR_LOGGER_FORMS(LogInfo, kInfo)
ZINTAR_LOGGER_FORMS(LogDebug, kDebug)
ZINTAR_LOGGER_FORMS(LogNotice, kNotice)
ZINTAR_LOGGER_FORMS(LogWarning, kWarning)
ZINTAR_LOGGER_FORMS(LogError, kError)
ZINTAR_LOGGER_FORMS(LogCritical, kCritical)
#undef ZINTAR_LOGGER_FORMS

void CoreLogger::Log(int severity, std::string_view moduleName, std::string_view message) {
    // The number only picks the form; the line is then filtered at that form's own severity. For
    // example, 450 goes out through LogDebug, so it needs Enabled and a threshold of at most 300.
    if (severity >= Severity::Error) LogError(moduleName, message);
    else if (severity < Severity::Warning) LogDebug(moduleName, message);
    else LogWarning(moduleName, message);
}

void CoreLogger::Log(int severity, int moduleIndex, std::string_view message) {
    if (severity >= Severity::Error) LogError(moduleIndex, message);
    else if (severity < Severity::Warning) LogDebug(moduleIndex, message);
    else LogWarning(moduleIndex, message);
}

void CoreLogger::Log(std::string_view moduleName, const std::exception& exception) {
    LogError(moduleName, exception.what());
}

namespace {
// Works on a plain number where Passes takes a slot. For the named severities both must agree,
// because the formatting forms ask IsLogged first and then call the plain form, which filters
// again through Passes. A number between the names, such as 250, is not subject to the switch.
bool SeverityPasses(int severity, int threshold) {
    if ((severity == CoreLogger::Severity::Info || severity == CoreLogger::Severity::Debug) &&
        !CoreLogger::Enabled)
        return false;
    return threshold <= severity;
}
}  // namespace

bool CoreLogger::IsLogged(int severity, int moduleIndex) {
    return SeverityPasses(severity, ModuleAt(moduleIndex).Threshold);
}
bool CoreLogger::IsLogged(int severity, std::string_view moduleName) {
    return SeverityPasses(severity, ThresholdOfName(moduleName));
}

int CoreLogger::RegisterModule(std::string_view name) {
    auto& s = State();
    // Registering a known name again returns its existing index and leaves its threshold alone.
    for (int i = 0; i < s.count; ++i)
        if (s.modules[static_cast<std::size_t>(i)].Name == name) return i;
    // A full table yields index 0, so the caller's lines go out under Default. The warning uses
    // the name form, which works whether or not "Logger" is registered.
    if (s.count >= MaxModules) {
        LogWarning("Logger", fmt::format("unable to register module {} - too many modules already!", name));
        return 0;
    }
    // Checked before the call so that the text is not formatted for a line that would be dropped.
    // The count is still the old one here, which equals the index about to be assigned.
    if (Passes(kDebug, ThresholdOfName("Logger")))
        LogDebug("Logger", fmt::format("module {} registered as {}", name, s.count));
    const int index = s.count;
    // Copies Default's threshold as it is now; later changes to Default do not reach this module.
    // Registered while Default is 500, it stays at 500 after Default moves to 600.
    s.modules[static_cast<std::size_t>(index)] = {std::string(name), s.modules[0].Threshold};
    s.namesToModules[std::string(name)] = index;
    ++s.count;
    return index;
}

int CoreLogger::RegisterModule(std::string_view name, int defaultThreshold) {
    const int before = State().count;
    const int index = RegisterModule(name);
    // A grown count is the sign of a new module. A known name keeps its threshold, and a full
    // table, which returns 0, does not overwrite Default's.
    if (State().count > before) State().modules[static_cast<std::size_t>(index)].Threshold = defaultThreshold;
    return index;
}

const std::string& CoreLogger::ModuleSequence::Iterator::operator*() const { return ModuleAt(index_).Name; }
bool CoreLogger::ModuleSequence::Iterator::operator==(Sentinel) const { return index_ >= State().count; }

int CoreLogger::ModuleCount() { return State().count; }

int CoreLogger::GetThreshold(int moduleIndex) { return ModuleAt(moduleIndex).Threshold; }
int CoreLogger::GetThreshold(std::string_view moduleName) { return ThresholdOfName(moduleName); }

void CoreLogger::SetThreshold(int moduleIndex, int threshold) {
    ModuleAt(moduleIndex);  // validates the index
    State().modules[static_cast<std::size_t>(moduleIndex)].Threshold = threshold;
}

void CoreLogger::SetThreshold(std::string_view moduleName, int threshold) {
    // Registers an unknown name first, so that it gets a threshold of its own.
    SetThreshold(RegisterModule(moduleName), threshold);
}

void CoreLogger::SetThreshold(int threshold) { State().modules[0].Threshold = threshold; }

std::shared_ptr<CoreLogger::ILoggerProvider> CoreLogger::Provider() { return State().provider; }

void CoreLogger::Provider(std::shared_ptr<ILoggerProvider> provider) {
    // Handing in the installed provider again does nothing here, whereas SetProvider reads its
    // outputs afresh.
    if (provider != State().provider) SetProvider(std::move(provider));
}

void CoreLogger::SetProvider(std::shared_ptr<ILoggerProvider> provider) { InstallProvider(State(), std::move(provider)); }

void CoreLogger::ResetForTests() {
    Enabled = false;
    // Read before NewState wipes the state, so the number keeps rising and cached module indices
    // are seen as stale.
    const int generation = State().generation + 1;
    NewState(generation);
}

// --- LoggerModules ---

namespace {
struct FrameworkModules {
    int generation = -1;
    int sceneManager = 0, socialServices = 0, assetManager = 0, gameApplication = 0, tasks = 0, inputSystem = 0;
};

// Indices are cached per generation. The initial -1 differs from the first generation, 0, so the
// first call registers; after a reset the next call does so again, as the old indices no longer
// name these modules.
const FrameworkModules& Framework() {
    static FrameworkModules modules;
    if (modules.generation != State().generation) {
        modules.generation = State().generation;
        modules.sceneManager = CoreLogger::RegisterModule("SceneManager");
        modules.socialServices = CoreLogger::RegisterModule("SocialServices");
        modules.assetManager = CoreLogger::RegisterModule("AssetManager");
        modules.gameApplication = CoreLogger::RegisterModule("GameApplication");
        modules.tasks = CoreLogger::RegisterModule("Tasks");
        modules.inputSystem = CoreLogger::RegisterModule("InputSystem");
    }
    return modules;
}
}  // namespace

int LoggerModules::SceneManager() { return Framework().sceneManager; }
int LoggerModules::SocialServices() { return Framework().socialServices; }
int LoggerModules::AssetManager() { return Framework().assetManager; }
int LoggerModules::GameApplication() { return Framework().gameApplication; }
int LoggerModules::Tasks() { return Framework().tasks; }
int LoggerModules::InputSystem() { return Framework().inputSystem; }
void LoggerModules::Register() { Framework(); }

// --- EngineLoggerProvider ---

namespace {
// The action keeps only the pointer to the severity name, so the text must outlive it; the
// literals passed by ConsoleOutputs do.
LogAction ConsoleOutput(const char* severityName, engine::LogChannel channel) {
    return [severityName, channel](std::string_view moduleName, std::string_view message) {
        if (!engine::Debug::IsLogged(channel)) return;  // the sink would drop it: do not build it
        engine::Debug::Write(channel, fmt::format("{}:{}:                  {}:{}", engine::Time::time(),
                                                  severityName, moduleName, message));
    };
}

const std::array<LogAction, kSlotCount>& ConsoleOutputs() {
    // One set per process, shared by every instance.
    static const std::array<LogAction, kSlotCount> outputs = {
        ConsoleOutput("Trace", engine::LogChannel::Message),   ConsoleOutput("Info", engine::LogChannel::Message),
        ConsoleOutput("Debug", engine::LogChannel::Message),   ConsoleOutput("Notice", engine::LogChannel::Message),
        ConsoleOutput("Warning", engine::LogChannel::Warning), ConsoleOutput("Error", engine::LogChannel::Error),
        ConsoleOutput("Critical", engine::LogChannel::Error)};
    return outputs;
}
}  // namespace

LogAction EngineLoggerProvider::LogTrace() { return ConsoleOutputs()[kTrace]; }
LogAction EngineLoggerProvider::LogInfo() { return ConsoleOutputs()[kInfo]; }
LogAction EngineLoggerProvider::LogDebug() { return ConsoleOutputs()[kDebug]; }
LogAction EngineLoggerProvider::LogNotice() { return ConsoleOutputs()[kNotice]; }
LogAction EngineLoggerProvider::LogWarning() { return ConsoleOutputs()[kWarning]; }
LogAction EngineLoggerProvider::LogError() { return ConsoleOutputs()[kError]; }
LogAction EngineLoggerProvider::LogCritical() { return ConsoleOutputs()[kCritical]; }

}  // namespace Zintar

// --- StringLoggingExtensions (global namespace, as the console's markup helpers) ---

const char* StringLoggingExtensions::ColorName(Colors colour) {
    // Same order as the Colors enum, whose value is the index: blue is 2 and gives the third name.
    // The two lists must change together.
    static constexpr std::array<const char*, 21> names = {
        "aqua", "black", "blue",   "brown",  "cyan",   "darkblue", "fuchsia", "green", "grey",  "lightblue", "lime",
        "magenta", "maroon", "navy", "olive", "purple", "red",  "silver", "teal", "white", "yellow"};
    // A negative value cast into the enum becomes a huge index, so the single upper bound check
    // rejects it too.
    const auto index = static_cast<std::size_t>(colour);
    if (index >= names.size()) throw std::invalid_argument("StringLoggingExtensions: unknown colour");
    return names[index];
}

std::string StringLoggingExtensions::Colored(std::string_view text, Colors colour) {
    return Colored(text, ColorName(colour));
}
std::string StringLoggingExtensions::Colored(std::string_view text, std::string_view colour) {
    return fmt::format("<color={}>{}</color>", colour, text);
}
std::string StringLoggingExtensions::Sized(std::string_view text, int size) {
    return fmt::format("<size={}>{}</size>", size, text);
}
std::string StringLoggingExtensions::Bold(std::string_view text) { return fmt::format("<b>{}</b>", text); }
std::string StringLoggingExtensions::Italics(std::string_view text) { return fmt::format("<i>{}</i>", text); }
