// The runtime-bridge stand-in: what a test asserts of the Android paths rests
// on it recording exact Java types and answering with the scripted fakes.
#include <gtest/gtest.h>

#include "platform/native/JavaBridge.h"
#include "platform/native/NativeSdkDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/MessageTable.h"

namespace native {
namespace {

TEST(JavaBridge, CallsAreRecordedWithTheirExactJavaTypesAndAnsweredByTheirFakes) {
    JavaRuntime& vm = JavaRuntime::Instance();
    // The fake unboxes its arguments by position and type, so "app" and 0 give "app#0"; the
    // constructor call has no fake and is only recorded.
    vm.On("com.example.Pm", "getPackageInfo", [](const JavaCall& call) {
        return JavaValue(*call.args[0].AsString() + "#" + std::to_string(call.args[1].AsInt()));
    });
    auto pm = JavaObject::New("com.example.Pm", {std::string("ctor")});
    const JavaValue answer = pm->Call("getPackageInfo", {std::string("app"), 0});
    // The two sevens are equal in value but must be recorded as Integer and Long, because Java
    // picks an overload by the exact types. A null carries no type and is recorded as plain null.
    pm->Call("report", {7, std::int64_t{7}, true, nullptr});

    EXPECT_EQ(answer.AsString(), "app#0");
    auto calls = vm.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, JavaCall::Kind::New);
    EXPECT_EQ(calls[0].Signature(), "<init>(java.lang.String)");
    EXPECT_EQ(calls[1].objectId, pm->Id());
    EXPECT_EQ(calls[1].Signature(), "getPackageInfo(java.lang.String,java.lang.Integer)");
    EXPECT_EQ(calls[2].Signature(), "report(java.lang.Integer,java.lang.Long,java.lang.Boolean,null)");
    // An unscripted call answers Java null.
    EXPECT_TRUE(calls[2].args.back().IsNull());
    EXPECT_TRUE(pm->Call("unscripted").IsNull());
}

TEST(JavaBridge, BridgeFailuresReachTheCallerAsJavaExceptions) {
    JavaRuntime& vm = JavaRuntime::Instance();
    // Marking a class as missing makes its construction throw, as a lookup of an absent class
    // would.
    vm.MissingClass("com.example.Gone");
    EXPECT_THROW(JavaObject::New("com.example.Gone"), JavaException);

    vm.Answer("com.example.A", "count", JavaValue(3));
    auto a = JavaObject::New("com.example.A");
    // A mismatched unboxing fails as the bridge does, never converting.
    EXPECT_THROW(a->Call("count").AsLong(), JavaException);
    EXPECT_THROW(a->Call("count").AsBool(), JavaException);
    EXPECT_EQ(a->Call("count").AsInt(), 3);

    // An exception thrown inside a fake passes through Call unchanged in type, so a test can
    // script a failing Java method.
    vm.On("com.example.A", "explode", [](const JavaCall&) -> JavaValue { throw JavaException("boom"); });
    EXPECT_THROW(a->Call("explode"), JavaException);

    // The second Dispose does nothing, so just one release is recorded. Afterwards a call throws
    // even though "count" still has its scripted answer.
    a->Dispose();
    a->Dispose();
    EXPECT_EQ(vm.CallsTo("release").size(), 1u);
    EXPECT_THROW(a->Call("count"), JavaException);
}

class Receiver final : public engine::Component {
public:
    std::vector<std::string> got;
    void OnMessage(std::string text) { got.push_back(text); }
    const engine::MessageTable* Messages() const override {
        // Static, so that the returned address stays valid after the call. The table ties the
        // message name "OnReady" to a method named otherwise, so delivery depends on this entry
        // and not on the method's name.
        static const engine::MessageTable table = engine::MessageTable().Add("OnReady", &Receiver::OnMessage);
        return &table;
    }
};

TEST(NativeSdkDriver, MessagesReachTheRegisteredTargetAtTheNextFrameAndSyncCallsTheProxy) {
    NativeSdkDriver driver;
    auto* target = engine::SceneObject::Create("Hub")->AddComponent<Receiver>();
    // Registers the target by the name of its scene object; the driver itself is never handed a
    // pointer to the receiver.
    JavaClass(NativeSdkDriver::EngineUtilsClass).CallStatic("registerVexaEventSystemListener", {std::string("Hub")});

    // Sending only queues the message: the receiver is still empty right after it, and the next
    // Tick delivers the text.
    driver.SendMessage("OnReady", "{}");
    EXPECT_TRUE(target->got.empty());
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_EQ(target->got, std::vector<std::string>{"{}"});

    struct Echo final : JavaProxy {
        Echo() : JavaProxy("com.example.Sync") {}
        JavaValue Invoke(const std::string& method, const JavaArgs& args) override {
            // Puts the method name in front of both arguments, so one string comparison checks
            // which proxy method ran and in what order the arguments came.
            return JavaValue(method + ":" + *args[0].AsString() + ":" + *args[1].AsString());
        }
    };
    // Without a delegate the result is an empty optional, which a caller can tell from a delegate
    // that answered with an empty string.
    EXPECT_FALSE(driver.SendSyncMessageWithReturn("X", "y").has_value());
    JavaClass(NativeSdkDriver::ServiceManagerClass)
        .CallStatic("setEngineSyncDelegate", {std::shared_ptr<JavaProxy>(std::make_shared<Echo>())});
    EXPECT_EQ(driver.SendSyncMessageWithReturn("OnGetSceneName", "m"), "sendSyncMessageWithReturn:OnGetSceneName:m");
}

}  // namespace
}  // namespace native
