// Android runtime permissions: the Java wrapper's calls and the result that
// comes back through the SDK's hub to the request's promise.
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/engine/Engine.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/permissions/AndroidPermissionsWrapper.h"
#include "vexa/permissions/VexaAndroidPermissionsWrapper.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// These tests follow a permission request both ways: the wrapper creates Java objects and calls
// requestPermissions, the driver sends a text message back, and the promise is read after an
// engine tick. SetUp chooses Android first, then creates the driver and the event system, and
// registers the hub last so that messages can reach it. One wrapper serves successive requests,
// and ResetForTests drops the Java objects behind it where a test needs them absent.
class Permissions : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        AsPlatform(engine::RuntimePlatform::Android);
        driver = std::make_unique<native::NativeSdkDriver>();
        VexaEventSystem::Instance();
        // As the SDK's set-up does: the hub becomes the native message target.
        VexaEventSystem::RegisterNativeCallbacksAfterVexaInitialization();
    }
    native::JavaRuntime& vm() { return native::JavaRuntime::Instance(); }
    std::unique_ptr<native::NativeSdkDriver> driver;
    VexaAndroidPermissionsWrapper wrapper;
};

TEST_F(Permissions, ARequestSendsTheJoinedNamesAndResolvesWithTheHubsResult) {
    auto request = wrapper.RequestPermissions({"x", "y"});
    auto created = vm().CallsTo("<init>");
    // The second constructor takes the activity and the delegate, so the delegate has to be
    // created first.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].className, AndroidPermissionsWrapper::DelegateClass);
    EXPECT_EQ(created[1].Signature(), std::string("<init>(android.app.Activity,") +
                                          AndroidPermissionsWrapper::DelegateClass + ")");
    auto sent = vm().CallsTo("requestPermissions");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Signature(), "requestPermissions(java.lang.String)");
    EXPECT_EQ(sent[0].args[0].AsString(), "x;y");
    EXPECT_TRUE(request.IsPending());

    // The message is a flat list of name and flag pairs: this one gives (x, True) and (y, False).
    driver->SendMessage("OnPermissionsRequestResult", "x;True;y;yes");
    engine::Engine::Instance().Tick(0.02f);
    ASSERT_TRUE(request.IsResolved());
    PermissionRequestResult result;
    // Then on a resolved promise calls back at once, so result is filled before the next line
    // reads it.
    request.Then([&](const PermissionRequestResult& r) { result = r; });
    EXPECT_TRUE(result.IsGranted("x"));
    EXPECT_FALSE(result.IsGranted("y")) << "a flag that is not a boolean is not granted";
    EXPECT_FALSE(result.IsGranted("z"));
    EXPECT_EQ(result.ToString(), "[(x, True), (y, False)]");

    // The listener removed itself: a later result reaches no old request.
    auto next = wrapper.RequestPermissions({"z"});
    driver->SendMessage("OnPermissionsRequestResult", "z;true");
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_TRUE(next.IsResolved());
}

TEST_F(Permissions, ChecksGoToJavaAndAnswerFalseWithoutTheJavaObjects) {
    vm().Answer(AndroidPermissionsWrapper::WrapperClass, "checkSelfPermission", native::JavaValue(true));
    EXPECT_TRUE(wrapper.IsPermissionGranted("android.permission.CAMERA"));
    EXPECT_EQ(vm().CallsTo("checkSelfPermission")[0].Signature(), "checkSelfPermission(java.lang.String)");
    // No answer is set for this method, so the unanswered call must come out as false.
    EXPECT_FALSE(wrapper.ShouldShowRequestPermissionRationale("android.permission.CAMERA"));

    // Dropping the existing Java objects makes the wrapper create them again, which now fails
    // because the class is missing.
    AndroidPermissionsWrapper::ResetForTests();
    vm().MissingClass(AndroidPermissionsWrapper::WrapperClass);
    EXPECT_FALSE(wrapper.IsPermissionGranted("android.permission.CAMERA"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "was not able to initiate java object."));
    auto request = wrapper.RequestPermissions({"x"});
    // A request that could not be sent is left pending, neither rejected nor resolved with
    // refusals.
    EXPECT_TRUE(request.IsPending());
    EXPECT_EQ(vm().CallsTo("requestPermissions").size(), 0u);
}

TEST(PermissionRequestResultTest, PairsFollowTheNamesInOrder) {
    // Repeated names are not merged: the later (a, False) stays in the list without overriding (a,
    // True). Lookup is case-sensitive, so "A" finds nothing.
    const auto result = PermissionRequestResult::Create({"a", "b", "a"}, {true, false, false});
    ASSERT_EQ(result.permissions.size(), 3u);
    EXPECT_TRUE(result.IsGranted("a")) << "the first pair of a name counts";
    EXPECT_FALSE(result.IsGranted("b"));
    EXPECT_FALSE(result.IsGranted("A"));
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
