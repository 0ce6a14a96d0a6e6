// The furthest level kept as the sync information "maxProgress" of a real
// game database, read back as a number.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "../../data/db/GameDbFixture.h"
#include "platform/engine/Debug.h"
#include "server/dbsync/GameDBSyncService.h"

namespace Zintar::testing {
namespace {

// Each test works on a database started by the GameDbTest fixture, which the test and the service
// hold together through a shared_ptr.
class GameDBSyncServiceTest : public zintar::testing::GameDbTest {
protected:
    void SetUp() override {
        GameDbTest::SetUp();
        db = std::shared_ptr<GameDB>(Start());
        service = std::make_shared<GameDBSyncService>(db);
    }
    // Reads the row by SQL, past the service, so that a write is checked without relying on the
    // service's own read.
    static std::string Stored() {
        return Scalar(Local(), "SELECT sync_info_value FROM sync_info WHERE sync_info_key = 'maxProgress'");
    }

    std::shared_ptr<GameDB> db;
    std::shared_ptr<GameDBSyncService> service;
};

TEST_F(GameDBSyncServiceTest, StoresTheNumberAsTextWhateverWasStoredBefore) {
    EXPECT_EQ(service->GetMaxProgress(), 0) << "the shipped value";
    // The order 12, 3, 0 shows that a lower level replaces a higher one: the service stores what
    // is reported and keeps no maximum.
    for (int level : {12, 3, 0, -1, INT_MAX}) {
        service->ReportMaxProgress(level);
        EXPECT_EQ(Stored(), std::to_string(level));
        EXPECT_EQ(service->GetMaxProgress(), level);
    }
    // Another start on the same file reads it.
    service->ReportMaxProgress(41);
    db->Terminate();
    db = std::shared_ptr<GameDB>(Start());
    // A new service is needed: the one in the fixture still holds the terminated database.
    EXPECT_EQ(GameDBSyncService(db).GetMaxProgress(), 41);
}

TEST_F(GameDBSyncServiceTest, UnreadableOrMissingValuesAndAMissingDatabaseAreReported) {
    struct Case {
        const char* stored;
        const char* warning;  // expected in the engine log, or empty
    };
    // The whole text must be an int: "12x" fails on its tail, and 99999999999 exceeds INT_MAX,
    // 2147483647. An empty value also reads as 0 but brings no warning.
    const Case cases[] = {{"", ""}, {"abc", "not a number: abc"}, {"12x", "not a number: 12x"},
                          {"99999999999", "not a number: 99999999999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(db->SaveSyncInfo("maxProgress", c.stored));
        engine::LogCapture log;
        EXPECT_EQ(service->GetMaxProgress(), 0);
        EXPECT_EQ(log.Lines(engine::LogChannel::Warning).size(), *c.warning ? 1u : 0u);
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, c.warning));
        }
    }

    // The key gone from the table: the write is refused and said so.
    Sql(Local(), "DELETE FROM sync_info WHERE sync_info_key = 'maxProgress'");
    {
        engine::LogCapture log;
        service->ReportMaxProgress(5);
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "could not store \"maxProgress\" 5"));
    }

    GameDBSyncService without;
    engine::LogCapture log;
    without.ReportMaxProgress(5);
    EXPECT_EQ(without.GetMaxProgress(), 0);
    // One error from the write and one from the read, as neither has a database to work on.
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 2u);
}

TEST_F(GameDBSyncServiceTest, RequestsForTheServerAreOnlyLogged) {
    engine::LogCapture log;
    service->SyncData();
    service->GetServerTime();
    EXPECT_EQ(log.Lines(engine::LogChannel::Warning).size(), 2u);
    // Still the shipped value, so neither call touched the stored level.
    EXPECT_EQ(Stored(), "0");
}

}  // namespace
}  // namespace Zintar::testing
