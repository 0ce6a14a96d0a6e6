#pragma once
// Teams against the local game server on loopback: a player logged in as the
// model sync would (id and token kept), a real game database, team handlers
// initialised on it, and the membership model over the "teamState" row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../../server/connection/ConnectionFixture.h"
#include "TempDir.h"
#include "data/db/GameDB.h"
#include "data/models/SyncSignals.h"
#include "game-server/server/GameServer.h"
#include "server/preferences/ZRPreferences.h"
#include "social/state/SocialStateModel.h"
#include "social/teams/TeamStateModel.h"
#include "social/teams/TeamSyncConnectionHandler.h"

namespace zintar::testing {

// Faults of the local server's switches.
// A plain-text body: the server's own error object would make any status OkWithErrorInside.
inline zintar::gameserver::Fault StatusFault(int status, int times = -1, bool handle = true) {
    zintar::gameserver::Fault fault;
    fault.status = status;
    fault.body = "status " + std::to_string(status);
    fault.times = times;
    fault.handle = handle;
    return fault;
}
inline zintar::gameserver::Fault BodyFault(std::string body) {
    zintar::gameserver::Fault fault;
    fault.body = std::move(body);
    return fault;
}
inline zintar::gameserver::Fault DropFault(int times) {
    zintar::gameserver::Fault fault;
    fault.drop = true;
    fault.times = times;
    return fault;
}

class TeamsTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        zintar::gameserver::GameServerOptions options;
        options.databasePath = (folder_.path() / "server.db").string();
        options.journalBytes = 16 << 20;  // the test reads the journal
        options.country = "DE";
        server = std::make_unique<zintar::gameserver::GameServer>(options);
        server->Start();
        Configure(server->BaseUrl(), {{"requestTimeout", 1.0}});
        ASSERT_TRUE(db->InitDB());
        membership = std::make_shared<Zintar::TeamStateModel>(db, statesSignal, teamStateUpdated);
        membership->Init();
        identity = std::make_shared<Zintar::SocialStateModel>(db, statesSignal);
        identity->Init();
        LogIn();
    }
    void TearDown() override {
        server.reset();
        ConnectionTest::TearDown();
    }

    // A new player on the server; its id and token kept as the model sync keeps them.
    void LogIn() {
        auto login = Handler(db.get());
        Send(*login, Zintar::RequestType::Login);
        ASSERT_EQ(answers.back().result, Zintar::RequestResult::Ok) << answers.back().text;
        const auto reply = nlohmann::json::parse(answers.back().text);
        Zintar::ZRPreferences::SetValue("playerId", std::to_string(reply.at("playerId").get<long long>()));
        ASSERT_TRUE(db->SaveSyncInfo("token", reply.at("token").get<std::string>()));
        answers.clear();
        server->ClearJournal();
    }

    std::shared_ptr<Zintar::TeamSyncConnectionHandler> TeamHandler() {
        auto handler = std::make_shared<Zintar::TeamSyncConnectionHandler>();
        handler->Init(db.get(), teamFactory_);
        handler->teamStateModel = membership;
        handler->socialStateModel = identity;
        return handler;
    }

    // Starts the team request and steps frames (0.1 s each) until its callback ran.
    void SendTeam(Zintar::TeamSyncConnectionHandler& handler, Zintar::TeamSyncConnectionHandler::TeamRequestType type,
                  Zintar::TeamData team = {}, std::string name = "", bool flag = false, int score = 0) {
        const std::size_t before = answers.size();
        runner_.StartRoutine(handler.SendRequest(
            type, [this](Zintar::RequestResult r, const std::string& text) { answers.push_back({r, text}); }, score,
            std::move(team), std::move(name), flag));
        ASSERT_TRUE(StepUntil([&] { return answers.size() > before; }, {.frames = 0, .dt = 0.1f, .realSeconds = 20}))
            << "the callback did not run";
    }

    // Makes a team on the server (as its creator) and answers it.
    Zintar::TeamData MakeTeam(const std::string& name, const std::string& country = "DE") {
        Zintar::TeamData team;
        team.teamInfo->name = name;
        team.teamInfo->countryId = country;
        auto handler = TeamHandler();
        SendTeam(*handler, Zintar::TeamSyncConnectionHandler::TeamRequestType::AddTeam, team);
        EXPECT_EQ(answers.back().result, Zintar::RequestResult::Ok) << answers.back().text;
        Zintar::TeamData made = nlohmann::json::parse(answers.back().text).get<Zintar::TeamData>();
        answers.clear();
        server->ClearJournal();
        return made;
    }

    TempDir folder_{"zintar-teams"};
    std::unique_ptr<zintar::gameserver::GameServer> server;
    std::shared_ptr<Zintar::GameDB> db = std::make_shared<Zintar::GameDB>();
    std::shared_ptr<Zintar::SyncStatesSignal> statesSignal = std::make_shared<Zintar::SyncStatesSignal>();
    std::shared_ptr<Zintar::TeamStateUpdatedSignal> teamStateUpdated = std::make_shared<Zintar::TeamStateUpdatedSignal>();
    std::shared_ptr<Zintar::TeamStateModel> membership;
    // The player's name and picture.
    std::shared_ptr<Zintar::SocialStateModel> identity;
    HostRoutineFactory teamFactory_;
};

}  // namespace zintar::testing
