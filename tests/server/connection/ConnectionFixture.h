/*
 * Installs a configuration, builds request handlers from it and collects what their callbacks
 * deliver. Configure comes before Handler, because a handler takes its base URL and time-out from
 * the configuration in place. Start runs a request as a routine whose callback appends to answers,
 * and Wait steps frames until there are as many answers as started requests, so several Start
 * calls can share one Wait. The probe URL is static state, pointed at a local server before each
 * test and reset after it.
 */
#pragma once
// A request layer against real loopback servers: a handler configured for a
// base URL, a probe URL that answers or does not, routines on a scene object,
// and frames stepped until the callbacks have run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "core/tasks/RoutineRunner.h"
#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/SceneObject.h"
#include "server/connection/ConnectionHandler.h"
#include "server/reachability/NetworkCheck.h"

namespace zintar::testing {

class FixedConfiguration final : public Zintar::IConfigurationSource {
public:
    explicit FixedConfiguration(nlohmann::json documents) : documents_(std::move(documents)) {}
    // An id that is not in the documents gives nullopt rather than a null document, so a caller
    // can tell a missing configuration from an empty one. A found document is returned as a copy.
    std::optional<nlohmann::json> GetConfiguration(std::string_view id) override {
        auto it = documents_.find(std::string(id));
        if (it == documents_.end()) return std::nullopt;
        return *it;
    }

private:
    nlohmann::json documents_;
};

// Routines for things that are not components.
class TestRoutineRunner final : public Zintar::IRoutineRunner {
public:
    // The behaviour lives on a scene object made for it, and host_ only points to it: nothing here
    // deletes it.
    TestRoutineRunner() : host_(engine::SceneObject::Create("Routines")->AddComponent<Zintar::RoutineRunnerBehaviour>()) {}
    engine::RoutineHandle StartRoutine(engine::Routine routine) override { return host_->StartCoroutine(std::move(routine)); }
    void StopRoutine(const engine::RoutineHandle& handle) override { host_->StopCoroutine(handle); }

private:
    Zintar::RoutineRunnerBehaviour* host_;
};

// A routine factory that starts routines on a scene object of its own.
class HostRoutineFactory final : public Zintar::IRoutineFactory {
public:
    HostRoutineFactory() : host_(engine::SceneObject::Create("Factory")->AddComponent<Zintar::RoutineRunnerBehaviour>()) {}
    // Calls the factory at once and runs the routine it returns. This is the one overload that
    // does any work; the others hand back an empty handle and drop their arguments.
    engine::RoutineHandle StartRoutine(Zintar::EnumeratorFactory f) override { return host_->StartCoroutine(f()); }
    engine::RoutineHandle StartRoutine(std::shared_ptr<Zintar::IEnumerableAction>) override { return {}; }
    engine::RoutineHandle Concat(engine::RoutineHandle, engine::RoutineHandle) override { return {}; }
    engine::RoutineHandle StartWait(std::shared_ptr<Zintar::ITask>) override { return {}; }
    engine::RoutineHandle StartWait(std::shared_ptr<Zintar::ITask>, float) override { return {}; }
    engine::RoutineHandle Wait(std::shared_ptr<Zintar::ITask>) override { return {}; }
    engine::RoutineHandle Wait(std::shared_ptr<Zintar::ITask>, float) override { return {}; }

private:
    Zintar::RoutineRunnerBehaviour* host_;
};

struct Answer {
    Zintar::RequestResult result;
    std::string text;
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe_.On("GET", "/ping", LoopbackHttpServer::Reply{200, "pong"});
        Zintar::NetworkCheck::SetNetworkCheckUrl(probe_.Url("/ping"));
    }
    // Both settings are static and would otherwise carry over into the next test in the same
    // process.
    void TearDown() override {
        Zintar::NetworkCheck::ResetForTests();
        Zintar::ConnectionHandler::SetServerOverride(std::nullopt);
    }

    // The "connection" configuration with this base URL (and more keys).
    static void Configure(const std::string& baseUrl, nlohmann::json more = nlohmann::json::object()) {
        // Overwrites a "server" key the caller may have put into more, so the baseUrl argument
        // wins.
        more["server"] = baseUrl;
        // The nested braces make a JSON object, not an array, because the inner pair starts with a
        // string: the result is {"connection": {...}}.
        Zintar::ConfigurationSource::Install(
            std::make_shared<FixedConfiguration>(nlohmann::json{{"connection", std::move(more)}}));
    }
    // The probe asks a port where nothing answers.
    void ProbeFails() { Zintar::NetworkCheck::SetNetworkCheckUrl(deadProbe_.Url("/ping")); }

    // Reads the configuration in place at this moment, so a later Configure needs a new handler.
    // The db pointer is passed on as it is, so a database given here has to outlive the handler.
    std::shared_ptr<Zintar::ConnectionHandler> Handler(Zintar::IGameDB* db = nullptr) {
        auto handler = std::make_shared<Zintar::ConnectionHandler>();
        handler->Init(db, factory_);
        return handler;
    }

    // Starts the request and steps frames (0.1 s each) until its callback ran.
    void Send(Zintar::ConnectionHandler& handler, Zintar::RequestType type, const std::string& data = "",
              const Zintar::SocialConnectData* social = nullptr, const std::string& table = "") {
        Start(handler, type, data, social, table);
        Wait();
    }
    void Start(Zintar::ConnectionHandler& handler, Zintar::RequestType type, const std::string& data = "",
               const Zintar::SocialConnectData* social = nullptr, const std::string& table = "") {
        // Counts requests over the whole test, not per Send, to match answers, which is not
        // cleared between sends either.
        ++expected_;
        // The callback gets its text by reference, so the answer keeps a copy that is still there
        // after the routine has ended.
        runner_.StartRoutine(handler.SendRequest(
            type, [this](Zintar::RequestResult r, const std::string& text) { answers.push_back({r, text}); }, data,
            social, table));
    }
    void Wait(double realSeconds = 20) {
        // A failed ASSERT leaves only this function, and the test body goes on. A test that
        // indexes answers therefore has to check their number first.
        ASSERT_TRUE(StepUntil([&] { return answers.size() >= expected_; }, {.frames = 0, .dt = 0.1f, .realSeconds = realSeconds}))
            << "the callback did not run";
    }

    std::vector<Answer> answers;
    TestRoutineRunner runner_;

private:
    class NullFactory final : public Zintar::IRoutineFactory {
    public:
        engine::RoutineHandle StartRoutine(Zintar::EnumeratorFactory) override { return {}; }
        engine::RoutineHandle StartRoutine(std::shared_ptr<Zintar::IEnumerableAction>) override { return {}; }
        engine::RoutineHandle Concat(engine::RoutineHandle, engine::RoutineHandle) override { return {}; }
        engine::RoutineHandle StartWait(std::shared_ptr<Zintar::ITask>) override { return {}; }
        engine::RoutineHandle StartWait(std::shared_ptr<Zintar::ITask>, float) override { return {}; }
        engine::RoutineHandle Wait(std::shared_ptr<Zintar::ITask>) override { return {}; }
        engine::RoutineHandle Wait(std::shared_ptr<Zintar::ITask>, float) override { return {}; }
    };
    // A fixture member, so it outlives the handlers a test body creates.
    NullFactory factory_;
    LoopbackHttpServer probe_;
    RawHttpServer deadProbe_{""};
    std::size_t expected_ = 0;
};

// A raw HTTP reply.
inline std::string RawReply(const std::string& statusLine, const std::vector<std::string>& headers,
                            const std::string& body) {
    // Adds Content-Length and Connection after the caller's headers, so even an empty list gives a
    // reply with two header lines. The length is counted in bytes: a body of "ok" gives
    // Content-Length: 2.
    std::string reply = statusLine + "\r\n";
    for (const auto& h : headers) reply += h + "\r\n";
    reply += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return reply;
}

}  // namespace zintar::testing
