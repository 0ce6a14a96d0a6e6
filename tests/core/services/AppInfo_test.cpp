/*
 * Checks what the app info services report about the running application. AppInfoService answers
 * from the identity source in AppIdentity, which is static and can be replaced while the service
 * lives, whereas NullAppInfoService gives constant texts. The source is reset around each fixture
 * test so that an installed one does not leak into the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/services/AppIdentity.h"
#include "core/services/AppInfoService.h"
#include "core/services/AppLauncherService.h"
#include "core/services/NullAppInfoService.h"
#include "platform/engine/Application.h"

namespace Zintar {
namespace {

class AppInfoTest : public ::testing::Test {
protected:
    void SetUp() override { AppIdentity::ResetForTests(); }
    void TearDown() override { AppIdentity::ResetForTests(); }
};

// Stands for an identity supplied by a platform SDK, with values that differ from the engine's so
// the source of an answer is clear.
class SdkIdentity final : public IAppIdentity {
public:
    std::string BundleIdentifier() const override { return "com.zintar.schoolrun"; }
    std::string BundleVersion() const override { return "2.4.1"; }
};

TEST_F(AppInfoTest, TheServiceReportsWhatThePlatformSourceSays) {
    AppInfoService info;
    engine::Application::SetVersion("1.9.3");
    EXPECT_EQ(info.BundleVersion(), "1.9.3");
    EXPECT_EQ(info.BundleIdentifier(), "");  // the desktop platform has no package name

    // The service was made before this install and still reports the new values, so it must ask
    // the source on each call instead of keeping a copy.
    AppIdentity::Install(std::make_shared<SdkIdentity>());
    const IAppInfo& asInterface = info;
    EXPECT_EQ(asInterface.ApplicationId(), "com.zintar.schoolrun");
    EXPECT_EQ(asInterface.BundleIdentifier(), "com.zintar.schoolrun");
    EXPECT_EQ(asInterface.BundleVersion(), "2.4.1");

    // A null source is refused before it replaces anything, so the earlier one keeps answering.
    EXPECT_THROW(AppIdentity::Install(nullptr), std::invalid_argument);
    EXPECT_EQ(info.BundleVersion(), "2.4.1");
}

TEST_F(AppInfoTest, TheNullServiceHasFixedTexts) {
    NullAppInfoService info;
    EXPECT_EQ(info.ApplicationId(), "NullAppInfoService");
    EXPECT_EQ(info.BundleIdentifier(), "NullBundleIdentifier");
    EXPECT_EQ(info.BundleVersion(), "0");
}

}  // namespace
}  // namespace Zintar
