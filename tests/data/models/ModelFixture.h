#pragma once
// A started game database on per-test files plus the three sync signals, and a
// clean module logger that lets Debug lines through.
#include "../db/GameDbFixture.h"
#include "data/models/SyncSignals.h"
#include "foundation/logging/CoreLogger.h"

namespace zintar::testing {

class ModelTest : public GameDbTest {
protected:
    void SetUp() override {
        GameDbTest::SetUp();
        Zintar::CoreLogger::ResetForTests();
        Zintar::CoreLogger::Enabled = true;
        Zintar::CoreLogger::SetThreshold(Zintar::CoreLogger::Severity::Trace);
        db = std::shared_ptr<Zintar::GameDB>(Start());
    }
    void TearDown() override {
        Zintar::CoreLogger::ResetForTests();
        GameDbTest::TearDown();
    }

    std::shared_ptr<Zintar::GameDB> db;
    std::shared_ptr<Zintar::SyncConfigsSignal> configsSignal = std::make_shared<Zintar::SyncConfigsSignal>();
    std::shared_ptr<Zintar::SyncStatesSignal> statesSignal = std::make_shared<Zintar::SyncStatesSignal>();
    std::shared_ptr<Zintar::SyncSharedStateSignal> sharedSignal = std::make_shared<Zintar::SyncSharedStateSignal>();
};

}  // namespace zintar::testing
