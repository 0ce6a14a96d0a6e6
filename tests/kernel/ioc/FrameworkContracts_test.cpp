// The settings asset and the null providers' answers that the start-up relies on.
#include <gtest/gtest.h>

#include "IocFixture.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Debug.h"
#include "contracts/social/NullSocialProvider.h"
#include "contracts/vexa/NullNotificationService.h"
#include "contracts/vexa/NullVexaCoreInitializer.h"
#include "contracts/vexa/NullVexaCoreServices.h"

namespace Zintar::testing {
namespace {

// Checks the settings asset through its shared instance, then calls the null providers directly.
// The settings fixture resets the IoC statics before and after each test, because the instance and
// the resource templates are process-wide and one test's values would otherwise reach the next.
// The provider test has no fixture, as it works on objects it builds itself.
class WelkSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetIocStatics(); }
    void TearDown() override { ResetIocStatics(); }
};

TEST_F(WelkSettingsTest, TheAssetIsTheResourceWhenThereIsOneAndDefaultsOtherwise) {
    EXPECT_TRUE(WelkSettingsData::Instance().IsDebugEnabled());
    EXPECT_FALSE(WelkSettingsData::Instance().IsCoreLoggerEnabled());
    EXPECT_EQ(WelkSettingsData::Instance().ToString(), "isConnectionEnabled:True");

    // The reads above have already used the instance, so it is dropped here; a kept one would go
    // on answering with the defaults after the template is added.
    WelkSettingsData::ResetForTests();
    engine::Resources::AddTemplate(WelkSettingsData::ResourceName, "WelkSettingsData", [](engine::SceneObject& root) {
        root.AddComponent<WelkSettingsData>()->IsDebugEnabled(false);
    });
    WelkSettingsData& asset = WelkSettingsData::Instance();
    EXPECT_FALSE(asset.IsDebugEnabled());
    EXPECT_EQ(&WelkSettingsData::Instance(), &asset);
}

TEST_F(WelkSettingsTest, TheLoggerSwitchFollowsTheSetting) {
    // ResetIocStatics does not call this reset, so the logger switch is cleared by hand.
    CoreLogger::ResetForTests();
    WelkSettingsData::Instance().IsCoreLoggerEnabled(true);
    EXPECT_TRUE(CoreLogger::Enabled);
    // Switching both ways matters: one direction alone could pass on whatever value the switch
    // started with.
    WelkSettingsData::Instance().IsCoreLoggerEnabled(false);
    EXPECT_FALSE(CoreLogger::Enabled);
}

TEST(NullProvidersTest, TheyDoNothingAndSaySo) {
    NullVexaCoreInitializer initializer;
    auto first = initializer.Init();
    EXPECT_TRUE(first.IsResolved());
    // A second set-up hands out the same settled promise instead of settling it twice.
    EXPECT_NO_THROW(initializer.Init());
    EXPECT_TRUE(initializer.Done());

    engine::LogCapture log;
    NullNotificationService notifications;
    EXPECT_TRUE(notifications.Initialize());
    EXPECT_TRUE(log.Contains("Init Notification Service"));
    EXPECT_FALSE(NullVexaCoreServices().OnBackPressed());
    NullSocialProvider social;
    EXPECT_FALSE(social.IsAuthenticated());
    EXPECT_EQ(social.SocialId(), "");
}

}  // namespace
}  // namespace Zintar::testing
