// The social identity row read from a real game database, and the null login.
#include <gtest/gtest.h>

#include "../../data/models/ModelFixture.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "social/state/SocialStateModel.h"

namespace {

using namespace Zintar;

class SocialStateTest : public ::zintar::testing::ModelTest {};

TEST_F(SocialStateTest, TheLinkedIdIsReadFromTheRowAndFollowsASync) {
    // The row is stored before the model exists, so the id found after Init comes from the
    // database and not from a signal.
    ASSERT_TRUE(db->SyncState("socialState", R"({"facebookId":"fb-1","playerName":"Ann"})"));
    SocialStateModel model(db, statesSignal);
    model.Init();
    ASSERT_TRUE(model.GetState().has_value());
    EXPECT_EQ(model.GetState()->facebookId, "fb-1");

    ASSERT_TRUE(db->SyncState("socialState", R"({"facebookId":null})"));
    // The signal carries the name of the synced state, which tells the model to read its row
    // again.
    statesSignal->Dispatch({"socialState"});
    EXPECT_EQ(model.GetState()->facebookId, "") << "a null id reads as none";
}

// Nothing is synced here. The state still has a value after Init, so callers must test for an
// empty id, not for a missing state.
TEST_F(SocialStateTest, AnEmptyRowReadsAsNoLinkedId) {
    SocialStateModel model(db, statesSignal);
    model.Init();
    ASSERT_TRUE(model.GetState().has_value());
    EXPECT_EQ(model.GetState()->facebookId, "");
}

TEST(NullSocialNetworkProviderTest, IsNeverLoggedInAndHasNoUser) {
    NullSocialNetworkProvider provider;
    EXPECT_FALSE(provider.IsLoggedIn());
    EXPECT_EQ(provider.UserId(), "");
}

}  // namespace
