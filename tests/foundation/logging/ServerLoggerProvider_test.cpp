/*
 * Runs the log sink against a real TCP listener on the loopback address and compares the exact
 * lines that arrive. Creating the sink puts it in front of the provider installed before it,
 * connects, sends one +node line per module and then a "provider set" line. From then on a log
 * call goes to the socket and, with pass-through, to the recorder that plays the replaced
 * provider. Trouble shows up in two places: connection problems as logger warnings in the
 * recorder, failed line sends on the engine log. Logger, engine and configuration state is shared
 * by the whole process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../platform/net/LoopbackListener.h"
#include "RecordingProvider.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/logging/IConfigurationSource.h"
#include "foundation/logging/ServerLoggerProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

using Zintar::CoreLogger;
using Zintar::LoggerModules;
using Zintar::ServerAddress;
using Zintar::ServerLoggerProvider;
using zintar::testing::LoopbackListener;
using zintar::testing::RecordedLine;
using zintar::testing::RecordingProvider;

namespace {

// Serves documents from a map that tests may edit after installation. Each lookup returns a copy
// of the current entry, so an edit takes effect at the next GetConfiguration call.
class MapConfiguration final : public Zintar::IConfigurationSource {
public:
    // The transparent comparator std::less<> lets find take the string_view id without building a
    // std::string first.
    std::map<std::string, nlohmann::json, std::less<>> documents;
    std::optional<nlohmann::json> GetConfiguration(std::string_view id) override {
        auto it = documents.find(id);
        if (it == documents.end()) return std::nullopt;
        return it->second;
    }
};

// A port nothing listens on (freed right after it was handed out).
int ClosedPort() {
    LoopbackListener probe;
    return probe.Port();
}

class ServerLoggerProviderTest : public ::testing::Test {
protected:
    // The order matters: old state is cleared first, and the recorder is in place before any sink
    // exists, because a sink keeps the provider it finds at its creation as oldProvider. The
    // configuration starts empty, so the port given to CreateSink is used unless a test saves or
    // configures another address.
    void SetUp() override {
        engine::Engine::ResetForTests();
        CoreLogger::ResetForTests();
        Zintar::ConfigurationSource::ResetForTests();
        config = std::make_shared<MapConfiguration>();
        Zintar::ConfigurationSource::Install(config);
        previous = zintar::testing::InstallRecorder();
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        CoreLogger::ResetForTests();
        Zintar::ConfigurationSource::ResetForTests();
    }

    // Adds the sink to an active scene object, which runs its creation step at once.
    ServerLoggerProvider* CreateSink(int port, bool passthrough = true, int sendTimeout = 1000) {
        auto* object = engine::SceneObject::Create("LogSink");
        return object->AddComponent<ServerLoggerProvider>(ServerAddress{"127.0.0.1", port}, passthrough,
                                                          sendTimeout);
    }
    // The sink on an inactive object: not created yet, so nothing connects.
    ServerLoggerProvider* UncreatedSink(ServerAddress defaultServer = {"127.0.0.1", 28777}) {
        auto* object = engine::SceneObject::Create("Dormant");
        // Must come before AddComponent: on an active object, adding the component would run its
        // creation step and connect at once.
        object->SetActive(false);
        return object->AddComponent<ServerLoggerProvider>(std::move(defaultServer), true, 1000);
    }
    // Builds the expected +node lines from the logger's module list at the time of the call, so
    // call it after the last RegisterModule. Its size plus one, for "provider set", is the number
    // of lines a fresh connection delivers, which tests use to read past the greeting.
    std::vector<std::string> Registrations() {
        std::vector<std::string> lines;
        for (const auto& name : CoreLogger::Modules()) lines.push_back("+node|" + name + "|ZintarLog");
        return lines;
    }

    // Shared with the installed configuration source, so changing its documents in a test changes
    // what the sink reads.
    std::shared_ptr<MapConfiguration> config;
    // The provider the sink replaces; with pass-through on, its lines show what was handed on.
    std::shared_ptr<RecordingProvider> previous;
    LoopbackListener server;
};

}  // namespace

TEST_F(ServerLoggerProviderTest, RegistersEveryModuleInIndexOrderThenSendsProviderSet) {
    LoggerModules::Register();
    CoreLogger::RegisterModule("Extra");
    // Thresholds and the switch do not hold back the registrations or "provider set".
    for (const auto& name : CoreLogger::Modules()) CoreLogger::SetThreshold(name, 800);
    // Registrations carry no time, so 3.5 is expected in the "provider set" line alone.
    engine::Time::SetTime(3.5);

    auto* sink = CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    auto expected = Registrations();
    EXPECT_EQ(expected.front(), "+node|Default|ZintarLog");
    EXPECT_EQ(expected.back(), "+node|Extra|ZintarLog");
    expected.push_back("+log|ZintarLog|ServerLoggerProvider|debug|3.5:provider set");
    EXPECT_EQ(server.ReadLines(expected.size()), expected);
    EXPECT_EQ(server.ReadAvailable(), "");

    EXPECT_TRUE(sink->IsConnected());
    // The cast compares both sides as ILoggerProvider pointers, since the address of a base part
    // may differ from that of the whole sink.
    EXPECT_EQ(CoreLogger::Provider().get(), static_cast<CoreLogger::ILoggerProvider*>(sink));
    EXPECT_EQ(sink->oldProvider(), previous);
    EXPECT_TRUE(sink->sceneObject().isPersistent());
    // With pass-through the replaced provider's Debug output got the line too, past the filters.
    EXPECT_EQ(previous->Lines(),
              (std::vector<RecordedLine>{{"Debug", "ServerLoggerProvider", "provider set"}}));
}

TEST_F(ServerLoggerProviderTest, LogLinesCarryModuleSeverityWordTimeAndMessage) {
    auto* sink = CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    // Reads past the registrations and "provider set", so that the later ReadLines calls start at
    // the lines this test logs.
    server.ReadLines(Registrations().size() + 1);
    // With the switch off, the Debug and Info lines the sink logs while connecting do not show up
    // in the other tests; here the lower severities have to get through.
    CoreLogger::Enabled = true;
    // The returned index works in place of the name in the log calls: tasks and "Tasks" both give
    // Tasks on the wire. LogDebug with only a message goes to Default.
    const int tasks = CoreLogger::RegisterModule("Tasks");
    server.ReadLines(1);  // the registration's own debug line, "module Tasks registered as 1"

    engine::Time::SetTime(3.5);
    CoreLogger::LogWarning(tasks, "x");
    CoreLogger::LogInfo("Net", "i");
    CoreLogger::LogDebug("d");
    CoreLogger::LogNotice("Tasks", "n");
    CoreLogger::LogError("Tasks", "e");
    CoreLogger::LogCritical("Tasks", "c");
    sink->LogTrace()("Deep", "t");  // the Trace output itself; the logger reaches it only in Trace builds
    // The clock moves between two lines to show that each line takes the time at which it is
    // logged, not that of the connection.
    engine::Time::SetTime(0.25);
    CoreLogger::LogError("Tasks", "later");
    EXPECT_EQ(server.ReadLines(8), (std::vector<std::string>{
                                       "+log|ZintarLog|Tasks|warning|3.5:x",
                                       "+log|ZintarLog|Net|info|3.5:i",
                                       "+log|ZintarLog|Default|debug|3.5:d",
                                       "+log|ZintarLog|Tasks|notice|3.5:n",
                                       "+log|ZintarLog|Tasks|error|3.5:e",
                                       "+log|ZintarLog|Tasks|critical|3.5:c",
                                       "+log|ZintarLog|Deep|trace|3.5:t",
                                       "+log|ZintarLog|Tasks|error|0.25:later",
                                   }));
}

TEST_F(ServerLoggerProviderTest, MessagesGoOutUnchangedExceptNonAsciiBecomesQuestionMarks) {
    CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    server.ReadLines(Registrations().size() + 1);
    // The | and {0} show that the message is neither escaped nor treated as a format string, even
    // though | also separates the fields of a line.
    CoreLogger::LogError("M", "two\r\nlines | {0}");
    // One question mark stands for a whole character, not for each byte: the 2-byte, 3-byte and
    // 4-byte sequences give one each, and so does the lone byte FF, which is not valid UTF-8.
    CoreLogger::LogError("Mödule", "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80 bad\xFF!");
    // The line break inside the message arrives as it was, so the server sees it as two lines.
    EXPECT_EQ(server.ReadLines(3),
              (std::vector<std::string>{"+log|ZintarLog|M|error|0:two", "lines | {0}",
                                        "+log|ZintarLog|M?dule|error|0:h?llo ? ? bad?!"}));
    // The replaced provider gets the text as it was.
    EXPECT_EQ(previous->Lines().back(),
              (RecordedLine{"Error", "Mödule", "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80 bad\xFF!"}));
}

TEST_F(ServerLoggerProviderTest, RegistrationOfANonAsciiModuleNameIsAscii) {
    // Registered before the sink exists, so the name goes out in the greeting as a +node line.
    CoreLogger::RegisterModule("Sc\xC3\xA8ne");
    CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    EXPECT_EQ(server.ReadLines(2),
              (std::vector<std::string>{"+node|Default|ZintarLog", "+node|Sc?ne|ZintarLog"}));
}

TEST_F(ServerLoggerProviderTest, PassthroughSendsAndPassesEveryLine) {
    CreateSink(server.Port(), /*passthrough=*/true);
    ASSERT_TRUE(server.Accept());
    server.ReadLines(Registrations().size() + 1);
    // The recorder already holds "provider set", which pass-through handed on during creation.
    previous->Clear();
    CoreLogger::LogWarning("A", "1");
    CoreLogger::LogError("B", "2");
    EXPECT_EQ(server.ReadLines(2),
              (std::vector<std::string>{"+log|ZintarLog|A|warning|0:1", "+log|ZintarLog|B|error|0:2"}));
    EXPECT_EQ(previous->Lines(), (std::vector<RecordedLine>{{"Warning", "A", "1"}, {"Error", "B", "2"}}));
}

TEST_F(ServerLoggerProviderTest, WithoutPassthroughLinesOnlyGoToTheServer) {
    auto* sink = CreateSink(server.Port(), /*passthrough=*/false);
    ASSERT_TRUE(server.Accept());
    auto expected = Registrations();
    expected.push_back("+log|ZintarLog|ServerLoggerProvider|debug|0:provider set");
    EXPECT_EQ(server.ReadLines(expected.size()), expected);
    CoreLogger::LogError("B", "2");
    EXPECT_EQ(server.ReadLines(1), std::vector<std::string>{"+log|ZintarLog|B|error|0:2"});
    // Not even "provider set" reached the replaced provider, although the sink still knows it.
    EXPECT_TRUE(previous->Lines().empty());
    // The installed outputs were built at installation; changing the setting later changes nothing.
    sink->passthrough = true;
    CoreLogger::LogError("B", "3");
    EXPECT_TRUE(previous->Lines().empty());
}

TEST_F(ServerLoggerProviderTest, NoServerListeningWarnsAndKeepsPassingLinesOn) {
    const int port = ClosedPort();
    // The capture has to exist before the sink, because the connection attempt and its failed send
    // happen inside CreateSink.
    engine::LogCapture capture;
    auto* sink = CreateSink(port);
    EXPECT_FALSE(sink->IsConnected());
    ASSERT_EQ(previous->Lines().size(), 1u);
    EXPECT_EQ(previous->Lines()[0].severity, "Warning");
    EXPECT_EQ(previous->Lines()[0].module, "ServerLoggerProvider");
    // rfind with position 0 looks for the text at the very start only, so this is a prefix test.
    // The rest of the message holds the system's error text and is checked by a search.
    EXPECT_EQ(previous->Lines()[0].message.rfind("failed to connect to socket: ", 0), 0u);
    EXPECT_NE(previous->Lines()[0].message.find("Connection refused"), std::string::npos);
    // The warning was logged while the unconnected socket was still held: its send failed.
    EXPECT_EQ(capture.Count("ServerLoggerProvider: socket.Send fail 1 "), 1u);

    // Both records are emptied so that the checks below see the effects of the next line alone.
    previous->Clear();
    capture.Clear();
    CoreLogger::LogError("A", "still here");
    EXPECT_EQ(previous->Lines(), (std::vector<RecordedLine>{{"Error", "A", "still here"}}));
    EXPECT_FALSE(capture.Contains("socket.Send fail"));  // no socket held any more: nothing is tried
}

TEST_F(ServerLoggerProviderTest, NoServerAndNoPassthroughDropsLines) {
    engine::LogCapture capture;
    // The engine message ends in 2 without pass-through and in 1 with it, so the digit tells
    // whether the line was lost or still handed on.
    CreateSink(ClosedPort(), /*passthrough=*/false);
    // The connection warning itself went to the unconnected socket only.
    EXPECT_EQ(capture.Count("ServerLoggerProvider: socket.Send fail 2 "), 1u);
    EXPECT_TRUE(previous->Lines().empty());
    capture.Clear();
    CoreLogger::LogError("A", "lost");
    EXPECT_TRUE(previous->Lines().empty());
    // With no socket held and no pass-through, the line disappears without an engine message.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ServerLoggerProviderTest, LinesLoggedWhileConnectingFailToSendAndStillPassThrough) {
    // Set before the sink is created, so that the sink's own Debug and Info lines about connecting
    // are logged.
    CoreLogger::Enabled = true;
    engine::LogCapture capture;
    CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    // "creating socket..." came before any socket; "socket created" and "server is in"
    // met the unconnected socket.
    EXPECT_EQ(capture.Count("ServerLoggerProvider: socket.Send fail 1 "), 2u);
    const std::string where = "server is in 127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(previous->Lines(),
              (std::vector<RecordedLine>{{"Debug", "ServerLoggerProvider", "creating socket..."},
                                         {"Info", "ServerLoggerProvider", "socket created"},
                                         {"Info", "ServerLoggerProvider", where},
                                         {"Debug", "ServerLoggerProvider", "provider set"}}));
    // The lines whose send failed are not sent again after the connection stands: the first thing
    // the server reads is a registration.
    auto expected = Registrations();
    expected.push_back("+log|ZintarLog|ServerLoggerProvider|debug|0:provider set");
    EXPECT_EQ(server.ReadLines(expected.size()), expected);
}

TEST_F(ServerLoggerProviderTest, AddressThatDoesNotParseIsReportedAndNothingIsHeld) {
    struct Case {
        nlohmann::json document;
        std::string shown;
    };
    // A host name is not looked up, a missing ip reads as empty text and a missing port as 0, and
    // 70000 is above the highest port, 65535. Each of these is refused before a socket is made.
    const Case cases[] = {
        {{{"ip", "log-server.local"}, {"port", 28777}}, "log-server.local:28777"},
        {{{"port", 28777}}, ":28777"},
        {{{"ip", "127.0.0.1"}}, "127.0.0.1:0"},
        {{{"ip", "127.0.0.1"}, {"port", 70000}}, "127.0.0.1:70000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Without a fresh logger and recorder, the sink of the previous case would be the provider
        // that the new sink replaces.
        CoreLogger::ResetForTests();
        previous = zintar::testing::InstallRecorder();
        config->documents["serverLogger"] = c.document;
        engine::LogCapture capture;
        ServerLoggerProvider* sink = nullptr;
        // The default given here would connect, so the failure shows that a configured address
        // wins even when it cannot be used. The sink does not fall back to the default, and
        // creation does not throw.
        EXPECT_NO_THROW(sink = CreateSink(server.Port()));
        ASSERT_NE(sink, nullptr);
        EXPECT_FALSE(sink->IsConnected());
        EXPECT_EQ(previous->Lines(),
                  (std::vector<RecordedLine>{{"Warning", "ServerLoggerProvider",
                                              "failed to connect to socket: invalid server address " +
                                                  c.shown + " - reverting to previous logger"}}));
        // Unlike a refused connection, a bad address leaves no socket at the time of the warning,
        // so no send is tried.
        EXPECT_FALSE(capture.Contains("socket.Send fail"));
        CoreLogger::LogError("A", "passed on");
        EXPECT_EQ(previous->Lines().back(), (RecordedLine{"Error", "A", "passed on"}));
    }
    EXPECT_FALSE(server.HasPendingConnection());
}

TEST_F(ServerLoggerProviderTest, SocketErrorWhileRegisteringDropsTheSocketAndPassesLinesOn) {
    // A server that never reads, with a small buffer, and registrations too large
    // to fit: the registration sends run into the send time-out.
    LoopbackListener slow(4096);
    // Twelve names of 512 KiB each make about 6 MiB of registrations. The number at the end keeps
    // the names distinct.
    for (int i = 1; i < 13; ++i) CoreLogger::RegisterModule(std::string(512 * 1024, 'a') + std::to_string(i));
    // The 50 ms limit keeps the test short, because the blocked send has to wait it out before the
    // error is raised.
    auto* sink = CreateSink(slow.Port(), true, /*sendTimeout=*/50);
    EXPECT_FALSE(sink->IsConnected());
    ASSERT_EQ(previous->Lines().size(), 1u);
    const auto& warning = previous->Lines()[0];
    EXPECT_EQ(warning.severity, "Warning");
    EXPECT_EQ(warning.message.rfind("failed to send registraion of module ", 0), 0u);
    EXPECT_NE(warning.message.find("timed out - reverting to previous logger"), std::string::npos);
    // No "provider set" line went anywhere, and later lines go only to the previous provider.
    previous->Clear();
    CoreLogger::LogError("A", "after");
    EXPECT_EQ(previous->Lines(), (std::vector<RecordedLine>{{"Error", "A", "after"}}));
}

TEST_F(ServerLoggerProviderTest, FailedLineSendIsReportedOnTheEngineLogAndTheSocketStays) {
    auto* sink = CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    server.ReadLines(Registrations().size() + 1);
    server.ResetConnection();
    engine::LogCapture capture;
    previous->Clear();
    int sent = 0;
    // A send may still succeed before the reset is noticed on this side, so lines are logged until
    // the first failure appears. The limit of 50 ends the loop if none does.
    while (sent < 50 && !capture.Contains("socket.Send fail")) {
        CoreLogger::LogError("A", "line");
        ++sent;
    }
    ASSERT_EQ(capture.Count("ServerLoggerProvider: socket.Send fail 1 "), 1u);
    EXPECT_EQ(capture.Lines(engine::LogChannel::Message).size(),
              1u);  // an ordinary message, not a logger line
    // Counts the failed line as well: a send error does not stop the line from being passed on.
    EXPECT_EQ(previous->Lines().size(), static_cast<std::size_t>(sent));  // every line still passed on
    // The socket stays in place: the next line tries again and fails again.
    CoreLogger::LogError("A", "again");
    EXPECT_EQ(capture.Count("ServerLoggerProvider: socket.Send fail 1 "), 2u);
    // IsConnected is false although the socket is still held, so it does not tell whether the next
    // line will try to send. After an error during registration, by contrast, the socket is
    // dropped and nothing more is tried.
    EXPECT_FALSE(sink->IsConnected());
}

TEST_F(ServerLoggerProviderTest, FailedLineSendWithoutPassthroughIsReportedAndLost) {
    CreateSink(server.Port(), /*passthrough=*/false);
    ASSERT_TRUE(server.Accept());
    server.ResetConnection();
    engine::LogCapture capture;
    // The loop stops at the first reported failure, which is why exactly one message is expected
    // below.
    for (int i = 0; i < 50 && !capture.Contains("socket.Send fail"); ++i) CoreLogger::LogError("A", "line");
    EXPECT_EQ(capture.Count("ServerLoggerProvider: socket.Send fail 2 "), 1u);
    EXPECT_TRUE(previous->Lines().empty());
}

TEST_F(ServerLoggerProviderTest, QuitClosesTheSocketAndLaterLinesOnlyPassThrough) {
    auto* sink = CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    server.ReadLines(Registrations().size() + 1);
    engine::Engine::Instance().SendApplicationQuit();
    EXPECT_FALSE(sink->IsConnected());
    engine::LogCapture capture;
    CoreLogger::LogError("A", "after quit");
    EXPECT_EQ(previous->Lines().back(), (RecordedLine{"Error", "A", "after quit"}));
    // An empty engine log shows that no send was tried: quitting let go of the socket instead of
    // leaving a dead one behind.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(server.ReadAvailable(), "");  // the server saw the connection end and nothing more
}

TEST_F(ServerLoggerProviderTest, ConnectAgainReplacesTheConnectionAndRegistersAnew) {
    auto* sink = CreateSink(server.Port());
    ASSERT_TRUE(server.Accept());
    server.ReadLines(Registrations().size() + 1);
    // A module that joins while connected is not announced by itself; its +node line goes out with
    // the next Connect. The switch is off, so registering it logs no line to the first connection
    // either.
    CoreLogger::RegisterModule("Joined");
    sink->Connect();
    // Has to be read before the next Accept, after which the listener reads from the new
    // connection.
    EXPECT_EQ(server.ReadAvailable(), "");  // the first connection was closed
    ASSERT_TRUE(server.Accept());
    auto expected = Registrations();
    EXPECT_EQ(expected.back(), "+node|Joined|ZintarLog");
    expected.push_back("+log|ZintarLog|ServerLoggerProvider|debug|0:provider set");
    EXPECT_EQ(server.ReadLines(expected.size()), expected);
    EXPECT_TRUE(sink->IsConnected());
}

TEST_F(ServerLoggerProviderTest, SavedAddressIsUsedForTheConnection) {
    // Static, so the address can be saved before any sink exists. It must be saved first, because
    // CreateSink connects straight away.
    ServerLoggerProvider::SetServerAddress("127.0.0.1", server.Port());
    CreateSink(ClosedPort());  // the default would fail; the saved address wins
    ASSERT_TRUE(server.Accept());
    EXPECT_EQ(server.ReadLines(1), std::vector<std::string>{"+node|Default|ZintarLog"});
}

TEST_F(ServerLoggerProviderTest, ServerAddressComesFromPreferencesThenConfigurationThenDefault) {
    // An uncreated sink answers address questions without connecting, and each call looks the
    // address up again, so one sink serves all the steps below.
    auto* sink = UncreatedSink();
    // Nothing saved, nothing configured: the default.
    EXPECT_FALSE(sink->HasSavedServerAddress());
    EXPECT_EQ(sink->GetServerAddress(), (ServerAddress{"127.0.0.1", 28777}));
    EXPECT_EQ(sink->GetRemoteEndPoint()->ToString(), "127.0.0.1:28777");

    config->documents["serverLogger"] = {{"ip", "10.0.0.2"}, {"port", 9000}};
    EXPECT_EQ(sink->GetServerAddress(), (ServerAddress{"10.0.0.2", 9000}));

    struct Saved {
        const char* ip;
        int port;
        bool used;
    };
    const Saved saved[] = {{"192.168.1.5", 7000, true}, {"", 7000, false}, {"192.168.1.5", 0, false}};
    for (const auto& s : saved) {
        SCOPED_TRACE(std::string(s.ip) + ":" + std::to_string(s.port));
        ServerLoggerProvider::SetServerAddress(s.ip, s.port);
        EXPECT_EQ(sink->HasSavedServerAddress(), s.used);
        const ServerAddress want = s.used ? ServerAddress{s.ip, s.port} : ServerAddress{"10.0.0.2", 9000};
        EXPECT_EQ(sink->GetServerAddress(), want);
    }

    // Only one of the two keys saved: not a saved address.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString(ServerLoggerProvider::IP_KEY, "192.168.1.5");
    EXPECT_FALSE(sink->HasSavedServerAddress());
}

TEST_F(ServerLoggerProviderTest, ConfigurationEntriesReadAsTextAndInteger) {
    auto* sink = UncreatedSink();
    struct Case {
        nlohmann::json document;
        ServerAddress expected;
    };
    // A document that exists is used even if it holds nothing usable: the empty object gives an
    // empty ip and port 0, not the sink's default. Text is read as a port only if all of it is a
    // number, so "80x" gives 0 rather than 80, and 8123.9 is cut to 8123.
    const Case cases[] = {
        {nlohmann::json::object(), {"", 0}},
        {{{"ip", "10.1.1.1"}, {"port", "8123"}}, {"10.1.1.1", 8123}},
        {{{"ip", "10.1.1.1"}, {"port", 8123.9}}, {"10.1.1.1", 8123}},
        {{{"ip", "10.1.1.1"}, {"port", "80x"}}, {"10.1.1.1", 0}},
        {{{"ip", nullptr}, {"port", true}}, {"", 0}},
        {nlohmann::json::array({1, 2}), {"", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.dump());
        config->documents["serverLogger"] = c.document;
        EXPECT_EQ(sink->GetServerAddress(), c.expected);
    }
}

TEST_F(ServerLoggerProviderTest, PreferencesAreStoredUnderTheirKeys) {
    ServerLoggerProvider::SetServerAddress("10.9.8.7", 4321);
    // The keys are spelled out instead of taken from the constants, because addresses already
    // saved are found only under these exact texts. Renaming a key fails here.
    EXPECT_EQ(engine::PlayerPrefs::GetString("ServerLoggerProvider_IP_KEY"), "10.9.8.7");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ServerLoggerProvider_PORT_KEY"), 4321);
}

TEST(ServerAddress, TextFormIsAddressColonPort) {
    EXPECT_EQ((ServerAddress{"127.0.0.1", 28777}).ToString(), "127.0.0.1:28777");
    EXPECT_EQ(ServerAddress().ToString(), ":0");
}

TEST(ConfigurationSource, DefaultFindsNothingAndAnInstalledSourceServes) {
    // This test does not use the fixture, so it clears any installed source itself.
    Zintar::ConfigurationSource::ResetForTests();
    EXPECT_FALSE(Zintar::ConfigurationSource::GetConfiguration("serverLogger"));
    auto source = std::make_shared<MapConfiguration>();
    source->documents["logger"] = {{"Default", "Warning"}};
    Zintar::ConfigurationSource::Install(source);
    EXPECT_EQ(Zintar::ConfigurationSource::GetConfiguration("logger"),
              (nlohmann::json{{"Default", "Warning"}}));
    // An installed source that lacks the id gives an empty result, just as having no source does.
    EXPECT_FALSE(Zintar::ConfigurationSource::GetConfiguration("serverLogger"));
    // Installing null takes the source out again, and lookups find nothing instead of failing.
    Zintar::ConfigurationSource::Install(nullptr);
    EXPECT_FALSE(Zintar::ConfigurationSource::GetConfiguration("logger"));
}
