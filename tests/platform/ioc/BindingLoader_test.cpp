/*
 * Checks how bindings written as JSON are loaded into a context's injection binder. The sample
 * types are registered to different degrees, so that some may be bound and others must be refused.
 * The fixture registers them anew for each test and makes two contexts, main, which loads, and
 * game, which shows what is shared. A load returns accepted and rejected records side by side, and
 * the tests compare both lists with what the binders then deliver. Rejections come in two kinds:
 * the record itself is not acceptable, or the binder refuses its key.
 */
#include "platform/ioc/BindingLoader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "IocTestTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/Context.h"

namespace loader_test {

class IBilling {
public:
    virtual ~IBilling() = default;
    virtual std::string Name() const = 0;
};
class IShare {
public:
    virtual ~IShare() = default;
};
// Known to the type registry but not registered as an interface, so it can't be used as "Bind".
class NotAnInterface {};

struct Made {
    int constructed = 0;
    int postConstructed = 0;
};

// Bindable for IBilling; injected, with a post-construction step.
class VexaBilling : public IBilling {
public:
    // Fetches the shared Made. PostConstruct writes through that pointer, so injection has to come
    // first.
    void Inject(ioc::Injector& in) { in.Into(made); }
    void PostConstruct() { ++made->postConstructed; }
    std::string Name() const override { return "VexaBilling"; }
    std::shared_ptr<Made> made;
};
// Bindable, but for IShare only.
class ShareProvider : public IShare {};
// In the type registry, but not registered as bindable.
class PlainBilling : public IBilling {
public:
    std::string Name() const override { return "PlainBilling"; }
};

// Sets up the degrees of registration the tests rely on: VexaBilling may be bound to IBilling,
// ShareProvider to IShare only, and PlainBilling is a known type that the loader must still
// refuse. The JSON records use the qualified names, such as "loader_test::IBilling".
void RegisterTypes(engine::TypeModule& module) {
    REGISTER_INTERFACE(module, IBilling);
    REGISTER_INTERFACE(module, IShare);
    module.Type<NotAnInterface>();
    REGISTER_BINDABLE(module, VexaBilling, IBilling);
    REGISTER_BINDABLE(module, ShareProvider, IShare);
    REGISTER_TYPE(module, PlainBilling, IBilling);
}

}  // namespace loader_test

namespace {

using namespace loader_test;
using ioc::BindingLoader;
using ioc::BindingRejection;
using ioc::Context;
using Kind = BindingRejection::Kind;

class Loader : public ioc_test::IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // Both tables are global to the process, so they are emptied before the module is
        // registered; otherwise types from an earlier test could decide what the loader accepts.
        engine::TypeRegistry::ResetForTests();
        ioc::BindableTypes::ResetForTests();
        engine::TypeRegistry::Instance().RegisterModule("LoaderTest", RegisterTypes);
        main = std::make_unique<Context>();
        game = std::make_unique<Context>();
        // Bound across contexts, so a VexaBilling gets the same Made whichever context asks for
        // it.
        main->injectionBinder().Bind<Made>().ToValue(made).CrossContext();
    }
    void TearDown() override {
        // The contexts go first, while the type tables they were used with are still filled.
        game.reset();
        main.reset();
        engine::TypeRegistry::ResetForTests();
        ioc::BindableTypes::ResetForTests();
        IocTest::TearDown();
    }
    // Uses a new loader for each call, so what carries over between two loads in a test is the
    // state of the binders.
    ioc::BindingLoadResult Load(const std::string& json) { return BindingLoader(main->injectionBinder()).Load(json); }

    // The same object the binder hands out, so a test can read the counter directly.
    std::shared_ptr<Made> made = std::make_shared<Made>();
    std::unique_ptr<Context> main;
    std::unique_ptr<Context> game;
};

TEST_F(Loader, BindsARegisteredImplementationWithItsOptions) {
    auto result = Load(R"([{"Bind": "loader_test::IBilling", "To": "loader_test::VexaBilling",
                            "Options": ["ToSingleton", "CrossContext"]}])");
    ASSERT_TRUE(result.rejected.empty()) << result.rejected.front().reason;
    ASSERT_EQ(result.loaded.size(), 1u);
    // The record comes back as compact JSON with its members sorted by name, which is why
    // "Options" stands before "To" here but after it in the input.
    EXPECT_EQ(result.loaded.front(),
              R"({"Bind":"loader_test::IBilling","Options":["ToSingleton","CrossContext"],"To":"loader_test::VexaBilling"})");

    // Asked through game although main loaded the binding; this works only because of
    // "CrossContext".
    auto fromGame = game->injectionBinder().GetInstance<IBilling>();
    EXPECT_EQ(fromGame->Name(), "VexaBilling");
    EXPECT_EQ(main->injectionBinder().GetInstance<IBilling>(), fromGame) << "one shared singleton";
    EXPECT_EQ(static_cast<VexaBilling&>(*fromGame).made, made) << "injected like any binding";
    // Two requests were made, but the singleton was built and finished once.
    EXPECT_EQ(made->postConstructed, 1);
}

TEST_F(Loader, WithoutOptionsTheBindingIsLocalAndMakesANewObjectPerRequest) {
    auto result = Load(R"([{"Bind": "loader_test::IBilling", "To": "loader_test::VexaBilling"}])");
    ASSERT_EQ(result.loaded.size(), 1u);
    // Two requests in a row must give two different objects.
    EXPECT_NE(main->injectionBinder().GetInstance<IBilling>(), main->injectionBinder().GetInstance<IBilling>());
    EXPECT_FALSE(game->injectionBinder().HasBinding<IBilling>());
}

TEST_F(Loader, RejectsWhatTheTablesDoNotAllowAndLoadsTheRest) {
    struct Case {
        const char* record;
        Kind kind;
        const char* reasonPart;
    };
    // Each object row departs from an acceptable record in one place, so the expected reason can
    // have only one cause. The last row is valid JSON but no object at all.
    const Case cases[] = {
        {R"({"Bind": "loader_test::IMissing", "To": "loader_test::VexaBilling"})", Kind::Injection,
         "not a registered interface"},
        {R"({"Bind": "loader_test::NotAnInterface", "To": "loader_test::VexaBilling"})", Kind::Injection,
         "not a registered interface"},
        {R"({"Bind": "loader_test::IBilling", "To": "std::system"})", Kind::Injection, "not a registered type"},
        {R"({"Bind": "loader_test::IBilling", "To": "loader_test::ShareProvider"})", Kind::Injection,
         "not registered as a bindable implementation"},
        {R"({"Bind": "loader_test::IBilling", "To": "loader_test::PlainBilling"})", Kind::Injection,
         "not registered as a bindable implementation"},
        {R"({"Bind": "loader_test::IBilling", "To": "loader_test::VexaBilling", "Options": ["ToSingleton", "Weak"]})",
         Kind::Injection, "unknown option \"Weak\""},
        {R"({"Bind": "loader_test::IBilling", "To": "loader_test::VexaBilling", "Options": "ToSingleton"})",
         Kind::Injection, "\"Options\" must be a list"},
        {R"({"Bind": "loader_test::IBilling"})", Kind::Injection, "\"To\" must be a type name"},
        {R"({"Bind": 3, "To": "loader_test::VexaBilling"})", Kind::Injection, "\"Bind\" must be a type name"},
        {R"({"Bind": "loader_test::IBilling", "To": "loader_test::VexaBilling", "ToName": "x"})", Kind::Injection,
         "unknown member \"ToName\""},
        {R"("loader_test::IBilling")", Kind::Injection, "must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Puts the bad record first and a good one for IShare after it, to show that loading goes
        // on past a rejection.
        std::string text = std::string("[") + c.record +
                           R"(, {"Bind": "loader_test::IShare", "To": "loader_test::ShareProvider"}])";
        auto result = Load(text);
        ASSERT_EQ(result.rejected.size(), 1u);
        EXPECT_EQ(result.rejected[0].kind, c.kind);
        EXPECT_NE(result.rejected[0].reason.find(c.reasonPart), std::string::npos) << result.rejected[0].reason;
        // Parsing and dumping the input removes differences in spacing and member order before the
        // comparison.
        EXPECT_EQ(result.rejected[0].record, nlohmann::json::parse(c.record).dump());
        EXPECT_EQ(result.loaded.size(), 1u) << "the bad record does not stop the next one";
        // A rejected record must leave no half-made binding behind.
        EXPECT_FALSE(main->injectionBinder().HasBinding<IBilling>());
        // Frees the key for the next row. Left bound, IShare would be refused there and the row
        // would see two rejections instead of one.
        EXPECT_TRUE(main->injectionBinder().Unbind<IShare>());
    }
}

TEST_F(Loader, AKeyAlreadyBoundIsABinderRejectionAndKeepsTheFirstBinding) {
    main->injectionBinder().Bind<IShare>().To<ShareProvider>().ToSingleton().CrossContext();
    // A binding in game alone. It must not stop the loader from binding the same key in the shared
    // binder.
    game->injectionBinder().Bind<IBilling>().To<PlainBilling>();
    // Kept to show by identity that the refused record did not replace the singleton.
    auto first = main->injectionBinder().GetInstance<IShare>();

    auto result = Load(R"([
        {"Bind": "loader_test::IShare", "To": "loader_test::ShareProvider", "Options": ["ToSingleton", "CrossContext"]},
        {"Bind": "loader_test::IBilling", "To": "loader_test::VexaBilling", "Options": ["CrossContext"]}
    ])");
    ASSERT_EQ(result.rejected.size(), 1u);
    // The record is well formed and its types are allowed; the key is simply taken, which makes
    // this a Binder and not an Injection rejection.
    EXPECT_EQ(result.rejected[0].kind, Kind::Binder);
    EXPECT_NE(result.rejected[0].reason.find("loader_test::IShare"), std::string::npos) << result.rejected[0].reason;
    EXPECT_EQ(main->injectionBinder().GetInstance<IShare>(), first);

    ASSERT_EQ(result.loaded.size(), 1u);
    EXPECT_EQ(main->injectionBinder().GetInstance<IBilling>()->Name(), "VexaBilling");
    EXPECT_EQ(game->injectionBinder().GetInstance<IBilling>()->Name(), "PlainBilling")
        << "the game context's own binding still hides the shared one";

    // Bound in the loading context's own binder: refused even for the shared binder.
    main->injectionBinder().Bind<IShare>();
    // Clears the shared key, so that main's own binding is the only thing left that can cause the
    // refusal.
    main->injectionBinder().CrossContextBinder().Unbind<IShare>();
    result = Load(R"([{"Bind": "loader_test::IShare", "To": "loader_test::ShareProvider", "Options": ["CrossContext"]}])");
    ASSERT_EQ(result.rejected.size(), 1u);
    EXPECT_EQ(result.rejected[0].kind, Kind::Binder);
    // The refusal must come before anything is written to the shared binder.
    EXPECT_FALSE(main->injectionBinder().CrossContextBinder().Has<IShare>());
}

TEST_F(Loader, TextThatIsNoListOfRecordsIsOneRejection) {
    // Balanced brackets nested 100,000 deep. The load has to return a rejection and not run out of
    // stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {std::string("not json"), std::string(R"({"Bind": "loader_test::IBilling"})"),
                                    std::string(""), deep}) {
        // Cut to 40 characters so that a failure does not print the 200,000 of the deep text.
        SCOPED_TRACE(text.substr(0, 40));
        auto result = Load(text);
        ASSERT_EQ(result.rejected.size(), 1u);
        EXPECT_EQ(result.rejected[0].kind, Kind::Injection);
        EXPECT_TRUE(result.loaded.empty());
    }
    // An empty list is valid input with nothing to do, unlike the empty text above, which is
    // rejected.
    auto empty = Load("[]");
    EXPECT_TRUE(empty.rejected.empty());
    EXPECT_TRUE(empty.loaded.empty());
}

}  // namespace
