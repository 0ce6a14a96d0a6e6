// The realtime message records' encoding and the top-ids reply.
#include "levelflow/realtime/RealtimeMessages.h"

#include <gtest/gtest.h>

#include "contracts/levelflow/NullRealtimeService.h"

namespace Zintar {
namespace {

TEST(RealtimeMessagesTest, AFieldIsItsFourLittleEndianBytesAndAnyRecordOfOneFieldReadsThem) {
    GameOverDto over;
    over.score = 7;
    EXPECT_EQ(over.Serialize(), (DtoBytes{0x07, 0x00, 0x00, 0x00}));
    // The bytes carry no record type, so a score of 7 reads back as level 7. Sender and receiver
    // must agree on the record by other means.
    ReadyDto ready;
    ASSERT_TRUE(ready.Desserialize(over.Serialize()));
    EXPECT_EQ(ready.level, 7);

    SyncRealtimeDto seed;
    seed.randomSeed = -2;
    // -2 is 0xFFFFFFFE in two's complement, and its low byte FE goes first.
    EXPECT_EQ(seed.Serialize(), (DtoBytes{0xFE, 0xFF, 0xFF, 0xFF}));
    SyncRealtimeDto back;
    ASSERT_TRUE(back.Desserialize(seed.Serialize()));
    EXPECT_EQ(back.randomSeed, -2);

    EXPECT_TRUE(PingDto().Serialize().empty());
    EXPECT_TRUE(PingDto().Desserialize({}));
}

TEST(RealtimeMessagesTest, TooFewBytesAreRefusedAndTheRecordKeepsItsValue) {
    // From empty to one byte short of a field. The preset 42 would reveal a partly written value.
    for (const DtoBytes& bytes : {DtoBytes{}, DtoBytes{0x01}, DtoBytes{0x01, 0x02, 0x03}}) {
        GameOverDto over;
        over.score = 42;
        EXPECT_FALSE(over.Desserialize(bytes)) << bytes.size();
        EXPECT_EQ(over.score, 42);
    }
}

TEST(RealtimeMessagesTest, TopDataReadsBothListsByNameAndRefusesWhatIsNotAnObject) {
    TopData top;
    // The number 3 among the teams is skipped and the strings around it keep their order; the
    // unknown key does no harm.
    ASSERT_TRUE(TopData::FromJson(R"({"topTeams":["t1",3,"t2"],"topPlayers":["p1"],"other":1})", top));
    EXPECT_EQ(top.topPlayers, (std::vector<std::string>{"p1"}));
    EXPECT_EQ(top.topTeams, (std::vector<std::string>{"t1", "t2"}));

    // The same record is reused: a list that is missing or not an array ends up empty, and the
    // read still succeeds.
    ASSERT_TRUE(TopData::FromJson(R"({"topPlayers":"p1"})", top));
    EXPECT_TRUE(top.topPlayers.empty());
    EXPECT_TRUE(top.topTeams.empty());
    for (const char* bad : {"", "[1]", "{broken", "null"}) {
        // Stale content shows that a refused reply clears the list too.
        top.topPlayers = {"stale"};
        EXPECT_FALSE(TopData::FromJson(bad, top)) << bad;
        EXPECT_TRUE(top.topPlayers.empty()) << bad;
    }
}

TEST(RealtimeMessagesTest, TheNullServiceDoesNothingAndIsAlwaysTheMaster) {
    NullRealtimeService service;
    service.Init();
    service.StartQuickMatch(2, 4);
    EXPECT_EQ(service.SendRawMessageToAllPeers({1, 2}, true), "");
    EXPECT_TRUE(service.IsMaster());
}

}  // namespace
}  // namespace Zintar
