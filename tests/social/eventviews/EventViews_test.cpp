// The event views on scene objects joined to a context, over the real event
// service: the entry button's popups and their started signals, its
// countdown, the register button's three roads, and the name entry.
#include <gtest/gtest.h>

#include "../events/EventWorld.h"
#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "core/services/NullService.h"
#include "presentation/modality/AppModalHandle.h"
#include "data/gamestate/GameStateModel.h"
#include "game-server/server/GameServer.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputField.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/ioc/Context.h"
#include "social/eventviews/EventAvailableView.h"
#include "social/eventviews/EventCurentView.h"
#include "social/eventviews/EventExtendedView.h"
#include "social/eventviews/EventPlayerNameView.h"
#include "social/eventviews/EventRequestExtendedView.h"

namespace Zintar::testing {
namespace {

using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;
using zintar::gameserver::GameServer;
using zintar::gameserver::GameServerOptions;

// Stands in for the modal manager: nothing is shown, and each added handle is noted by name in the
// order it came.
class Popups final : public NullService, public IModalityManager {
public:
    // Serves both as the record tests compare and as the stack of open modals, so closing all of
    // them also empties the record.
    std::vector<std::string> opened;
    int closeAll = 0;
    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding, bool isStacking) override {
        // An app modal is noted by its template path, another handle by its name. The suffix
        // appears unless both flags are set, so an expectation of a bare path also checks that the
        // popup was added as overriding and stacking.
        const auto* app = dynamic_cast<const AppModalHandleBase*>(handle.get());
        opened.push_back((app ? app->TemplatePath() : handle->Name()) + (isOverriding && isStacking ? "" : " (not overriding and stacking)"));
        return handle;
    }
    bool IsModalPresent() const override { return !opened.empty(); }
    std::string ModalName() const override { return opened.empty() ? "" : opened.back(); }
    void CloseAllModals() override {
        ++closeAll;
        opened.clear();
    }
};

// Keeps each call rather than the last value, so a test can tell a display set once from one set
// on each frame.
class ButtonDisplay final : public IEventButtonDisplay {
public:
    std::vector<bool> shown;
    void DisplayEventButton(bool display) override { shown.push_back(display); }
};

// A social network whose login is a plain flag; the user id is empty while the flag is off.
class Network final : public NullSocialNetworkProvider {
public:
    bool loggedIn = false;
    bool IsLoggedIn() const override { return loggedIn; }
    std::string UserId() const override { return loggedIn ? "fb" : ""; }
    bool IsInitialized() const override { return true; }
};

// Puts the event world behind an injection context. A test writes its state rows, calls Bind,
// joins a view to the context and then runs a Frame, in that order, because Bind loads the rows
// and the view's start needs the bindings.
class EventViews : public EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        // Context state that outlives an instance is cleared before the new context is made, so
        // bindings of an earlier test do not reach this one.
        ioc::Context::ResetForTests();
        context = std::make_unique<ioc::Context>();
        // The cup runs from midnight on the 9th to 21:00 on the 10th. With the clock at 12:00 on
        // the 10th it is running and has nine hours left, the figure the countdown tests expect.
        // Its one asset is a banner.
        Row("event_config", Event("cup", At(9, 0), At(10, 21), {{"assets", {{{"id", "banner"}, {"assetType", 0}, {"value", "https://img.invalid/b.png"}}}}}));
    }
    void TearDown() override {
        // The engine is reset first, while the context and the services its scene objects may
        // still refer to exist; the context follows, and the base fixture comes last.
        engine::Engine::ResetForTests();
        context.reset();
        ioc::Context::ResetForTests();
        EventWorld::TearDown();
    }
    void Bind() {
        // Start comes first because the service and models bound by value below are null until it
        // has run.
        Start();
        auto& b = context->injectionBinder();
        // A singleton gives the view and the test the same signal object; with separate instances
        // a listener added by the test would hear nothing.
        b.Bind<StartSignal>().ToSingleton();
        b.Bind<StartSceneSignal>().ToSingleton();
        b.Bind<GameStateModel>().ToValue(std::make_shared<GameStateModel>());
        b.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        b.Bind<EventSystemService>().ToValue(service);
        b.Bind<EventConfigModel>().ToValue(configModel);
        b.Bind<SocialStateModel>().ToValue(socialState);
        b.Bind<IModalityManager>().ToValue(std::static_pointer_cast<IModalityManager>(popups));
        b.Bind<NetworkCheck>().ToValue(network);
        b.Bind<ISocialNetworkService>().ToValue(std::static_pointer_cast<ISocialNetworkService>(social));
        b.Bind<EventModalRequested>().ToSingleton();
        b.Bind<EventNotConnectedPopupModalStarted>().ToSingleton();
        b.Bind<CurrentEventPopupModalStarted>().ToSingleton();
        b.Bind<EventAvailableEventsPopupModalStarted>().ToSingleton();
        b.Bind<EventNoEventsPopupModalStarted>().ToSingleton();
        b.Bind<EventEnterNamePopupModalStarted>().ToSingleton();
    }
    // Listens to a signal of the context and returns a live counter. The int sits behind a shared
    // pointer held by counts_ and by the listener, so the reference stays valid when later calls
    // make the vector grow.
    template <class S>
    int& Count() {
        auto count = std::make_shared<int>(0);
        counts_.push_back(count);
        auto signal = context->injectionBinder().GetInstance<S>();
        signal->AddListener([this, count] {
            ++*count;
            // Notes which popup was on top when the signal came. A signal raised before its popup
            // was added would note an empty string or the previous popup, and the comparison with
            // the opened list would fail.
            openedAtSignal.push_back(popups->opened.empty() ? "" : popups->opened.back());
        });
        return *count;
    }
    // Adds the component first and joins it to the context second. Tests that must fill in fields
    // of the view before it starts do these steps by hand instead. The returned pointer does not
    // own the view.
    template <class V>
    V* Make(const char* name) {
        auto* view = engine::SceneObject::Create(name)->AddComponent<V>();
        context->AddView(*view);
        return view;
    }
    // Moves the engine by a tenth of a second but not the hand-set clock, so countdown texts stay
    // exact however many frames run.
    static void Frame() { engine::Engine::Instance().Tick(0.1f); }

    std::unique_ptr<ioc::Context> context;
    std::shared_ptr<Popups> popups = std::make_shared<Popups>();
    std::shared_ptr<Network> social = std::make_shared<Network>();
    std::vector<std::string> openedAtSignal;
    std::vector<std::shared_ptr<int>> counts_;
};

TEST_F(EventViews, TheEntryButtonOpensThePopupOfTheStateAndThenRaisesItsSignal) {
    Bind();
    int& current = Count<CurrentEventPopupModalStarted>();
    int& available = Count<EventAvailableEventsPopupModalStarted>();
    int& none = Count<EventNoEventsPopupModalStarted>();
    int& offline = Count<EventNotConnectedPopupModalStarted>();
    auto* view = Make<EventRequestExtendedView>("EventButton");
    Frame();

    // No state row exists yet and the cup is running, so the popup for available events is due.
    view->CheckEvents();
    EXPECT_EQ(available, 1);
    // The player now has an entry for the cup. The models were loaded before this row was written,
    // so Start builds new ones.
    Row("event_state", Entry("cup"));
    Start();
    // The context still holds the service from the first Start, so it is unbound before the new
    // one takes its place. The view was injected earlier and keeps the old pointer, hence the
    // assignment by hand below.
    context->injectionBinder().Unbind<EventSystemService>();
    context->injectionBinder().Bind<EventSystemService>().ToValue(service);
    view->eventSystemService = service;
    view->CheckEvents();
    EXPECT_EQ(current, 1);
    // The cup is still current here, yet being offline decides the popup.
    network->OnProbeResult(false);
    view->CheckEvents();
    EXPECT_EQ(offline, 1);
    network->OnProbeResult(true);
    // The clock goes to 12:00 on the 11th, fifteen hours past the cup's end, so nothing is current
    // or available.
    clock->Advance(Data::TimeSpan::FromDays(1));
    view->CheckEvents();
    EXPECT_EQ(none, 1);

    EXPECT_EQ(popups->opened, (std::vector<std::string>{"GamePopups/AvailableEventsPopup", "GamePopups/CurrentEventPopup",
                                                        "GamePopups/EventNotConnectedPopup", "GamePopups/NoEventsPopup"}));
    EXPECT_EQ(openedAtSignal, popups->opened) << "each signal comes after its popup was added";
}

TEST_F(EventViews, TheEntryButtonShowsItselfByTheConnectionAndAnswersTheMapsRequest) {
    Bind();
    ButtonDisplay display;
    auto* view = engine::SceneObject::Create("EventButton")->AddComponent<EventRequestExtendedView>();
    // Given before the view joins the context, so that the display is there when the view starts.
    view->mapTutorial = &display;
    context->AddView(*view);
    Frame();
    EXPECT_EQ(display.shown, std::vector<bool>{true});
    // The signal takes the same road as a direct CheckEvents: without a state row it leads to the
    // available events.
    context->injectionBinder().GetInstance<EventModalRequested>()->Dispatch();
    EXPECT_EQ(popups->opened, std::vector<std::string>{"GamePopups/AvailableEventsPopup"});
    network->OnProbeResult(false);
    // Another frame after the connection is lost must not call the display again, so the record
    // still has one entry.
    Frame();
    EXPECT_EQ(display.shown.size(), 1u) << "set once at start";
}

TEST_F(EventViews, TheCountdownReadsTheCurrentEventElseAvailability) {
    // Written before Bind, because Bind loads the models.
    Row("event_state", Entry("cup"));
    Bind();
    auto* text = engine::SceneObject::Create("Timer")->AddComponent<engine::Text>();
    auto* view = engine::SceneObject::Create("EventButton")->AddComponent<EventRequestExtendedView>();
    view->timerText = text;
    context->AddView(*view);
    Frame();
    // From 12:00 to 21:00 leaves nine hours, written without a leading zero.
    EXPECT_EQ(text->text, "9:00:00") << "registered: the time left of the current event";
    // The entry no longer counts as current, but the cup's own dates still hold, so the text falls
    // back to availability.
    stateModel->SetConcluded("cup");
    Frame();
    EXPECT_EQ(text->text, "Available");
    clock->Advance(Data::TimeSpan::FromDays(1));
    std::vector<std::string> endedIds;
    // The listener is in place before the frame in which the end is noticed; moving the clock
    // alone raises nothing.
    ended->AddListener([&](const std::string& id) { endedIds.push_back(id); });
    Frame();
    EXPECT_EQ(text->text, "Not available");
    EXPECT_EQ(endedIds, std::vector<std::string>{"cup"}) << "the per-frame calls notice the end";
}

TEST_F(EventViews, TheRegisterButtonOfflineOrNotLoggedInOpensItsPopups) {
    Bind();
    int& offline = Count<EventNotConnectedPopupModalStarted>();
    int& name = Count<EventEnterNamePopupModalStarted>();
    // Bind leaves the image service out, so tests of views that load pictures bind one themselves
    // before the view joins.
    context->injectionBinder().Bind<RemoteImageService>().ToValue(std::make_shared<RemoteImageService>());
    auto* counter = engine::SceneObject::Create("Counter")->AddComponent<engine::Text>();
    auto* view = engine::SceneObject::Create("Available")->AddComponent<EventAvailableExtendedView>();
    view->eventCounter = counter;
    context->AddView(*view);
    Frame();
    ASSERT_TRUE(view->eventData);
    EXPECT_EQ(view->eventData->id, "cup");
    // One slot per image, the banner at 0 and the prize at 1. A slot stays null when the event has
    // no such asset, as with the prize here.
    ASSERT_EQ(view->ImageLoads().size(), 2u);
    // The .invalid domain is reserved and never resolves, so the test checks that a load was
    // begun, not that a picture arrived.
    EXPECT_NE(view->ImageLoads()[0], nullptr) << "the banner's load started";
    EXPECT_EQ(view->ImageLoads()[1], nullptr) << "no prize entry";
    EXPECT_EQ(counter->text, "9:00:00");

    network->OnProbeResult(false);
    view->RegisterToEvent();
    network->OnProbeResult(true);
    // Online again but with the login flag off, the button asks for a name instead of registering.
    view->RegisterToEvent();
    // The path for being offline differs from the one the entry button uses, though both raise the
    // same started signal.
    EXPECT_EQ(popups->opened, (std::vector<std::string>{"GamePopups/ShowNotConnectedPopup", "GamePopups/EnterEventNamePopup"}));
    EXPECT_EQ(offline, 1);
    EXPECT_EQ(name, 1);
    EXPECT_EQ(openedAtSignal, popups->opened);
}

TEST_F(EventViews, TheNameEntryRegistersOnlyAnAcceptableName) {
    Bind();
    auto* input = engine::SceneObject::Create("Name")->AddComponent<engine::InputField>();
    auto* view = engine::SceneObject::Create("Entry")->AddComponent<EventPlayerNameView>();
    view->nameTextInput = input;
    context->AddView(*view);
    Frame();
    struct Case {
        std::string name;
        bool registers;
    };
    // The cases fix both ends of the accepted length. Nothing and a single space are refused,
    // while two spaces pass. 99 letters pass and 100 do not. The last name has 98 letters and one
    // two-byte letter, 100 bytes but 99 characters in UTF-8, and passes, so characters are counted
    // rather than bytes.
    const std::vector<Case> cases = {
        {"", false}, {" ", false}, {std::string(100, 'a'), false}, {std::string(99, 'a'), true}, {"  ", true},
        {std::string(98, 'a') + "ü", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.name + "\"");
        // Read anew for each case, since requests of earlier accepted names may still be pending;
        // an accepted name adds exactly one.
        const auto before = service->RequestLayer().PendingRequests();
        // A refused name must leave the stored one as it was, which by then may be a name accepted
        // in an earlier case.
        const std::string stored = socialState->GetPlayerName();
        input->text = c.name;
        view->OnClick();
        EXPECT_EQ(service->RequestLayer().PendingRequests(), before + (c.registers ? 1 : 0));
        EXPECT_EQ(socialState->GetPlayerName(), c.registers ? c.name : stored);
    }
    network->OnProbeResult(false);
    const auto before = service->RequestLayer().PendingRequests();
    // A name that would pass online, so the missing connection is the one thing that stops it.
    input->text = "Ann";
    view->OnClick();
    EXPECT_EQ(service->RequestLayer().PendingRequests(), before) << "offline: nothing";
}

TEST_F(EventViews, TheDiagnosticViewOnlyLogs) {
    Bind();
    auto* view = Make<EventExtendedView>("Diagnostic");
    // The capture is created before the calls whose lines it has to hold.
    engine::LogCapture log;
    view->CheckEvents();
    // The first check ran online with the cup available; the second runs offline, so both messages
    // are expected in the one capture.
    network->OnProbeResult(false);
    view->CheckEvents();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "EventExtendedView Show Available events"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "EventExtendedView No Internet Available"));
    EXPECT_TRUE(popups->opened.empty());
}

TEST_F(EventViews, TheCurrentBannerLoadsTheAvailableEventsFirstAsset) {
    Row("event_state", Entry("cup"));
    Bind();
    auto images = std::make_shared<RemoteImageService>();
    context->injectionBinder().Bind<RemoteImageService>().ToValue(images);
    auto* view = Make<EventCurentView>("Current");
    Frame();
    ASSERT_NE(view->BannerLoad(), nullptr);
    // This is the value of the first asset in the row written by SetUp.
    EXPECT_EQ(view->BannerLoad()->url(), "https://img.invalid/b.png");
    view->Go();
}

TEST_F(EventViews, TheBannerAndPrizeShowTheirPicturesWhenTheyArePictures) {
    // The length is passed because the text contains zero bytes; without it the string would end
    // at the first of them.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x20\x08\x06\0\0\0\0\0\0\0", 33);
    ::zintar::testing::LoopbackHttpServer images;
    images.On("GET", "/banner.png", {200, png});
    // The status is a success, so it is the content of the body that decides whether the prize
    // gets a picture.
    images.On("GET", "/prize.png", {200, "not a picture"});
    // The row from SetUp is replaced by one whose two assets point at the local server. This has
    // to happen before Bind loads the models.
    Exec("DELETE FROM event_config");
    Row("event_config", Event("cup", At(9, 0), At(10, 21),
                              {{"assets", {{{"id", "banner"}, {"assetType", 0}, {"value", images.Url("/banner.png")}},
                                           {{"id", "prize"}, {"assetType", 0}, {"value", images.Url("/prize.png")}}}}}));
    Bind();
    auto remote = std::make_shared<RemoteImageService>();
    // The runner belongs to the fixture, so the pointer given to the image service must not delete
    // it.
    remote->routineRunner = std::shared_ptr<IRoutineRunner>(&runner_, [](IRoutineRunner*) {});
    context->injectionBinder().Bind<RemoteImageService>().ToValue(remote);
    auto* object = engine::SceneObject::Create("Available");
    auto* banner = engine::SceneObject::Create("Banner", &object->transform())->AddComponent<engine::RawImage>();
    auto* prize = engine::SceneObject::Create("Prize", &object->transform())->AddComponent<engine::RawImage>();
    auto* view = object->AddComponent<EventAvailableExtendedView>();
    // Both images are handed over before the view joins the context, ahead of its start.
    view->bannerImage = banner;
    view->prizeImage = prize;
    context->AddView(*view);
    ASSERT_TRUE(::zintar::testing::StepUntil(
        [&] {
            // The size is tested first, because the list may still be empty before the view has
            // started and indexing it would then be out of range.
            const auto& loads = view->ImageLoads();
            return loads.size() == 2 && loads[0]->isDone() && loads[1]->isDone();
        },
        {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
    // One more frame after both loads are done lets the view put a finished picture on its image.
    Frame();
    ASSERT_TRUE(banner->texture);
    EXPECT_EQ(banner->texture->width(), 64);
    EXPECT_EQ(banner->texture->height(), 32);
    EXPECT_FALSE(prize->texture) << "bytes that are no picture leave the image as it was";
}

// The register button logged in, against the local game server.
class EventRegisterButton : public EventViews {
protected:
    void SetUp() override {
        EventViews::SetUp();
        GameServerOptions options;
        // The server's database lies in a temporary folder, so each test starts with a server that
        // knows no players.
        options.databasePath = (folder_.path() / "server.db").string();
        server = std::make_unique<GameServer>(options);
        server->Start();
        Configure(server->BaseUrl(), {{"requestTimeout", 2.0}});
        // A player the server knows: logged in through the request layer.
        auto handler = Handler(db.get());
        Send(*handler, RequestType::Login);
        // The login's answer carries the player id and the token. A missing key makes at throw,
        // which fails the test here rather than later in the registration.
        const auto reply = json::parse(answers.back().text);
        // The id comes as a number and is stored as text. Id and token are both saved before Bind
        // sets up the service that will send the registration.
        ZRPreferences::SetValue("playerId", std::to_string(reply.at("playerId").get<long long>()));
        ASSERT_TRUE(db->SaveSyncInfo("token", reply.at("token").get<std::string>()));
        // With this flag on, the button registers at once instead of opening the name entry.
        social->loggedIn = true;
        Bind();
        view = Make<EventAvailableExtendedView>("Available");
        Frame();
    }
    void TearDown() override {
        // The base fixture resets the service again, which does nothing on a null pointer.
        service.reset();
        server.reset();
        EventViews::TearDown();
    }
    bool Idle() { return service->RequestLayer().PendingRequests() == 0; }

    ::zintar::testing::TempDir folder_{"zintar-eventviews-server"};
    std::unique_ptr<GameServer> server;
    EventAvailableExtendedView* view = nullptr;
};

TEST_F(EventRegisterButton, ARegistrationClosesThePopupsAndOpensTheCurrentEvents) {
    // Put there by hand, as though the player had come through the entry button.
    popups->opened.push_back("GamePopups/AvailableEventsPopup");
    view->RegisterToEvent();
    // The wait ends on the closing of the popups, which comes once the server's answer has been
    // handled.
    ASSERT_TRUE(::zintar::testing::StepUntil([&] { return popups->closeAll > 0; }, {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
    // Closing empties the list, so one remaining entry proves the order: the old popup was closed
    // first and the new one added after. The other order would leave the list empty.
    EXPECT_EQ(popups->opened, std::vector<std::string>{"GamePopups/CurrentEventsPopup"});
    EXPECT_TRUE(stateModel->GetEvent("cup"));
}

TEST_F(EventRegisterButton, ARefusedRegistrationLeavesTheAvailablePopupOpen) {
    Fault fault;
    fault.status = 400;
    fault.body = "no";
    // The registration endpoint now answers 400 with a short body, while the login in SetUp has
    // already gone through.
    server->SetFault(Endpoint::EventRegister, fault);
    popups->opened.push_back("GamePopups/AvailableEventsPopup");
    view->RegisterToEvent();
    ASSERT_TRUE(::zintar::testing::StepUntil([&] { return Idle(); }, {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
    // An extra frame after the request has ended gives a late reaction the chance to show before
    // the popups are checked.
    Frame();
    EXPECT_EQ(popups->closeAll, 0);
    EXPECT_EQ(popups->opened, std::vector<std::string>{"GamePopups/AvailableEventsPopup"});
}

}  // namespace
}  // namespace Zintar::testing
