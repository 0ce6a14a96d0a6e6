/*
 * Checks how ServiceResolver binds service interfaces to providers whose initializers follow
 * scripted endings. The fixture gives a test its own resolver and a shared list, to which the
 * scripted providers add their tag when asked for an initializer, so the order of attempts can be
 * compared as plain strings. Synchronous lookups are judged by their return value; asynchronous
 * ones hand an ending and a provider to a callback, with Tick moving frames on between checks.
 * Many expectations match log text word for word. The last tests swap the scripted providers for
 * component and null services and end with the type tests themselves.
 */
#include "core/services/ServiceResolver.h"

#include <climits>
#include <stdexcept>

#include "AppTestSupport.h"
#include "foundation/debug/Debugger.h"
#include "core/services/ComponentService.h"
#include "core/services/NullService.h"

namespace Zintar {
namespace {

using testing::Plan;
using testing::ScriptedTask;

// The service interfaces inherit IService virtually, so a provider that implements several of them
// still has one IService subobject and converts to IService without ambiguity.
class IAlpha : public virtual IService {
public:
    virtual std::string Tag() const = 0;
};
class IBeta : public virtual IService {};
class IGamma : public virtual IService {};
class IDelta : public virtual IService {};
// Lacks the IService base, which makes it the type that registration has to turn away.
class INotAService {
public:
    virtual ~INotAService() = default;
};

// Every initializer this provider gives is scripted by its plan; `trials`
// records, across providers, whose initializer was asked for.
class TestProvider : public virtual IService {
public:
    TestProvider(std::string tag, Plan plan, std::shared_ptr<std::vector<std::string>> trials)
        : tag_(std::move(tag)), plan_(std::move(plan)), trials_(std::move(trials)) {}
    // The request is counted and recorded before the task runs, so an attempt shows up even if the
    // task later fails or is still open.
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override {
        ++initializers;
        // The list is optional: the type test at the end builds a provider with a null one.
        if (trials_) trials_->push_back(tag_);
        // The cross-cast gives null if the resolver's task factory is not also an IRoutineFactory.
        last = std::make_shared<ScriptedTask>(
            engine::Ref<IRoutineFactory>(dynamic_cast<IRoutineFactory*>(&resolver.TaskFactory())), plan_);
        return last;
    }
    std::string Tag() const { return tag_; }
    int initializers = 0;
    // Null until an initializer is requested, then the newest task. Tests use it to end an open
    // task with Finish and to read how often it was started or handled.
    std::shared_ptr<ScriptedTask> last;

private:
    std::string tag_;
    Plan plan_;
    std::shared_ptr<std::vector<std::string>> trials_;
};

class AlphaProvider : public TestProvider, public IAlpha {
public:
    using TestProvider::TestProvider;
    // Tag in the sibling base does not implement IAlpha::Tag, so the class would stay abstract
    // without this override. The qualified name keeps the call from recursing into itself.
    std::string Tag() const override { return TestProvider::Tag(); }
};
// Is an IAlpha only through its base class. It also gives factories a second class to be
// registered under, separate from AlphaProvider.
class OtherAlphaProvider final : public AlphaProvider {
public:
    using AlphaProvider::AlphaProvider;
};
// One object serving two interfaces, used to show that binding the second interface does not
// initialize the provider again.
class AlphaBetaProvider final : public TestProvider, public IAlpha, public IBeta {
public:
    using TestProvider::TestProvider;
    std::string Tag() const override { return TestProvider::Tag(); }
};
class BetaProvider final : public TestProvider, public IBeta {
public:
    using TestProvider::TestProvider;
};

class ServiceResolverTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        resolver = std::make_unique<ServiceResolver>(Kernel(), LoggerModules::GameApplication());
    }
    // A plan holds the ending, the number of frames before it is reported and an action to run
    // during initialization. The empty plan succeeds inside the call; a delay of -1 leaves the
    // task open until the test calls Finish.
    template <class P = AlphaProvider>
    std::shared_ptr<P> Provider(std::string tag, Plan plan = {}) {
        return std::make_shared<P>(std::move(tag), std::move(plan), trials);
    }
    // Compares pointer identity, so two providers with the same class and tag still count as
    // different entries.
    static bool Has(const std::vector<std::shared_ptr<IService>>& list, const std::shared_ptr<IService>& p) {
        for (const auto& entry : list)
            if (entry == p) return true;
        return false;
    }

    // Providers share ownership of this list, so it must be emptied in place with clear();
    // assigning a new list would leave existing providers writing to the old one.
    std::shared_ptr<std::vector<std::string>> trials = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<ServiceResolver> resolver;
};

// --- known services and providers -------------------------------------------------

TEST_F(ServiceResolverTest, AddServicesTakesOnlyNewInterfacesThatExtendIService) {
    EXPECT_TRUE(resolver->AddService(ServiceType::Of<IAlpha>()));
    // Of the five types offered, IAlpha is already known and INotAService does not extend
    // IService, which leaves IBeta, IGamma and IDelta: 3.
    EXPECT_EQ(resolver->AddServices({ServiceType::Of<IAlpha>(), ServiceType::Of<IBeta>(), ServiceType::Of<INotAService>(),
                                     ServiceType::Of<IGamma>(), ServiceType::Of<IDelta>()}),
              3);
    EXPECT_FALSE(Logged("cannot add incompatible type INotAService to loader of IService"));  // silently skipped

    // Unlike the list form, the single form logs the incompatible type as well as refusing it.
    EXPECT_FALSE(resolver->AddService(ServiceType::Of<INotAService>()));
    EXPECT_TRUE(Logged("cannot add incompatible type INotAService to loader of IService"));
    // A duplicate still returns true: the result says that the service is handled, not that it was
    // newly added.
    EXPECT_TRUE(resolver->AddService(ServiceType::Of<IBeta>()));
    EXPECT_TRUE(Logged("service IBeta already handled by this container"));

    // Known services are served without the "not known" notice.
    resolver->AddProvider(Provider("a"), 0);
    // The provider implements only IAlpha, so this lookup finds nothing. The result is ignored
    // because only the missing notice matters here.
    resolver->Get<IGamma>();
    EXPECT_FALSE(Logged("requested service IGamma is not known to this container!"));
}

TEST_F(ServiceResolverTest, AProviderIsAddedOnceWhetherDormantActiveOrFailed) {
    auto good = Provider("good");
    auto bad = Provider<BetaProvider>("bad", {TaskEnding::Timeout});
    // The repeated entry is counted once, so three entries give 2.
    EXPECT_EQ(resolver->AddProviders({good, good, bad}), 2);
    EXPECT_EQ(resolver->Providers(), (std::vector<std::shared_ptr<IService>>{good, bad}));

    // A different priority does not make it a new provider: identity decides, and the list stays
    // at two entries.
    resolver->AddProvider(good, 7);
    EXPECT_TRUE(Logged("provider AlphaProvider already handled by this container"));
    EXPECT_EQ(resolver->Providers().size(), 2u);

    resolver->AddServices({ServiceType::Of<IAlpha>(), ServiceType::Of<IBeta>()});
    // The two lookups move the providers out of the dormant state, one to active and one to
    // failed, which sets up the remaining duplicate checks.
    ASSERT_NE(resolver->Get<IAlpha>(), nullptr);
    EXPECT_EQ(resolver->Get<IBeta>(), nullptr);
    // Now one is active and one failed: neither can come back as dormant.
    EXPECT_EQ(resolver->AddProviders({good, bad}), 0);
    resolver->AddProvider(bad, 0);
    // The failed provider appears in neither list, yet it was refused above, so the resolver has
    // to remember failures apart from what these lists show.
    EXPECT_EQ(resolver->Providers(), (std::vector<std::shared_ptr<IService>>{good}));
    EXPECT_EQ(resolver->ActiveProviders(), (std::vector<std::shared_ptr<IService>>{good}));
}

TEST_F(ServiceResolverTest, NullProvidersAreRefusedLoudly) {
    EXPECT_THROW(resolver->AddProvider(nullptr, 0), AssertionFailedException);
    // A null entry also throws when a valid provider precedes it. Whether that earlier provider
    // was kept is not checked.
    EXPECT_THROW(resolver->AddProviders({Provider("a"), nullptr}), AssertionFailedException);
}

// --- dormant providers: order and no retry ----------------------------------------

TEST_F(ServiceResolverTest, LowerPriorityIsTriedFirstAndAFailedProviderIsNeverTriedAgain) {
    auto a = Provider<AlphaBetaProvider>("A");
    auto b = Provider<AlphaBetaProvider>("B", {TaskEnding::Timeout});
    resolver->AddServices({ServiceType::Of<IAlpha>(), ServiceType::Of<IBeta>()});
    resolver->AddProvider(a, 5);
    // B is added second but has the lower number, 1 against 5, so it must be asked first.
    resolver->AddProvider(b, 1);

    auto alpha = resolver->Get<IAlpha>();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->Tag(), "A");
    EXPECT_EQ(*trials, (std::vector<std::string>{"B", "A"}));
    // Both providers have the same class name, so only the outcome wording tells the two lines
    // apart. The strings must match the logged text letter for letter, spelling included.
    EXPECT_LT(LineIndex("failed to initalize provider AlphaBetaProvider for service IAlpha"),
              LineIndex("successfully iniialized provider AlphaBetaProvider for service IAlpha"));
    EXPECT_TRUE(Logged("adding service IAlpha, now looking for provider..."));

    // B failed for IAlpha, so IBeta goes to the active A; B is not asked again.
    EXPECT_EQ(resolver->Get<IBeta>(), std::dynamic_pointer_cast<IBeta>(a));
    EXPECT_TRUE(Logged("adding service IBeta, provided by AlphaBetaProvider"));
    EXPECT_EQ(b->initializers, 1);
    EXPECT_EQ(a->initializers, 1);
    EXPECT_FALSE(Has(resolver->Providers(), b));
}

TEST_F(ServiceResolverTest, EqualPrioritiesKeepTheirRegistrationOrder) {
    // Enough entries that an unstable sort would reorder equal keys.
    std::vector<std::string> expected;
    // Builds the order by priority, then by registration: 0, 3, ... 39, then 1, 4, ... 37, then 2,
    // 5, ... 38, which is 14 + 13 + 13 = 40 tags.
    for (int priority = 0; priority < 3; ++priority)
        for (int i = 0; i < 40; ++i)
            if (i % 3 == priority) expected.push_back(std::to_string(i));
    // All forty end in an exception, because one success would stop the lookup and leave the rest
    // of the order untested.
    for (int i = 0; i < 40; ++i) resolver->AddProvider(Provider(std::to_string(i), {TaskEnding::Exception}), i % 3);
    resolver->AddService(ServiceType::Of<IAlpha>());

    EXPECT_EQ(resolver->Get<IAlpha>(), nullptr);
    EXPECT_EQ(*trials, expected);
    EXPECT_TRUE(resolver->Providers().empty());
}

TEST_F(ServiceResolverTest, ABoundServiceStaysWithItsProviderAndNothingIsInitialisedAgain) {
    auto first = Provider("first");
    resolver->AddService(ServiceType::Of<IAlpha>());
    resolver->AddProvider(first, 0);
    auto bound = resolver->Get<IAlpha>();
    // Priority -100 would put this provider ahead of the first one if both were dormant, but
    // IAlpha is already bound, so it is not tried.
    resolver->AddProvider(Provider("cheaper"), -100);
    EXPECT_EQ(resolver->Get<IAlpha>(), bound);
    EXPECT_EQ(resolver->Get(ServiceType::Of<IAlpha>()), first);
    EXPECT_EQ(*trials, std::vector<std::string>{"first"});
}

TEST_F(ServiceResolverTest, ProvidersListDormantBeforeActiveAndAProviderLeavesTheDormantPartWhenTried) {
    auto alpha = Provider("alpha");
    auto beta = Provider<BetaProvider>("beta", {TaskEnding::Done, -1});
    auto spare = Provider("spare");
    resolver->AddServices({ServiceType::Of<IAlpha>(), ServiceType::Of<IBeta>()});
    resolver->AddProviders({beta, alpha, spare});
    // beta comes first in the list but is passed over without a trial, since its class does not
    // implement IAlpha.
    resolver->Get<IAlpha>();
    EXPECT_EQ(resolver->Providers(), (std::vector<std::shared_ptr<IService>>{beta, spare, alpha}));

    resolver->Get<IBeta>([](TaskEnding, std::shared_ptr<IBeta>) {});
    EXPECT_EQ(resolver->Providers(), (std::vector<std::shared_ptr<IService>>{spare, alpha}));  // on trial
    // Finish only ends the task. The waiting lookup polls once per frame, so beta becomes active
    // during the following Tick.
    beta->last->Finish(TaskEnding::Done);
    Tick();
    EXPECT_EQ(resolver->Providers(), (std::vector<std::shared_ptr<IService>>{spare, alpha, beta}));
}

// --- factories -----------------------------------------------------------------------

TEST_F(ServiceResolverTest, AFactoryServesWhatNoDormantProviderCanAndIsCalledOnlyUntilItsProviderIsBound) {
    int made = 0;
    resolver->AddProvider<AlphaProvider>([&] {
        ++made;
        return Provider("made");
    });
    // Added after the factory but tried before it: dormant providers come first whatever the order
    // of registration.
    resolver->AddProvider(Provider("dormant", {TaskEnding::Timeout}), 0);
    resolver->AddService(ServiceType::Of<IAlpha>());

    auto first = resolver->Get<IAlpha>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Tag(), "made");
    EXPECT_EQ(*trials, (std::vector<std::string>{"dormant", "made"}));
    EXPECT_EQ(resolver->Get<IAlpha>(), first);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Has(resolver->ActiveProviders(), std::dynamic_pointer_cast<IService>(first)));
}

TEST_F(ServiceResolverTest, FactoriesAreTestedByTheirClassAndTriedInRegistrationOrder) {
    std::vector<std::string> called;
    auto factoryOf = [&](std::string name, Plan plan) {
        // The name and plan are copied because this lambda is kept after factoryOf returns and its
        // parameters are gone. The reference to called stays valid, as that vector lives for the
        // whole test.
        return [&, name, plan] {
            called.push_back(name);
            return Provider<OtherAlphaProvider>(name, plan);
        };
    };
    // BetaProvider is no IAlpha, and the resolver can tell from the registered class alone, so
    // this factory must not be called at all.
    resolver->AddProvider<BetaProvider>([&] {
        called.push_back("beta");
        return Provider<BetaProvider>("beta");
    });
    resolver->AddProvider<AlphaProvider>(factoryOf("x1", {TaskEnding::Timeout}));
    resolver->AddProvider<OtherAlphaProvider>(factoryOf("y", {TaskEnding::Timeout}));
    // A second registration under AlphaProvider replaces the first and keeps its place.
    resolver->AddProvider<AlphaProvider>(factoryOf("x2", {TaskEnding::Timeout}));
    resolver->AddProvider<AlphaProvider>([]() -> std::shared_ptr<AlphaProvider> { return nullptr; });
    resolver->AddProvider<OtherAlphaProvider>([&]() -> std::shared_ptr<OtherAlphaProvider> {
        called.push_back("throws");
        throw std::runtime_error("no memory today");
    });

    EXPECT_EQ(resolver->Get<IAlpha>(), nullptr);  // the notice path: IAlpha is not listed
    EXPECT_TRUE(Logged("requested service IAlpha is not known to this container!"));
    // Only one name is recorded: x1, x2 and y were replaced before the lookup, and the factory
    // that returns null records nothing. Neither the null nor the exception reaches the caller.
    EXPECT_EQ(called, (std::vector<std::string>{"throws"}));
    EXPECT_TRUE(Logged("factory of provider OtherAlphaProvider failed: no memory today"));

    // Re-registered: the last factory under each class is the one kept.
    resolver->AddProvider<OtherAlphaProvider>(factoryOf("y", {TaskEnding::Timeout}));
    resolver->AddProvider<AlphaProvider>(factoryOf("x2", {TaskEnding::Timeout}));
    called.clear();
    EXPECT_EQ(resolver->Get<IAlpha>(), nullptr);
    // AlphaProvider was registered before OtherAlphaProvider, and replacing the factories did not
    // change that order.
    EXPECT_EQ(called, (std::vector<std::string>{"x2", "y"}));
    EXPECT_TRUE(Logged("failed to initalize provider for service IAlpha"));
    // Failed made providers are dropped, not remembered; the factories stay.
    EXPECT_TRUE(resolver->Providers().empty());
    called.clear();
    // A factory is called again on a later lookup although its last provider failed, whereas a
    // dormant provider gets a single trial.
    resolver->Get<IAlpha>();
    EXPECT_EQ(called, (std::vector<std::string>{"x2", "y"}));
}

// --- binding through active providers and unknown services ---------------------------

TEST_F(ServiceResolverTest, AProviderOfSeveralInterfacesIsInitialisedOnceAndServesEach) {
    auto both = Provider<AlphaBetaProvider>("both");
    resolver->AddServices({ServiceType::Of<IAlpha>(), ServiceType::Of<IBeta>()});
    resolver->AddProvider(both, 0);
    EXPECT_EQ(resolver->Get<IAlpha>(), std::dynamic_pointer_cast<IAlpha>(both));
    bool called = false;
    // No Tick follows: an already active provider is expected to answer inside the call, so the
    // captured local is set before the next check.
    resolver->Get<IBeta>([&](TaskEnding ending, std::shared_ptr<IBeta> provider) {
        called = true;
        EXPECT_EQ(ending, TaskEnding::Done);
        EXPECT_EQ(provider, std::dynamic_pointer_cast<IBeta>(both));
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(both->initializers, 1);
    EXPECT_TRUE(Logged("adding service IBeta, provided by AlphaBetaProvider"));
}

TEST_F(ServiceResolverTest, AnUnknownServiceIsNoticedAndStillResolvedFromItsProviders) {
    auto p = Provider("p");
    resolver->AddProvider(p, 0);
    EXPECT_EQ(resolver->Get<IAlpha>(), std::dynamic_pointer_cast<IAlpha>(p));
    EXPECT_TRUE(Logged("requested service IAlpha is not known to this container!"));
    EXPECT_TRUE(Logged("successfully iniialized provider AlphaProvider for service IAlpha"));
    // Bound now, so known: no second notice, no second initialisation.
    const auto notices = Log().Count("requested service IAlpha is not known");
    resolver->Get<IAlpha>();
    // The log still holds the first notice, so the test compares counts instead of asking whether
    // the text is absent.
    EXPECT_EQ(Log().Count("requested service IAlpha is not known"), notices);
    EXPECT_EQ(p->initializers, 1);
}

TEST_F(ServiceResolverTest, StartProvidersResolvesEveryUnboundService) {
    resolver->AddServices({ServiceType::Of<IAlpha>(), ServiceType::Of<IBeta>(), ServiceType::Of<IGamma>()});
    auto alpha = Provider("alpha");
    auto beta = Provider<BetaProvider>("beta");
    resolver->AddProviders({alpha, beta});
    resolver->StartProviders();
    EXPECT_TRUE(Logged("resolver starting all providers..."));
    EXPECT_TRUE(Logged("resolver will now provide for service IAlpha with AlphaProvider"));
    EXPECT_TRUE(Logged("resolver will now provide for service IBeta with BetaProvider"));
    // IGamma has no provider. It stays unbound without stopping the other two.
    EXPECT_FALSE(Log().Contains("resolver will now provide for service IGamma"));
    EXPECT_EQ(resolver->ActiveProviders(), (std::vector<std::shared_ptr<IService>>{alpha, beta}));
}

TEST_F(ServiceResolverTest, AnInitializerThatThrowsOrIsMissingCountsAsAFailure) {
    class Throwing final : public AlphaProvider {
    public:
        using AlphaProvider::AlphaProvider;
        // This override bypasses the recording in TestProvider, so the attempt shows in the log
        // but not in trials or initializers.
        std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { throw std::runtime_error("broken"); }
    };
    class Missing final : public AlphaProvider {
    public:
        using AlphaProvider::AlphaProvider;
        std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    };
    auto throwing = std::make_shared<Throwing>("t", Plan{}, trials);
    auto missing = std::make_shared<Missing>("m", Plan{}, trials);
    auto fine = Provider("fine");
    // They share one priority and are tried in list order, so both broken providers are met before
    // the one that works.
    resolver->AddProviders({throwing, missing, fine});
    EXPECT_EQ(resolver->Get<IAlpha>()->Tag(), "fine");
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Error, "initializer of provider Throwing failed: broken"));
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Error, "provider Missing gave no initializer"));
    EXPECT_EQ(resolver->AddProviders({throwing, missing}), 0);  // failed, for good
}

TEST_F(ServiceResolverTest, AnInitializerMayLookUpOtherServicesButNotRecurseIntoItsOwn) {
    // As the general dialog looks up the modality manager while it initialises.
    std::shared_ptr<IBeta> seenBeta;
    std::shared_ptr<IAlpha> seenAlpha;
    auto beta = Provider<BetaProvider>("beta");
    // The action runs inside the outer lookup of IAlpha, so the resolver is re-entered while alpha
    // is on trial. The nested IBeta lookup has to complete without disturbing the outer one.
    auto alpha = Provider("alpha", {TaskEnding::Done, 0, [&] {
                                         seenBeta = resolver->Get<IBeta>();
                                         seenAlpha = resolver->Get<IAlpha>();
                                     }});
    resolver->AddServices({ServiceType::Of<IAlpha>(), ServiceType::Of<IBeta>()});
    resolver->AddProviders({alpha, beta});
    EXPECT_EQ(resolver->Get<IAlpha>(), std::dynamic_pointer_cast<IAlpha>(alpha));
    EXPECT_EQ(seenBeta, std::dynamic_pointer_cast<IBeta>(beta));
    EXPECT_EQ(seenAlpha, nullptr);  // itself is on trial, not dormant
    EXPECT_EQ(alpha->initializers, 1);
}

// --- asynchronous lookups ------------------------------------------------------------

struct Received {
    // The two vectors grow together: calls[i] was delivered in frames[i].
    std::vector<std::pair<TaskEnding, std::shared_ptr<IAlpha>>> calls;
    std::vector<std::int64_t> frames;
    std::function<void(TaskEnding, std::shared_ptr<IAlpha>)> Handler() {
        // The handler keeps a pointer to this object, so a Received must stay in place until its
        // lookup has answered or can no longer do so.
        return [this](TaskEnding ending, std::shared_ptr<IAlpha> provider) {
            calls.emplace_back(ending, std::move(provider));
            frames.push_back(engine::Engine::Instance().frame());
        };
    }
};

// A dormant provider's initializer registers a factory, then fails: the
// factories are read once the candidates are spent.
TEST_F(ServiceResolverTest, AFactoryAddedWhileTheCandidatesAreTriedIsTriedAfterThemInEitherLookup) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "within the call");
        // The list belongs to the fixture and would otherwise carry the tags of the first round
        // into the second.
        trials->clear();
        // A new resolver is needed because the binding and the failed provider of the first round
        // would otherwise persist.
        resolver = std::make_unique<ServiceResolver>(Kernel(), LoggerModules::GameApplication());
        resolver->AddService(ServiceType::Of<IAlpha>());
        const auto addFactory = [this] { resolver->AddProvider<AlphaProvider>([this] { return Provider("made"); }); };
        // The initializer adds the factory and then times out, either within the call or one frame
        // later, so the factory does not exist yet when the lookup starts.
        resolver->AddProvider(Provider("registering", {TaskEnding::Timeout, async ? 1 : 0, addFactory}), 0);
        std::shared_ptr<IAlpha> found;
        if (async) {
            Received got;
            resolver->Get<IAlpha>(got.Handler());
            // The timeout comes in frame 1 and is seen in frame 2, so four frames leave some
            // slack.
            Tick(4);
            ASSERT_EQ(got.calls.size(), 1u);
            found = got.calls[0].second;
        } else {
            found = resolver->Get<IAlpha>();
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Tag(), "made");
        EXPECT_EQ(*trials, (std::vector<std::string>{"registering", "made"}));
    }
}

TEST_F(ServiceResolverTest, AsyncLookupOfABoundOrAtOnceReadyServiceAnswersInsideTheCall) {
    auto p = Provider("ready");
    resolver->AddService(ServiceType::Of<IAlpha>());
    resolver->AddProvider(p, 0);
    Received first;
    resolver->Get<IAlpha>(first.Handler());  // its initializer reports inside Start
    // Checked without a Tick, which proves that the callback ran before Get returned.
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].first, TaskEnding::Done);
    EXPECT_EQ(first.calls[0].second, std::dynamic_pointer_cast<IAlpha>(p));
    EXPECT_EQ(p->last->starts, 1);
    // The asynchronous lookup begins the task with Start and takes the ending from its report; it
    // does not use Handle.
    EXPECT_EQ(p->last->handles, 0);

    Received second;
    resolver->Get<IAlpha>(second.Handler());
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0].first, TaskEnding::Done);
    EXPECT_EQ(p->initializers, 1);
}

TEST_F(ServiceResolverTest, AsyncLookupWaitsFrameByFrameForEachCandidateInTurn) {
    auto slowFail = Provider("slow", {TaskEnding::Timeout, 2});
    auto slowOk = Provider("ok", {TaskEnding::Done, 3});
    resolver->AddService(ServiceType::Of<IAlpha>());
    resolver->AddProvider(slowOk, 2);
    // Added last but with the lower priority number, so "slow" is the first candidate.
    resolver->AddProvider(slowFail, 1);
    Received got;
    const auto start = Frame();
    resolver->Get<IAlpha>(got.Handler());
    // The lookup polls once per frame, so it sees an ending one frame after
    // the frame in which it was reported: "slow" reports in frame 2 and is
    // seen in frame 3, when "ok" starts; "ok" reports in 6, seen in 7.
    Tick(2);
    EXPECT_EQ(*trials, std::vector<std::string>{"slow"});
    Tick(1);
    EXPECT_EQ(*trials, (std::vector<std::string>{"slow", "ok"}));
    // Six frames have now passed. "ok" has reported, but the lookup will not notice until its next
    // poll.
    Tick(3);
    EXPECT_TRUE(got.calls.empty());
    Tick(3);
    ASSERT_EQ(got.calls.size(), 1u);
    EXPECT_EQ(got.calls[0].first, TaskEnding::Done);
    EXPECT_EQ(got.calls[0].second->Tag(), "ok");
    EXPECT_EQ(got.frames[0], start + 7);
    EXPECT_EQ(slowOk->last->handles, 0);
    EXPECT_EQ(resolver->Get<IAlpha>(), std::dynamic_pointer_cast<IAlpha>(slowOk));
    // A failure in an asynchronous lookup is as final as one in a synchronous lookup.
    EXPECT_EQ(resolver->AddProviders({slowFail}), 0);
}

TEST_F(ServiceResolverTest, AsyncLookupWithNoProviderAnswersCancelledAfterTheLastCandidateReported) {
    auto a = Provider("a", {TaskEnding::Timeout, 1});
    auto b = Provider("b", {TaskEnding::Exception, 2});
    resolver->AddService(ServiceType::Of<IAlpha>());
    resolver->AddProviders({a, b});
    // The three candidates end in Timeout, Exception and Cancelled, and each of these moves the
    // lookup on to the next candidate.
    resolver->AddProvider<AlphaProvider>([&] { return Provider("made", {TaskEnding::Cancelled, 1}); });
    Received got;
    const auto start = Frame();
    resolver->Get<IAlpha>(got.Handler());
    // Stops one frame short of the expected answer, to show that the lookup does not give up while
    // the last candidate is unresolved.
    Tick(6);
    EXPECT_TRUE(got.calls.empty());
    Tick(3);
    ASSERT_EQ(got.calls.size(), 1u);
    EXPECT_EQ(got.calls[0].first, TaskEnding::Cancelled);
    EXPECT_EQ(got.calls[0].second, nullptr);
    // One after the other, each seen a frame after it reported: (1+1) + (2+1) + (1+1).
    EXPECT_EQ(got.frames[0], start + 7);
    EXPECT_EQ(*trials, (std::vector<std::string>{"a", "b", "made"}));
}

TEST_F(ServiceResolverTest, ASynchronousLookupDuringAnAsyncTrialKeepsTheFirstBinding) {
    auto slow = Provider("slow", {TaskEnding::Done, -1});
    resolver->AddService(ServiceType::Of<IAlpha>());
    resolver->AddProvider(slow, 0);
    resolver->AddProvider<OtherAlphaProvider>([&] { return Provider<OtherAlphaProvider>("made"); });
    Received got;
    resolver->Get<IAlpha>(got.Handler());

    auto now = resolver->Get<IAlpha>();  // slow is on trial: the factory serves
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Tag(), "made");
    slow->last->Finish(TaskEnding::Done);
    Tick();
    ASSERT_EQ(got.calls.size(), 1u);
    // The late success of slow does not replace the binding made in the meantime. The waiting
    // caller gets the bound provider, so both callers end up with the same one.
    EXPECT_EQ(got.calls[0].second, now);
    EXPECT_EQ(resolver->Get<IAlpha>(), now);
    EXPECT_EQ(resolver->ActiveProviders().size(), 2u);  // slow did initialise
}

TEST_F(ServiceResolverTest, AnAsyncLookupOutlivedByNoResolverStopsQuietly) {
    auto slow = Provider("slow", {TaskEnding::Done, -1});
    resolver->AddProvider(slow, 0);
    Received got;
    resolver->Get<IAlpha>(got.Handler());
    // The resolver goes away while the initializer is still open. The test's own pointer keeps the
    // provider alive, so its task can still be finished afterwards.
    resolver.reset();
    slow->last->Finish(TaskEnding::Done);
    Tick(3);
    // The callback is dropped altogether, not called with a failure.
    EXPECT_TRUE(got.calls.empty());
    EXPECT_TRUE(Log().Lines(engine::LogChannel::Error).empty());
}

// --- provider bases ------------------------------------------------------------------

class IModal : public virtual IService {};
class IDialog : public virtual IService {};

class PlainComponentService final : public ComponentService, public IModal {
public:
    // Exposes the inherited task factory so that the test can check what initialization stored
    // there.
    ITaskFactory* Factory() const { return taskFactory_.Get(); }
};

// Waits `frames` frames in its own initialisation.
class SlowComponentService final : public ComponentService, public IDialog {
public:
    int frames = 2;
    int inits = 0;

protected:
    // Not a coroutine itself: it counts the call at once and returns the routine made by Wait, so
    // inits does not depend on when that routine is first stepped.
    engine::Routine InitService(IServiceResolver&) override {
        ++inits;
        return Wait(frames);
    }

private:
    // Static and taking its count by value, so the suspended routine holds no pointer to the
    // component and later changes to the member do not affect it.
    static engine::Routine Wait(int frames) {
        for (int i = 0; i < frames; ++i) co_yield nullptr;
    }
};

class NullModal final : public NullService, public IModal {};

TEST_F(ServiceResolverTest, AComponentServiceIsReadyAtItsFirstStepUnlessItsInitServiceWaits) {
    auto* plain = KernelObject().AddComponent<PlainComponentService>();
    auto* slow = KernelObject().AddComponent<SlowComponentService>();
    resolver->AddServices({ServiceType::Of<IModal>(), ServiceType::Of<IDialog>()});
    // The components are created by the kernel object, so the shared pointers the resolver takes
    // come from Ref and Lock instead of make_shared.
    resolver->AddProviders({engine::Ref<IService>(plain).Lock(), engine::Ref<IService>(slow).Lock()});

    bool modalReady = false;
    resolver->Get<IModal>([&](TaskEnding ending, std::shared_ptr<IModal> p) {
        modalReady = ending == TaskEnding::Done && p.get() == plain;
    });
    EXPECT_TRUE(modalReady);
    // After initialization the component holds the same factory that the resolver was constructed
    // with, the kernel.
    EXPECT_EQ(plain->Factory(), static_cast<ITaskFactory*>(&Kernel()));

    // -1 means not ready yet and cannot be mistaken for the expected frame.
    std::int64_t readyAt = -1;
    const auto start = Frame();
    resolver->Get<IDialog>([&](TaskEnding ending, std::shared_ptr<IDialog>) {
        if (ending == TaskEnding::Done) readyAt = Frame();
    });
    Tick(4);
    EXPECT_EQ(readyAt, start + 3);  // done in frame 2, seen by the lookup in frame 3
    EXPECT_EQ(slow->inits, 1);
}

TEST_F(ServiceResolverTest, AComponentServiceDestroyedBeforeItsTaskRunsFailsThatTask) {
    auto* doomed = KernelObject().AddComponent<PlainComponentService>();
    auto held = engine::Ref<IService>(doomed).Lock();
    // The task is obtained while the component is alive and started after its destruction, so it
    // has to detect the loss when it runs.
    auto initializer = held->GetInitializer(*resolver);
    engine::DestroyImmediate(doomed);
    // Preset to the opposite result, so the test also fails if the callback is not called during
    // Start.
    TaskEnding ending = TaskEnding::Done;
    initializer->Start([&](TaskEnding e) { ending = e; }, -1);
    EXPECT_EQ(ending, TaskEnding::Exception);
}

TEST_F(ServiceResolverTest, ANullServiceIsAlwaysReady) {
    auto null = std::make_shared<NullModal>();
    resolver->AddProvider(null, 0);
    // The initializer gives its ending directly from Handle, with no frame in between.
    EXPECT_EQ(null->GetInitializer(*resolver)->Handle(), TaskEnding::Done);
    EXPECT_EQ(resolver->Get<IModal>(), std::dynamic_pointer_cast<IModal>(null));
}

TEST_F(ServiceResolverTest, TypeTestsFollowEveryBaseOfTheProvider) {
    // Through a base class and through several virtual paths to IService.
    EXPECT_TRUE(ServiceType::Of<IAlpha>().IsImplementedBy(ProviderType::Of<OtherAlphaProvider>()));
    EXPECT_TRUE(ServiceType::Of<IBeta>().IsImplementedBy(ProviderType::Of<AlphaBetaProvider>()));
    // AlphaBetaProvider reaches IService along three paths. They meet in one virtual base, so the
    // conversion is unambiguous.
    EXPECT_TRUE(ServiceType::Of<IService>().IsImplementedBy(ProviderType::Of<AlphaBetaProvider>()));
    EXPECT_FALSE(ServiceType::Of<IBeta>().IsImplementedBy(ProviderType::Of<AlphaProvider>()));
    // The test runs one way only: a base class does not count as an implementation of a class
    // derived from it.
    EXPECT_FALSE(ServiceType::Of<OtherAlphaProvider>().IsImplementedBy(ProviderType::Of<AlphaProvider>()));
    const AlphaBetaProvider object("x", {}, nullptr);
    // The argument's static type is just IService, so the answer has to come from the object's
    // runtime type.
    EXPECT_TRUE(ServiceType::Of<IBeta>().IsImplementedBy(static_cast<const IService&>(object)));
    EXPECT_FALSE(ServiceType::Of<IGamma>().IsImplementedBy(static_cast<const IService&>(object)));
    // The name is the bare class name, without the enclosing namespaces. Log messages are matched
    // against this form.
    EXPECT_EQ(ServiceType::Of<IAlpha>().Name(), "IAlpha");
    EXPECT_FALSE(ServiceType::Of<INotAService>().ExtendsIService());
}

}  // namespace
}  // namespace Zintar
