/*
 * Drives the process-wide logger through its public calls and compares what a recording provider
 * received as severity, module and message. A line passes the global switch, which holds back only
 * Info and Debug, and then a module threshold; unregistered names use the Default module's
 * threshold at index 0. Because this state is static, the fixture resets it around each test.
 * Later tests follow lines through the console provider to the engine's channels, check that
 * dropped lines are never built, and cover the rich-text tags.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingProvider.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

using Zintar::CoreLogger;
using Zintar::LoggerModules;
using zintar::testing::RecordedLine;
using zintar::testing::RecordingProvider;

namespace {

// Gives each test a fresh logger: only the Default module, thresholds at 0, the switch off, and a
// recorder in place of the console.
class CoreLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreLogger::ResetForTests();
        // Has to follow the reset, which installs the console provider and would displace the
        // recorder.
        recorder = zintar::testing::InstallRecorder();
    }
    void TearDown() override { CoreLogger::ResetForTests(); }

    // Shared with the logger, so a test can read the lines after they were sent.
    std::shared_ptr<RecordingProvider> recorder;
};

// One row per filtered severity, with its three logging forms.
struct SeverityRow {
    const char* name;
    int value;
    // True for severities that are dropped while CoreLogger::Enabled is false, whatever the
    // thresholds say.
    bool needsSwitch;
    // Plain function pointers are enough because the lambdas in Rows capture nothing.
    void (*byName)(std::string_view, std::string_view);
    void (*byIndex)(int, std::string_view);
    void (*byDefault)(std::string_view);
};

// Built at the first call and kept. The name doubles as the severity text expected in a recorded
// line, so it must match what the logger's outputs are recorded as.
const std::vector<SeverityRow>& Rows() {
    static const std::vector<SeverityRow> rows = {
        {"Info", CoreLogger::Severity::Info, true,
         [](std::string_view m, std::string_view s) { CoreLogger::LogInfo(m, s); },
         [](int i, std::string_view s) { CoreLogger::LogInfo(i, s); },
         [](std::string_view s) { CoreLogger::LogInfo(s); }},
        {"Debug", CoreLogger::Severity::Debug, true,
         [](std::string_view m, std::string_view s) { CoreLogger::LogDebug(m, s); },
         [](int i, std::string_view s) { CoreLogger::LogDebug(i, s); },
         [](std::string_view s) { CoreLogger::LogDebug(s); }},
        {"Notice", CoreLogger::Severity::Notice, false,
         [](std::string_view m, std::string_view s) { CoreLogger::LogNotice(m, s); },
         [](int i, std::string_view s) { CoreLogger::LogNotice(i, s); },
         [](std::string_view s) { CoreLogger::LogNotice(s); }},
        {"Warning", CoreLogger::Severity::Warning, false,
         [](std::string_view m, std::string_view s) { CoreLogger::LogWarning(m, s); },
         [](int i, std::string_view s) { CoreLogger::LogWarning(i, s); },
         [](std::string_view s) { CoreLogger::LogWarning(s); }},
        {"Error", CoreLogger::Severity::Error, false,
         [](std::string_view m, std::string_view s) { CoreLogger::LogError(m, s); },
         [](int i, std::string_view s) { CoreLogger::LogError(i, s); },
         [](std::string_view s) { CoreLogger::LogError(s); }},
        {"Critical", CoreLogger::Severity::Critical, false,
         [](std::string_view m, std::string_view s) { CoreLogger::LogCritical(m, s); },
         [](int i, std::string_view s) { CoreLogger::LogCritical(i, s); },
         [](std::string_view s) { CoreLogger::LogCritical(s); }},
    };
    return rows;
}

}  // namespace

TEST_F(CoreLoggerTest, FreshLoggerPassesNoticeAndAboveButDropsInfoAndDebugWhileSwitchIsOff) {
    const int tasks = CoreLogger::RegisterModule("Tasks");
    for (const auto& row : Rows()) {
        SCOPED_TRACE(row.name);
        recorder->Clear();
        row.byName("Tasks", "a");
        // No module of this name exists, so the line is filtered with Default's threshold of 0 but
        // recorded under the name given.
        row.byName("Unregistered", "b");
        row.byIndex(tasks, "c");
        row.byDefault("d");
        if (row.needsSwitch) {
            EXPECT_TRUE(recorder->Lines().empty());
        } else {
            EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{row.name, "Tasks", "a"},
                                                                    {row.name, "Unregistered", "b"},
                                                                    {row.name, "Tasks", "c"},
                                                                    {row.name, "Default", "d"}}));
        }
    }
}

TEST_F(CoreLoggerTest, EachSeverityPassesAtItsOwnValueAndIsDroppedJustAboveInEveryForm) {
    // With the switch on, Info and Debug depend on thresholds alone, so all six rows can share the
    // same checks.
    CoreLogger::Enabled = true;
    const int mod = CoreLogger::RegisterModule("Mod");
    for (const auto& row : Rows()) {
        SCOPED_TRACE(row.name);
        // By index and by registered name: the module's own threshold.
        CoreLogger::SetThreshold(mod, row.value);
        CoreLogger::SetThreshold(row.value + 1);  // Default stricter: must not matter for "Mod"
        // The recorder accumulates, so each phase starts empty. In the first round this also
        // removes the Debug line written when "Mod" was registered.
        recorder->Clear();
        row.byName("Mod", "n");
        row.byIndex(mod, "i");
        EXPECT_EQ(recorder->Lines(),
                  (std::vector<RecordedLine>{{row.name, "Mod", "n"}, {row.name, "Mod", "i"}}));

        // A severity passes when it is at least the threshold. Warning, at 500, passes with 500
        // and is dropped with 501.
        CoreLogger::SetThreshold(mod, row.value + 1);
        CoreLogger::SetThreshold(row.value);  // Default looser: must not let "Mod" through
        recorder->Clear();
        row.byName("Mod", "n");
        row.byIndex(mod, "i");
        EXPECT_TRUE(recorder->Lines().empty());

        // Default form and unregistered names filter with the Default module.
        row.byDefault("d");
        // "Ghost" stays unregistered throughout, so it follows Default's threshold and ignores
        // Mod's stricter one.
        row.byName("Ghost", "g");
        EXPECT_EQ(recorder->Lines(),
                  (std::vector<RecordedLine>{{row.name, "Default", "d"}, {row.name, "Ghost", "g"}}));
        CoreLogger::SetThreshold(row.value + 1);
        recorder->Clear();
        row.byDefault("d");
        row.byName("Ghost", "g");
        EXPECT_TRUE(recorder->Lines().empty());
    }
}

TEST_F(CoreLoggerTest, GlobalSwitchGatesOnlyInfoAndDebug) {
    for (const auto& row : Rows()) {
        SCOPED_TRACE(row.name);
        CoreLogger::Enabled = false;
        recorder->Clear();
        // All thresholds are 0 here, so only the switch can drop this line.
        row.byDefault("off");
        CoreLogger::Enabled = true;
        row.byDefault("on");
        std::vector<RecordedLine> expected;
        if (!row.needsSwitch) expected.push_back({row.name, "Default", "off"});
        expected.push_back({row.name, "Default", "on"});
        EXPECT_EQ(recorder->Lines(), expected);
    }
}

TEST_F(CoreLoggerTest, ThresholdAboveCriticalSilencesAModule) {
    CoreLogger::Enabled = true;
    const int quiet = CoreLogger::RegisterModule("Quiet");
    // One above Critical, the highest severity, so nothing that is filtered can pass.
    CoreLogger::SetThreshold(quiet, 701);
    // Registering with the switch on wrote a Debug line, which has to go before the recorder is
    // expected to be empty.
    recorder->Clear();
    for (const auto& row : Rows()) row.byIndex(quiet, "x");
    EXPECT_TRUE(recorder->Lines().empty());
}

TEST_F(CoreLoggerTest, UnregisteredNameFiltersWithDefaultButKeepsItsOwnName) {
    CoreLogger::Enabled = true;
    // Without a module argument the Default module's threshold is set. At 500, Info (200) is
    // dropped and Error (600) passes.
    CoreLogger::SetThreshold(500);
    CoreLogger::LogInfo("X", "dropped");
    CoreLogger::LogError("X", "kept");
    EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{"Error", "X", "kept"}}));
    EXPECT_EQ(CoreLogger::GetThreshold("X"), 500);
    // Asking for its threshold does not register it.
    EXPECT_EQ(CoreLogger::ModuleCount(), 1);
}

TEST_F(CoreLoggerTest, GeneralLogRoutesBySeverityBand) {
    struct Case {
        int severity;
        const char* output;
    };
    // Below 500 goes out as Debug, 500 to 599 as Warning, and 600 and above as Error. 499 and 599
    // pin the upper edges, and the last row shows that values beyond Critical are accepted.
    const Case cases[] = {{100, "Debug"},   {200, "Debug"}, {400, "Debug"}, {499, "Debug"}, {500, "Warning"},
                          {599, "Warning"}, {600, "Error"}, {700, "Error"}, {1000, "Error"}};
    // The Debug band is subject to the switch, so it must be on for the first rows to produce
    // output.
    CoreLogger::Enabled = true;
    const int scene = LoggerModules::SceneManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.severity);
        recorder->Clear();
        CoreLogger::Log(c.severity, "SceneManager", "n");
        CoreLogger::Log(c.severity, scene, "i");
        EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{c.output, "SceneManager", "n"},
                                                                {c.output, "SceneManager", "i"}}));
    }
}

TEST_F(CoreLoggerTest, GeneralLogOfNoticeIsADebugLineDroppedWhileSwitchIsOff) {
    // LogNotice would pass with the switch off, but the general form sends 400 out as Debug, which
    // the switch holds back. The 700 below goes out as Error and is not affected.
    CoreLogger::Log(400, "SceneManager", "m");
    CoreLogger::Log(700, "SceneManager", "boom");
    EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{"Error", "SceneManager", "boom"}}));
}

TEST_F(CoreLoggerTest, GeneralLogAlsoFiltersWithTheTargetSeverity) {
    // Critical goes out as Error, so a module at 650 drops it.
    CoreLogger::SetThreshold("Strict", 650);
    // 700 passes the threshold of 650, but the line goes out as Error, whose 600 does not.
    // LogCritical filters with 700 alone and gets through.
    CoreLogger::Log(700, "Strict", "lost");
    CoreLogger::LogCritical("Strict", "kept");
    EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{"Critical", "Strict", "kept"}}));
}

TEST_F(CoreLoggerTest, LogOfExceptionIsAnErrorWithItsMessage) {
    CoreLogger::Log("Net", std::runtime_error("socket closed"));
    EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{"Error", "Net", "socket closed"}}));
}

TEST_F(CoreLoggerTest, ByIndexOutputLooksUpTheModuleNameAtCallTime) {
    const int a = CoreLogger::RegisterModule("Alpha");
    const int b = CoreLogger::RegisterModule("Beta");
    // The indices are used out of registration order, so a name remembered from the last
    // registration or the last call would show up in the wrong line.
    CoreLogger::LogWarning(b, "1");
    CoreLogger::LogWarning(a, "2");
    CoreLogger::LogWarning(0, "3");
    EXPECT_EQ(recorder->Lines(),
              (std::vector<RecordedLine>{
                  {"Warning", "Beta", "1"}, {"Warning", "Alpha", "2"}, {"Warning", "Default", "3"}}));
}

TEST_F(CoreLoggerTest, IndexNeverReturnedFailsLoudly) {
    // A fresh logger has only index 0. Any other index, negative ones included, throws before a
    // line is written, and reading or setting a threshold is just as strict.
    EXPECT_THROW(CoreLogger::LogError(5, "x"), std::out_of_range);
    EXPECT_THROW(CoreLogger::LogError(-1, "x"), std::out_of_range);
    EXPECT_THROW(CoreLogger::SetThreshold(7, 100), std::out_of_range);
    EXPECT_THROW(CoreLogger::GetThreshold(100), std::out_of_range);
    EXPECT_TRUE(recorder->Lines().empty());
}

// --- modules ---

TEST_F(CoreLoggerTest, RegisteringLogsTheNewIndexAndRegisteringAgainReturnsItSilently) {
    CoreLogger::Enabled = true;
    const int tasks = CoreLogger::RegisterModule("Tasks");
    // Default holds index 0, so the first registered module gets 1.
    EXPECT_EQ(tasks, 1);
    // The announcement is an ordinary Debug line under the name "Logger". It is visible only
    // because the switch is on and Default's threshold is 0.
    EXPECT_EQ(recorder->Lines(),
              (std::vector<RecordedLine>{{"Debug", "Logger", "module Tasks registered as 1"}}));
    CoreLogger::SetThreshold(tasks, 600);
    recorder->Clear();
    EXPECT_EQ(CoreLogger::RegisterModule("Tasks"), tasks);
    // The 100 applies only when a module is created, so the 600 set above survives a repeated
    // registration.
    EXPECT_EQ(CoreLogger::RegisterModule("Tasks", 100), tasks);
    EXPECT_TRUE(recorder->Lines().empty());
    EXPECT_EQ(CoreLogger::GetThreshold(tasks), 600);
    EXPECT_EQ(CoreLogger::ModuleCount(), 2);
}

TEST_F(CoreLoggerTest, NamesAreCaseSensitive) {
    const int lower = CoreLogger::RegisterModule("tasks");
    const int upper = CoreLogger::RegisterModule("Tasks");
    EXPECT_NE(lower, upper);
    CoreLogger::SetThreshold(upper, 700);
    // "tasks" is a separate module and keeps its 0 although "Tasks" was set to 700.
    EXPECT_EQ(CoreLogger::GetThreshold("tasks"), 0);
}

TEST_F(CoreLoggerTest, NewModuleStartsWithTheDefaultThresholdOfThatMoment) {
    CoreLogger::SetThreshold(400);
    const int early = CoreLogger::RegisterModule("Early");
    CoreLogger::SetThreshold(600);
    const int late = CoreLogger::RegisterModule("Late");
    // The threshold is copied at registration. Raising Default to 600 afterwards does not reach
    // the module created at 400.
    EXPECT_EQ(CoreLogger::GetThreshold(early), 400);
    EXPECT_EQ(CoreLogger::GetThreshold(late), 600);
}

TEST_F(CoreLoggerTest, RegisterWithDefaultThresholdSetsOnlyANewModule) {
    CoreLogger::SetThreshold(300);
    const int m = CoreLogger::RegisterModule("M", 600);
    // The value given at registration wins over Default's current 300.
    EXPECT_EQ(CoreLogger::GetThreshold(m), 600);
    CoreLogger::SetThreshold(m, 400);
    EXPECT_EQ(CoreLogger::RegisterModule("M", 700), m);
    EXPECT_EQ(CoreLogger::GetThreshold("M"), 400);
}

TEST_F(CoreLoggerTest, SetThresholdByNameRegistersAnUnknownName) {
    CoreLogger::SetThreshold("Later", 600);
    // Default plus the new module: setting a threshold by name registers that name, unlike reading
    // one.
    EXPECT_EQ(CoreLogger::ModuleCount(), 2);
    // The unknown name got its own slot, so Default's threshold stays untouched.
    EXPECT_EQ(CoreLogger::GetThreshold(0), 0);
    // The owner registering it later finds the configured threshold.
    EXPECT_EQ(CoreLogger::RegisterModule("Later", 100), 1);
    EXPECT_EQ(CoreLogger::GetThreshold("Later"), 600);
    CoreLogger::LogWarning("Later", "dropped");
    CoreLogger::LogError("Later", "kept");
    EXPECT_EQ(recorder->Lines(), (std::vector<RecordedLine>{{"Error", "Later", "kept"}}));
}

TEST_F(CoreLoggerTest, FullTableWarnsReturnsDefaultAndAddsNothing) {
    // Starts at 1 because Default takes slot 0, and ends at 99, which fills all 100 slots.
    for (int i = 1; i < CoreLogger::MaxModules; ++i)
        ASSERT_EQ(CoreLogger::RegisterModule("m" + std::to_string(i)), i);
    EXPECT_EQ(CoreLogger::ModuleCount(), 100);
    EXPECT_EQ(CoreLogger::RegisterModule("m99"), 99);  // the last slot is an ordinary module
    // Each registration announces itself as Debug, but the switch is off, so the recorder is still
    // empty and the warning below stands alone.
    EXPECT_TRUE(recorder->Lines().empty());

    // The result is Default's index, so a caller that keeps it can go on logging, under Default's
    // name and threshold.
    EXPECT_EQ(CoreLogger::RegisterModule("extra"), 0);
    EXPECT_EQ(recorder->Lines(),
              (std::vector<RecordedLine>{
                  {"Warning", "Logger", "unable to register module extra - too many modules already!"}}));
    EXPECT_EQ(CoreLogger::ModuleCount(), 100);

    // With the table full, a new name falls back to the Default module.
    CoreLogger::SetThreshold("another", 650);
    EXPECT_EQ(CoreLogger::GetThreshold(0), 650);
    EXPECT_EQ(CoreLogger::GetThreshold(99), 0);
    // The fallback does not apply the given 100, so a module that found no room cannot loosen
    // Default's 650.
    EXPECT_EQ(CoreLogger::RegisterModule("third", 100), 0);
    EXPECT_EQ(CoreLogger::GetThreshold(0), 650);
    EXPECT_EQ(CoreLogger::ModuleCount(), 100);
}

TEST_F(CoreLoggerTest, ModulesWalkInIndexOrderAndSeeModulesAddedDuringTheWalk) {
    LoggerModules::Register();
    std::vector<std::string> seen;
    for (const auto& name : CoreLogger::Modules()) {
        seen.push_back(name);
        // The walk must cope with the table growing under it: the new module takes index 7 and is
        // still reached.
        if (name == "InputSystem") CoreLogger::RegisterModule("AddedDuringWalk");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Default", "SceneManager", "SocialServices", "AssetManager",
                                              "GameApplication", "Tasks", "InputSystem", "AddedDuringWalk"}));
    // Every use starts a new walk.
    std::vector<std::string> again;
    for (const auto& name : CoreLogger::Modules()) again.push_back(name);
    // The second walk finds the added module already present at index 7, so the lists match.
    EXPECT_EQ(again, seen);
}

TEST_F(CoreLoggerTest, FrameworkModulesGetIndicesOneToSixOnAFreshLogger) {
    // The first of these calls registers all six modules in a fixed order, so the indices do not
    // depend on which accessor is used first.
    EXPECT_EQ(LoggerModules::SceneManager(), 1);
    EXPECT_EQ(LoggerModules::SocialServices(), 2);
    EXPECT_EQ(LoggerModules::AssetManager(), 3);
    EXPECT_EQ(LoggerModules::GameApplication(), 4);
    EXPECT_EQ(LoggerModules::Tasks(), 5);
    EXPECT_EQ(LoggerModules::InputSystem(), 6);
    EXPECT_EQ(CoreLogger::ModuleCount(), 7);
}

TEST_F(CoreLoggerTest, FrameworkModulesFindNamesAlreadyRegistered) {
    CoreLogger::RegisterModule("Tasks");
    // "Tasks" keeps the index it was given earlier, and the others take the next free ones in
    // their usual order.
    EXPECT_EQ(LoggerModules::Tasks(), 1);
    EXPECT_EQ(LoggerModules::SceneManager(), 2);
    // Only two accessors were called, yet all six framework modules exist beside Default.
    EXPECT_EQ(CoreLogger::ModuleCount(), 7);
}

TEST(CoreLoggerSeverity, ParseSeverityIsExactAndCaseSensitive) {
    struct Case {
        const char* text;
        int value;
    };
    // A text that is not an exact name gives 100, the lowest severity. Case, surrounding blanks
    // and digits all count as a mismatch, so "500" is 100 and not 500.
    const Case cases[] = {{"Trace", 100},   {"Info", 200},  {"Debug", 300},    {"Notice", 400},
                          {"Warning", 500}, {"Error", 600}, {"Critical", 700}, {"warning", 100},
                          {"WARNING", 100}, {"", 100},      {" Warning", 100}, {"Warning ", 100},
                          {"Fatal", 100},   {"500", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CoreLogger::Severity::ParseSeverity(c.text), c.value);
        EXPECT_EQ(CoreLogger::Severity::ParseSeverity(std::string(c.text)), c.value);
    }
    // Building a string_view from a null pointer is undefined, so the pointer form has to catch it
    // first.
    EXPECT_EQ(CoreLogger::Severity::ParseSeverity(static_cast<const char*>(nullptr)), 100);
}

TEST(CoreLoggerSeverity, ValuesAndOrder) {
    EXPECT_EQ(CoreLogger::Severity::Trace, 100);
    EXPECT_LT(CoreLogger::Severity::Info, CoreLogger::Severity::Debug);
    EXPECT_EQ(CoreLogger::Severity::Info, 200);
    EXPECT_EQ(CoreLogger::Severity::Debug, 300);
    EXPECT_EQ(CoreLogger::Severity::Critical, 700);
    EXPECT_EQ(CoreLogger::MaxModules, 100);
}

// --- the "logger" configuration ---
//
// The kernel applies the document in two passes: every registered module gets
// the "Default" entry's threshold (0 without one), then each entry is set by
// name. This helper does exactly that through the logger's public operations,
// so these tests pin what the kernel relies on.
namespace {
using ConfigEntries = std::vector<std::pair<std::string, std::string>>;

void ApplyLoggerDocument(const ConfigEntries& entries) {
    // Stays 0 when the document has no "Default" entry, which lets everything through as far as
    // thresholds go.
    int base = 0;
    // The base is looked for in the whole document first, so the position of the "Default" entry
    // does not matter.
    for (const auto& [key, value] : entries)
        if (key == CoreLogger::DefaultModuleName) base = CoreLogger::Severity::ParseSeverity(value);
    // The names are copied first, so the loop that sets thresholds does not walk the live module
    // table while changing it.
    std::vector<std::string> names;
    for (const auto& name : CoreLogger::Modules()) names.push_back(name);
    for (const auto& name : names) CoreLogger::SetThreshold(name, base);
    CoreLogger::SetThreshold(base);
    // Runs last so that a module's own entry overrides the base. A name not yet registered is
    // registered here.
    for (const auto& [key, value] : entries)
        CoreLogger::SetThreshold(key, CoreLogger::Severity::ParseSeverity(value));
}
}  // namespace

TEST_F(CoreLoggerTest, ConfigurationSetsBaseThenEntriesAndRegistersUnknownNames) {
    LoggerModules::Register();
    ApplyLoggerDocument({{"Default", "Warning"}, {"Tasks", "Debug"}, {"NotYetThere", "Error"}});
    for (const auto& name : CoreLogger::Modules()) {
        SCOPED_TRACE(name);
        // Tasks and NotYetThere have entries of their own; the rest got the base from "Warning",
        // 500.
        const int expected = name == "Tasks" ? 300 : name == "NotYetThere" ? 600 : 500;
        EXPECT_EQ(CoreLogger::GetThreshold(name), expected);
    }
    // A module named only in the configuration keeps its threshold when its owner registers it.
    EXPECT_EQ(CoreLogger::RegisterModule("NotYetThere", 100), 7);
    // The configured 600 outlasts the owner's registration with 100. Its index is 7 because the
    // six framework modules took 1 to 6 first.
    EXPECT_EQ(CoreLogger::GetThreshold(7), 600);
    // A module registered afterwards starts from the Default module's threshold.
    EXPECT_EQ(CoreLogger::GetThreshold(CoreLogger::RegisterModule("Fresh")), 500);
}

TEST_F(CoreLoggerTest, ConfigurationWithoutDefaultFirstResetsEveryModuleToZero) {
    CoreLogger::SetThreshold(600);
    CoreLogger::SetThreshold("A", 700);
    CoreLogger::SetThreshold("B", 500);
    // The base is 0, so A falls from 700 to 0. B falls to 0 and then gets 400 from its entry, and
    // C is created by the second pass.
    ApplyLoggerDocument({{"B", "Notice"}, {"C", "warning"}});
    EXPECT_EQ(CoreLogger::GetThreshold(0), 0);
    EXPECT_EQ(CoreLogger::GetThreshold("A"), 0);
    EXPECT_EQ(CoreLogger::GetThreshold("B"), 400);
    EXPECT_EQ(CoreLogger::GetThreshold("C"), 100);  // unknown severity name lets everything through
}

TEST_F(CoreLoggerTest, SecondConfigurationPassCoversModulesRegisteredInBetween) {
    const ConfigEntries doc = {{"Default", "Error"}, {"Tasks", "Notice"}};
    ApplyLoggerDocument(doc);
    CoreLogger::SetThreshold(CoreLogger::RegisterModule("Mid"), 100);  // an owner loosens its own module
    CoreLogger::SetThreshold("Tasks", 700);
    ApplyLoggerDocument(doc);
    // "Mid" has no entry, so the second pass puts it at the base of 600 and its owner's 100 is
    // lost.
    EXPECT_EQ(CoreLogger::GetThreshold("Mid"), 600);
    // The document's value replaces the 700 set in between.
    EXPECT_EQ(CoreLogger::GetThreshold("Tasks"), 400);
}

// --- providers ---

TEST_F(CoreLoggerTest, ProviderOutputsAreReadOnceAtInstallation) {
    // One request for each of the seven severities, Trace included, made when the fixture
    // installed the recorder.
    EXPECT_EQ(recorder->OutputRequests(), 7);
    for (const auto& row : Rows()) row.byDefault("x");
    // Logging uses the outputs kept since installation, so a provider that later returned
    // different ones would not be asked.
    EXPECT_EQ(recorder->OutputRequests(), 7);
    EXPECT_EQ(CoreLogger::Provider(), recorder);
}

TEST_F(CoreLoggerTest, ProviderPropertyReinstallsOnlyADifferentProvider) {
    CoreLogger::Provider(recorder);
    // Assigning the provider already in place does nothing, so the count does not move.
    EXPECT_EQ(recorder->OutputRequests(), 7);
    auto second = std::make_shared<RecordingProvider>();
    CoreLogger::Provider(second);
    EXPECT_EQ(second->OutputRequests(), 7);
    EXPECT_EQ(CoreLogger::Provider(), second);
    CoreLogger::LogError("m");
    // Replacing the provider cuts the old one off completely; a line goes to one provider only.
    EXPECT_TRUE(recorder->Lines().empty());
    EXPECT_EQ(second->Lines().size(), 1u);
    // SetProvider always installs anew.
    CoreLogger::SetProvider(second);
    // Another round of seven requests, although the provider is the same.
    EXPECT_EQ(second->OutputRequests(), 14);
}

TEST_F(CoreLoggerTest, ResetGivesAFreshLoggerWithTheConsoleProvider) {
    CoreLogger::Enabled = true;
    CoreLogger::RegisterModule("Gone");
    CoreLogger::SetThreshold(600);
    CoreLogger::ResetForTests();
    EXPECT_FALSE(CoreLogger::Enabled);
    EXPECT_EQ(CoreLogger::ModuleCount(), 1);
    EXPECT_EQ(CoreLogger::GetThreshold(0), 0);
    // The cast gives null for any other provider type, so this checks the concrete class and not
    // just that some provider is set.
    EXPECT_NE(std::dynamic_pointer_cast<Zintar::EngineLoggerProvider>(CoreLogger::Provider()), nullptr);
    EXPECT_EQ(LoggerModules::Tasks(), 5);  // framework modules register again on the fresh logger
}

// --- console provider ---

TEST_F(CoreLoggerTest, ConsoleLinesHaveEighteenBlanksAndTheSeverityChannel) {
    struct Case {
        const char* severity;
        // Each of these members returns the function that writes the line, so the loop calls
        // twice: once to get it and once with module and message.
        Zintar::LogAction (Zintar::EngineLoggerProvider::*output)();
        engine::LogChannel channel;
    };
    const Case cases[] = {
        {"Trace", &Zintar::EngineLoggerProvider::LogTrace, engine::LogChannel::Message},
        {"Info", &Zintar::EngineLoggerProvider::LogInfo, engine::LogChannel::Message},
        {"Debug", &Zintar::EngineLoggerProvider::LogDebug, engine::LogChannel::Message},
        {"Notice", &Zintar::EngineLoggerProvider::LogNotice, engine::LogChannel::Message},
        {"Warning", &Zintar::EngineLoggerProvider::LogWarning, engine::LogChannel::Warning},
        {"Error", &Zintar::EngineLoggerProvider::LogError, engine::LogChannel::Error},
        {"Critical", &Zintar::EngineLoggerProvider::LogCritical, engine::LogChannel::Error},
    };
    // The line begins with the engine time, so it is fixed here to make the text predictable.
    engine::Time::SetTime(12.5);
    Zintar::EngineLoggerProvider console;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.severity);
        // A new capture for each row keeps the check for exactly one entry independent of earlier
        // rows.
        engine::LogCapture capture;
        (console.*c.output)()("Tasks", "x");
        // The layout is time, severity, 18 blanks and module, then the message. Info, Debug and
        // Notice share the Message channel, so only the text tells them apart.
        const std::string expected =
            std::string("12.5:") + c.severity + ":" + std::string(18, ' ') + "Tasks:x";
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].channel, c.channel);
        EXPECT_EQ(capture.Entries()[0].text, expected);
    }
}

TEST_F(CoreLoggerTest, WarningThroughTheDefaultProviderReachesTheEngineWarningChannel) {
    CoreLogger::ResetForTests();  // back to the console provider
    // Created after the reset, just before logging, so that it sees the engine output of this test
    // alone.
    engine::LogCapture capture;
    engine::Time::SetTime(12.5);
    CoreLogger::LogWarning(LoggerModules::Tasks(), "x");
    EXPECT_EQ(capture.Lines(engine::LogChannel::Warning),
              std::vector<std::string>{"12.5:Warning:                  Tasks:x"});
    // The message is passed unchanged, line breaks and braces included.
    capture.Clear();
    // A whole number of seconds is printed without decimals: "0", not "0.0".
    engine::Time::SetTime(0);
    // A message without further arguments must not be treated as a format string, or "{0} {}"
    // would be read as fields to fill.
    CoreLogger::LogError("M", "a\nb {0} {}");
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error),
              std::vector<std::string>{"0:Error:                  M:a\nb {0} {}"});
}

// --- filtering before building ---

namespace {
// Counts how often fmt formats it.
struct Counted {
    // A pointer, so that a const or copied object still counts in the test's own variable.
    int* formats;
};
}  // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted& c, fmt::format_context& ctx) const {
        // Increments before printing, so the output shows how many times formatting has happened:
        // the first formatted line says 1.
        return fmt::formatter<int>::format(++*c.formats, ctx);
    }
};

TEST_F(CoreLoggerTest, FormattingAndLazyFormsBuildTheTextOnlyForALineThatPasses) {
    const int module = CoreLogger::RegisterModule("Queue");
    CoreLogger::SetThreshold(module, CoreLogger::Severity::Warning);
    int formats = 0;
    int built = 0;
    // A callable in place of a text is run only if the line passes, which spares the cost of
    // building a message that would be dropped.
    auto text = [&] {
        ++built;
        return std::string("lazy");
    };
    // Dropped by the switch (Info) and by the threshold (Notice), by index and by name.
    CoreLogger::LogInfo(module, "task {} done", Counted{&formats});
    // Notice is 400 and the module's threshold is 500, so this is dropped without formatting.
    CoreLogger::LogNotice("Queue", "task {} done", Counted{&formats});
    CoreLogger::LogNotice(module, text);
    CoreLogger::LogNotice("Queue", text);
    // Raises Default to 700, above Error's 600, so the form without a module is dropped as well.
    CoreLogger::SetThreshold(CoreLogger::Severity::Critical);
    CoreLogger::LogError(text);  // the Default module's threshold
    EXPECT_EQ(formats, 0);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(recorder->Lines().empty());

    CoreLogger::Enabled = true;
    // With the switch on and the module at 0, both filters that dropped the earlier lines are now
    // open for "Queue".
    CoreLogger::SetThreshold(module, 0);
    CoreLogger::LogInfo(module, "task {} done in {} s", Counted{&formats}, 0.5);
    CoreLogger::LogWarning("Queue", text);
    // Default is still at 700, and Critical passes because equal values do.
    CoreLogger::LogCritical(text);
    EXPECT_EQ(formats, 1);
    // Two lazy lines passed and each built its text once. The four dropped ones added nothing.
    EXPECT_EQ(built, 2);
    ASSERT_EQ(recorder->Lines().size(), 3u);
    EXPECT_EQ(recorder->Lines()[0].message, "task 1 done in 0.5 s");
    EXPECT_EQ(recorder->Lines()[0].module, "Queue");
    EXPECT_EQ(recorder->Lines()[1].message, "lazy");
    EXPECT_EQ(recorder->Lines()[2].module, CoreLogger::DefaultModuleName);
}

TEST_F(CoreLoggerTest, IsLoggedAnswersAsTheFiltersDo) {
    const int module = CoreLogger::RegisterModule("M");
    CoreLogger::SetThreshold(module, CoreLogger::Severity::Notice);
    // Debug is stopped twice here, by the switch and by the threshold of 400.
    EXPECT_FALSE(CoreLogger::IsLogged(CoreLogger::Severity::Debug, module));
    EXPECT_TRUE(CoreLogger::IsLogged(CoreLogger::Severity::Notice, module));
    EXPECT_TRUE(CoreLogger::IsLogged(CoreLogger::Severity::Notice, "M"));
    EXPECT_FALSE(CoreLogger::IsLogged(CoreLogger::Severity::Info, "never registered"));  // switch off
    CoreLogger::Enabled = true;
    EXPECT_TRUE(CoreLogger::IsLogged(CoreLogger::Severity::Info, "never registered"));  // Default's threshold 0
    // The switch is on by now, so only the module's threshold is left to refuse Info.
    EXPECT_FALSE(CoreLogger::IsLogged(CoreLogger::Severity::Info, module));
    // An unknown index throws here just as it does when logging, instead of answering false.
    EXPECT_THROW(CoreLogger::IsLogged(CoreLogger::Severity::Error, 99), std::out_of_range);
}

TEST_F(CoreLoggerTest, TheConsoleProviderDropsWhatTheReleaseConsoleDropsAndKeepsWarnings) {
    CoreLogger::ResetForTests();  // the console provider
    engine::LogCapture capture;
    // Taken after the capture exists, so the filter wraps the capture and lines that pass still
    // reach it.
    auto inner = engine::Debug::GetSink();
    engine::Debug::SetSink(std::make_shared<engine::ReleaseConsoleFilter>(inner));
    EXPECT_FALSE(engine::Debug::IsLogged(engine::LogChannel::Message));
    EXPECT_TRUE(engine::Debug::IsLogged(engine::LogChannel::Warning));
    int built = 0;
    // A Notice passes the module filter and goes to the Message channel, which the release filter
    // drops.
    CoreLogger::LogNotice("M", [&] {
        ++built;
        return std::string("notice");
    });
    CoreLogger::LogWarning("M", "warning");
    // Takes the filter out again before the capture goes out of scope, so it is not left
    // installed.
    engine::Debug::SetSink(inner);
    EXPECT_EQ(built, 1);  // the module logger passes it; the console does not write it
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Message).empty());
    EXPECT_EQ(capture.Lines(engine::LogChannel::Warning).size(), 1u);
}

// --- rich-text decorations ---

TEST(StringLoggingExtensions, TagsWrapTheText) {
    EXPECT_EQ(StringLoggingExtensions::Colored("hi", Colors::darkblue), "<color=darkblue>hi</color>");
    EXPECT_EQ(StringLoggingExtensions::Colored("hi", Colors::aqua), "<color=aqua>hi</color>");
    EXPECT_EQ(StringLoggingExtensions::Colored("hi", Colors::yellow), "<color=yellow>hi</color>");
    // A colour given as text goes into the tag unchanged, which allows hex codes beside the named
    // colours.
    EXPECT_EQ(StringLoggingExtensions::Colored("hi", "#ff0000"), "<color=#ff0000>hi</color>");
    EXPECT_EQ(StringLoggingExtensions::Sized("hi", 14), "<size=14>hi</size>");
    EXPECT_EQ(StringLoggingExtensions::Bold("hi"), "<b>hi</b>");
    // An empty text still gets both tags.
    EXPECT_EQ(StringLoggingExtensions::Italics(""), "<i></i>");
    // The inner call's result is treated as plain text, so the tags nest and close in reverse
    // order.
    EXPECT_EQ(StringLoggingExtensions::Bold(StringLoggingExtensions::Colored("t", Colors::red)),
              "<b><color=red>t</color></b>");
}

TEST(StringLoggingExtensions, ColourNamesFollowTheEnumerationValues) {
    // The position of each name is the numeric value of its enumerator, so inserting a colour in
    // the middle of the enumeration breaks this table.
    const char* names[] = {"aqua",  "black",  "blue",      "brown",  "cyan",    "darkblue", "fuchsia",
                           "green", "grey",   "lightblue", "lime",   "magenta", "maroon",   "navy",
                           "olive", "purple", "red",       "silver", "teal",    "white",    "yellow"};
    for (int i = 0; i < 21; ++i) {
        EXPECT_STREQ(StringLoggingExtensions::ColorName(static_cast<Colors>(i)), names[i]);
    }
    // 21 is one past the last colour, 20. It is refused instead of being used to index the name
    // table.
    EXPECT_THROW(StringLoggingExtensions::ColorName(static_cast<Colors>(21)), std::invalid_argument);
}
