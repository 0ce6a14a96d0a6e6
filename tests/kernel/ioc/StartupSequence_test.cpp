// The start-up commands on the main context's StartSignal, over stepped
// frames: in sequence, once, held by the SDK set-up until its promise
// settles, and reported to the kernel through IocServicesInitDone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "IocFixture.h"
#include "foundation/logging/CoreLogger.h"
#include "root/startup/FrameworkServiceTypes.h"
#include "root/startup/StartCommand.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "presentation/backbutton/BackButtonService.h"
#include "contracts/vexa/IVexaCoreInitializer.h"
#include "contracts/vexa/INotificationService.h"
#include "core/services/StartupFailure.h"

namespace Zintar::testing {

// An SDK initialiser whose promise the test settles (named by configuration,
// so outside the anonymous namespace).
class ManualVexaInitializer final : public IVexaCoreInitializer {
public:
    // Hands out the promise that the test settles later through the ready member, so the test
    // decides when and how the SDK set-up ends. The counter shows how often the start-up asked.
    promise::Promise<void> Init() override {
        ++calls;
        return ready;
    }
    promise::Promise<void> ready;
    int calls = 0;
};

// A notification service that cannot start, as a broken platform plug-in would.
class ThrowingNotificationService final : public INotificationService {
public:
    bool IsInitialised() const override { return false; }
    // The one method here that matters: its exception has to travel out of the start-up command
    // that calls it. The remaining overrides do nothing or return false or zero.
    bool Initialize() override { throw std::runtime_error("the notification plug-in is missing"); }
    void PostNotification(const std::string&, const std::string&, int, const std::string&) override {}
    void ScheduleNotification(const Data::DateTime&, const std::string&, const std::string&, int,
                              const std::string&) override {}
    void ScheduleNotificationRepeating(const Data::DateTime&, int, const std::string&, const std::string&, int,
                                       const std::string&) override {}
    bool NotificationsEnabled() override { return false; }
    void SetNotificationsEnabled(bool) override {}
    void CancelNotification(int) override {}
    void HideNotification(int) override {}
    void CancelAllNotifications() override {}
    void HideAllNotifications() override {}
    int GetBadge() override { return 0; }
    void SetBadge(int) override {}
};

namespace {

class StartupSequenceTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // The order of the commands is read from their log lines, some of which would be missing
        // with logging off or a higher threshold. Both settings are static, so they are set again
        // for each test.
        CoreLogger::Enabled = true;
        CoreLogger::SetThreshold(CoreLogger::Severity::Trace);
    }

    // Configures the SDK initialiser through the "Bindings" row, as a device's configuration would.
    void ConfigureManualInitializer(bool throwingNotifications = false) {
        // Both classes are registered even if only one is wanted. Registration makes a name
        // usable, and the rows below decide what is bound.
        engine::TypeRegistry::Instance().RegisterModule("StartupTest", [](engine::TypeModule& module) {
            REGISTER_BINDABLE(module, ManualVexaInitializer, IVexaCoreInitializer);
            REGISTER_BINDABLE(module, ThrowingNotificationService, INotificationService);
        });
        // The outer braces make this an array with one row object, which is why push_back can add
        // a second row. ToSingleton is essential: the test must later get the very initialiser the
        // start-up is waiting on, since a new one would carry a promise nobody listens to.
        nlohmann::json bindings{{{"Bind", "Zintar::IVexaCoreInitializer"},
                                 {"To", "Zintar::testing::ManualVexaInitializer"},
                                 {"Options", {"ToSingleton", "CrossContext"}}}};
        if (throwingNotifications)
            bindings.push_back({{"Bind", "Zintar::INotificationService"},
                                {"To", "Zintar::testing::ThrowingNotificationService"},
                                {"Options", {"ToSingleton", "CrossContext"}}});
        // Saved under the shipped row's id and so replaces it. Call this helper before the kernel
        // starts, because the rows are read during the start-up.
        const nlohmann::json row{{"id", "Bindings"}, {"bindings", bindings}};
        ASSERT_TRUE(db->SaveConfig("welk_config", "Bindings", row.dump()));
    }

    // Gives the position of the first entry that contains the text, or the number of entries when
    // there is none. A missing line therefore sorts after all found ones and can't be mistaken for
    // an early one.
    static std::size_t IndexOf(const std::vector<engine::LogEntry>& entries, const std::string& text) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text.find(text) != std::string::npos) return i;
        return entries.size();
    }
};

TEST_F(StartupSequenceTest, TheCommandsRunInOrderOnceAndTheKernelFinishes) {
    engine::LogCapture log;
    bool flagAtInitDone = false;
    // Subscribed before the start-up, and the flag is read inside the callback. This checks that
    // the kernel sets IocServicesInitDone before it tells its subscribers, which a check after the
    // start-up could not show.
    GameApplication::SubscribeInitDone([&] { flagAtInitDone = kernel->IocServicesInitDone(); });
    RunStartUp();

    const auto entries = log.Entries();
    const std::size_t load = IndexOf(entries, "LoadBindingsCommand:Execute");
    const std::size_t nulls = IndexOf(entries, "LoadBindingsCommand - no provider for IAppInfo");
    const std::size_t vexa = IndexOf(entries, "SetupVexaCommand: Execute");
    const std::size_t init = IndexOf(entries, "+++ InitCommand Execute start");
    const std::size_t initDone = IndexOf(entries, "InitCommand: Welk Initialisation is done");
    const std::size_t start = IndexOf(entries, "StartCommand: Execute");
    // Guards the whole chain below. A missing line would have the index entries.size(), and as
    // start is below that and each earlier index must be smaller than the next, all six lines are
    // proved to exist.
    ASSERT_LT(start, entries.size());
    EXPECT_LT(load, nulls);
    EXPECT_LT(nulls, vexa);
    EXPECT_LT(vexa, init);
    EXPECT_LT(init, initDone);
    EXPECT_LT(initDone, start);
    EXPECT_TRUE(flagAtInitDone);
    EXPECT_TRUE(MainBinder().GetInstance<GameStateModel>()->GameStarted());

    // The start-up's binding is gone after its one run.
    MainBinder().GetInstance<StartSignal>()->Dispatch();
    // Some frames are stepped so that a wrongly repeated sequence would have time to show itself.
    // The log covers both dispatches, so a count of one means that the second started nothing.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(log.Count("+++ InitCommand Execute start"), 1u);
    EXPECT_EQ(log.Count("StartCommand: Execute"), 1u);
}

TEST_F(StartupSequenceTest, TheSdkSetUpHoldsTheSequenceUntilItsPromiseResolves) {
    ConfigureManualInitializer();
    engine::LogCapture log;
    StartKernel();
    // The kernel is started without running to the end, as the start-up can't finish while the
    // promise is open. Frames are stepped up to the command that waits for it.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("SetupVexaCommand: Execute"); }));
    // Passing time alone must not release the sequence, so a good number of further frames go by
    // before the state is checked.
    for (int i = 0; i < 30; ++i) Frame();

    auto initializer = std::dynamic_pointer_cast<ManualVexaInitializer>(MainBinder().GetInstance<IVexaCoreInitializer>());
    ASSERT_NE(initializer, nullptr);
    EXPECT_EQ(initializer->calls, 1);
    EXPECT_FALSE(log.Contains("+++ InitCommand Execute start"));
    // The held command is the SDK set-up itself: it stays with the binder until its promise
    // settles, and the commands after it don't begin.
    EXPECT_EQ(Root()->MainContext()->commandBinder().HeldCommandCount(), 1u);
    EXPECT_FALSE(kernel->IocServicesInitDone());

    // No frame is stepped after this call. The remaining commands run inside Resolve(), so their
    // log lines, the kernel's flag and the empty hold list can be checked at once.
    initializer->ready.Resolve();
    EXPECT_TRUE(log.Contains("+++ InitCommand Execute start"));
    EXPECT_TRUE(log.Contains("StartCommand: Execute"));
    EXPECT_TRUE(kernel->IocServicesInitDone());
    EXPECT_EQ(Root()->MainContext()->commandBinder().HeldCommandCount(), 0u);
}

TEST_F(StartupSequenceTest, AFailedSdkSetUpIsLoggedAndTheStartUpGoesOn) {
    ConfigureManualInitializer();
    engine::LogCapture log;
    StartKernel();
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("SetupVexaCommand: Execute"); }));
    auto initializer = std::dynamic_pointer_cast<ManualVexaInitializer>(MainBinder().GetInstance<IVexaCoreInitializer>());
    ASSERT_NE(initializer, nullptr);

    // A rejection is an expected outcome and not a start-up failure: the reason goes to the error
    // log, and the sequence continues as it does after success.
    initializer->ready.Reject("no network");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Vexa SDK set-up failed: no network"));
    EXPECT_TRUE(kernel->IocServicesInitDone());
}

TEST_F(StartupSequenceTest, ACommandFailingAfterTheSdkSetUpEndsTheStartUpWithItsCause) {
    ConfigureManualInitializer(/*throwingNotifications=*/true);
    engine::LogCapture log;
    StartKernel();
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("SetupVexaCommand: Execute"); }));
    auto initializer = std::dynamic_pointer_cast<ManualVexaInitializer>(MainBinder().GetInstance<IVexaCoreInitializer>());
    ASSERT_NE(initializer, nullptr);

    // InitCommand runs inside the promise's continuation and throws there.
    EXPECT_NO_THROW(initializer->ready.Resolve());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "failed: the notification plug-in is missing"));
    // ASSERT, not EXPECT, because the next line looks into the optional and needs it to hold a
    // value.
    ASSERT_TRUE(StartupFailure::Cause().has_value());
    EXPECT_NE(StartupFailure::Cause()->find("the notification plug-in is missing"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Start-up failed: "));
    // The command after the failed one isn't run and the kernel doesn't report itself ready,
    // unlike after a rejected promise, where the start-up completes.
    EXPECT_FALSE(log.Contains("StartCommand: Execute"));
    EXPECT_FALSE(kernel->IocServicesInitDone());
}

TEST_F(StartupSequenceTest, TimesLaunchedGrowsByOnePerProcessStart) {
    RunStartUp();
    // The default of -1 tells a counter that was not written from one that was, so the first start
    // must have stored 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TimesLaunched", -1), 1);

    // A new process on the same data folder: everything in memory is gone.
    engine::Engine::ResetForTests();
    ResetIocStatics();
    // Drops the preferences held in memory. The second start can reach 2 only if the 1 was written
    // to the data folder and read back from there.
    engine::PlayerPrefs::ResetForTests();
    // The resets also removed the installed bindings and the kernel template, so both are set up
    // again. The database object is kept and handed out once more, as stored data would still be
    // there for a new process.
    StartupBindings::Install({.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
    engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
        root.AddComponent<ObjectPool>();
        root.AddComponent<IocRoot>();
        root.AddComponent<GameApplication>();
    });
    RunStartUp();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TimesLaunched", -1), 2);
}

TEST_F(StartupSequenceTest, TheBackButtonServiceJoinsTheGameRootAndServesBothContexts) {
    RunStartUp();
    auto* service = Root()->GameRoot()->GetComponent<BackButtonService>();
    ASSERT_NE(service, nullptr);
    auto fromMain = MainBinder().GetInstance<IBackButtonService>();
    // The service is a component of the game root's scene object, and the binder must hand out
    // that same component and not one of its own. The cast turns the component pointer into the
    // interface pointer that the binder returns.
    EXPECT_EQ(fromMain.get(), static_cast<IBackButtonService*>(service));
    EXPECT_EQ(GameBinder().GetInstance<IBackButtonService>(), fromMain);
    // It is a MainView: it joined the main context.
    EXPECT_EQ(service->JoinedContext(), Root()->MainContext());
}

TEST_F(StartupSequenceTest, ThePopupTemplatesArePooledAtStart) {
    // The templates have to exist before the start-up, which is when the pool is filled.
    for (const char* path : StartCommand::PooledPopups)
        engine::Resources::AddTemplate(path, "Popup", [](engine::SceneObject&) {});
    RunStartUp();
    auto* pool = kernel->GetComponent<ObjectPool>();
    for (const char* path : StartCommand::PooledPopups) EXPECT_TRUE(pool->IsInPool(std::string(path))) << path;
}

TEST_F(StartupSequenceTest, PopupsWithoutTemplatesAreLeftOutOfThePoolWithoutAnError) {
    // Only the middle popup gets a template. The missing first one must not stop the second from
    // being pooled, and the missing third must not cause an error either.
    engine::Resources::AddTemplate(StartCommand::PooledPopups[1], "Popup", [](engine::SceneObject&) {});
    engine::LogCapture log;
    RunStartUp();
    auto* pool = kernel->GetComponent<ObjectPool>();
    EXPECT_FALSE(pool->IsInPool(std::string(StartCommand::PooledPopups[0])));
    EXPECT_TRUE(pool->IsInPool(std::string(StartCommand::PooledPopups[1])));
    EXPECT_FALSE(pool->IsInPool(std::string(StartCommand::PooledPopups[2])));
    EXPECT_FALSE(log.Contains(engine::LogChannel::Error, "Prefabs/Popup/Map/"));
    // A popup left out is noted as a plain message naming its path, so a missing template can be
    // found in the log without counting as an error.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Message, std::string("no template at \"") +
                                                                StartCommand::PooledPopups[0] + "\" yet"));
}

}  // namespace
}  // namespace Zintar::testing
