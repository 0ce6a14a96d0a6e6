// A download's shared rows checked by the reader the level model loads them
// with, on a real game database: a wrong-typed row is refused and the stored
// level stays; a good one of the same reply is written.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/levels/LevelStateModel.h"
#include "platform/engine/Debug.h"
#include "server/sync/SyncPayloads.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

class DownloadedLevelRowsTest : public ::zintar::testing::ModelTest {};

TEST_F(DownloadedLevelRowsTest, AWrongTypedLevelRowIsRefusedAndTheStoredLevelStays) {
    LevelStateModel levels(db, sharedSignal);
    levels.Init();
    LevelStateData level;
    level.id = "L1";
    level.score = 120;
    ASSERT_TRUE(levels.Save(level));
    Sql(Local(), "UPDATE level_state SET level_state_sync = 0");  // the server's: only the check keeps it
    const std::string stored = Scalar(Local(), "SELECT level_state_data FROM level_state WHERE level_state_id = 'L1'");

    engine::LogCapture log;
    const json reply = {{"sharedData", {{"level_state", {{{"id", "L1"}, {"score", "lots"}}, {{"id", "L2"}, {"score", 7}}}}}}};
    auto read = ReadDownloadReply(reply.dump());
    ASSERT_TRUE(std::holds_alternative<DownloadReply>(read));
    AppliedNames names;
    std::string reason;
    ASSERT_TRUE(ApplyDownload(*db, std::get<DownloadReply>(read), names, reason)) << reason;
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "the downloaded shared row L1 of level_state does not read"));
    EXPECT_EQ(Scalar(Local(), "SELECT level_state_data FROM level_state WHERE level_state_id = 'L1'"), stored);
    EXPECT_EQ(names.shared, (std::vector<std::string>{"level_state"}));
    levels.Load();
    ASSERT_EQ(levels.GetAllSharedState().size(), 2u);
    for (const auto& row : levels.GetAllSharedState()) EXPECT_EQ(row.score, row.id == "L1" ? 120 : 7) << row.id;
}

}  // namespace
}  // namespace Zintar::testing
