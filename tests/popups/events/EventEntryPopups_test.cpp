// The event entry popups on the real popup manager, animator and map relay,
// over the real event service and the local game server: the proposed name,
// the accept button's checks and the registration that leaves the
// current-event popup alone on screen; the three notices' in, out and close.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "EventPopupWorld.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Random.h"
#include "popups/events/EventNoticePopups.h"
#include "popups/events/ModalPopupCurrentEvent.h"
#include "popups/events/ModalPopupEnterEventName.h"

namespace Zintar::testing {
namespace {

// The constructor registers a template for each path the tests open or expect to appear, so a
// popup that a registration brings up, such as CurrentEvent, has to be listed here too. Settings
// gets no view component, because it only serves as a popup lying below another.
struct EntryPopups : EventPopupWorld {
    EntryPopups() {
        Template(PopupPaths::EnterEventName, "EnterEventNamePopup", "", "AnimEventEnterNameAnimationOutFinished",
                 [](engine::SceneObject& o) {
                     auto* view = o.AddComponent<ModalPopupEnterEventName>();
                     // The field sits on a child object and is linked to the view by hand; through
                     // view->inputField the tests read the proposed name and put in their own.
                     auto* field = engine::SceneObject::Create("Name");
                     field->transform().SetParent(&o.transform(), false);
                     view->inputField = field->AddComponent<engine::InputField>();
                 });
        Template(PopupPaths::CurrentEvent, "CurrentEventPopup", "", "",
                 [](engine::SceneObject& o) { o.AddComponent<ModalPopupCurrentEvent>(); });
        Template(PopupPaths::Settings, "SettingsPopup", "", "", {});
        Template(PopupPaths::AvailableEvents, "AvailableEventsPopup", "", "AnimEventEventAvailableEventsAnimationOutFinished",
                 [](engine::SceneObject& o) { o.AddComponent<ModalPopupEventAvailableEvents>(); });
        Template(PopupPaths::NoEvents, "NoEventsPopup", "", "AnimEventEventNoEventsAnimationOutFinished",
                 [](engine::SceneObject& o) { o.AddComponent<ModalPopupEventNoEvents>(); });
        Template(PopupPaths::EventNotConnected, "EventNotConnectedPopup", "", "AnimEventEventNotConnectedAnimationOutFinished",
                 [](engine::SceneObject& o) { o.AddComponent<ModalPopupEventNotConnected>(); });
    }
    // "cup" open for registration; the name parts as general parameters (none when empty).
    void Available(const std::string& prefixes = "", const std::string& suffixes = "") {
        // Rows go in before Start, because Start builds the models from the database and the
        // service over those models.
        Row("event_config", Event("cup"));
        if (!prefixes.empty())
            Row("general_parameter_config",
                {{"id", ModalPopupEnterEventName::PrefixParameter}, {"type", "string"}, {"value", prefixes}});
        if (!suffixes.empty())
            Row("general_parameter_config",
                {{"id", ModalPopupEnterEventName::SuffixParameter}, {"type", "string"}, {"value", suffixes}});
        Start();
    }
    ModalPopupEnterEventName* OpenEnterName() {
        auto h = PopupFrame::Open(manager, PopupPaths::EnterEventName, IModalMaskType::Masked, true, true,
                                  Signal<EventEnterNamePopupModalStarted>());
        Frame();
        return h->View()->GetComponent<ModalPopupEnterEventName>();
    }
    std::string CurrentPath() const {
        // With no popup open, the cast of a null pointer gives null and the path comes out as an
        // empty string; the same happens for a modal of another handle type.
        auto* app = dynamic_cast<AppModalHandleBase*>(manager->Current().get());
        return app ? app->TemplatePath() : "";
    }
    int Registrations() const {
        int count = 0;
        // A true comparison adds 1. The tests here do not call Join, so the registrations counted
        // are the ones the popup sent.
        for (const auto& entry : server->Journal()) count += entry.endpoint == Endpoint::EventRegister;
        return count;
    }
};

TEST_F(EntryPopups, TheProposedNameIsAPrefixASuffixAndThreeDigits) {
    struct Case {
        const char *prefixes, *suffixes, *pattern;
        std::set<std::string> parts;
    };
    const Case cases[] = {
        {"Red,Blue", "Fox,Owl", "(Red|Blue)(Fox|Owl)[1-9][0-9][0-9]", {"RedFox", "RedOwl", "BlueFox", "BlueOwl"}},
        {"", "", "[1-9][0-9][0-9]", {""}},
    };
    for (const auto& c : cases) {
        // Removes the name parts of the case before. In the second case Available adds none, so
        // the proposal is the digits alone, such as "417".
        Exec("DELETE FROM general_parameter_config");
        Available(c.prefixes, c.suffixes);
        std::set<std::string> parts;
        for (int seed = 0; seed < 30; ++seed) {
            // Fixed seeds make the draws repeatable: whether 30 showings reach all four
            // combinations does not change from run to run.
            engine::Random::InitState(seed);
            auto* view = OpenEnterName();
            const std::string name = view->inputField->text;
            EXPECT_TRUE(std::regex_match(name, std::regex(c.pattern))) << name;
            // Cutting the three digits leaves the drawn parts: "RedFox417" gives "RedFox", and
            // "417" gives "", the single entry expected when no parts are configured.
            parts.insert(name.substr(0, name.size() - 3));
            view->OnClickHandlerClose();
            Frame();
        }
        EXPECT_EQ(parts, c.parts) << "every combination is drawn";
        // The next case calls Available again, which inserts "cup" once more and starts a new
        // service over the new rows.
        Exec("DELETE FROM event_config");
    }
}

TEST_F(EntryPopups, AcceptRegistersOnlyOnlineWithAnAcceptableNameAndAlwaysCloses) {
    Available();
    struct Case {
        std::string name;
        bool online;
    };
    // Empty, blank and 100 characters long are the refused names. "Zed" would be accepted, so in
    // the last case only the missing connection can stop the registration.
    const Case refused[] = {{"", true}, {" ", true}, {std::string(100, 'n'), true}, {"Zed", false}};
    for (const auto& c : refused) {
        // GoOffline is not undone inside the loop, so the offline case has to stay last.
        if (!c.online) GoOffline();
        auto* view = OpenEnterName();
        view->inputField->text = c.name;
        view->OnClick();
        // No frame is stepped between the click and this check: a refused name closes the popup
        // within the click itself.
        EXPECT_FALSE(manager->IsModalPresent()) << "'" << c.name << "' closes at once";
        // Five more frames give a late name change or request the chance to show up before the
        // name and, after the loop, the journal are checked.
        Frames(5);
        EXPECT_EQ(socialState->GetPlayerName(), "Me") << c.name;
    }
    EXPECT_EQ(Registrations(), 0);
}

TEST_F(EntryPopups, ARegistrationClosesEveryPopupAndLeavesTheCurrentEventPopupAlone) {
    Available();
    auto started = Count<CurrentEventPopupModalStarted>();
    // Settings lies below the name popup, so the test can tell closing the top popup from closing
    // every popup.
    PopupFrame::Open(manager, PopupPaths::Settings, IModalMaskType::Masked, true, false);
    auto* view = OpenEnterName();
    // The counterpart of the refused name of 100 letters: é takes two bytes in UTF-8, so a limit
    // counted in bytes would turn this name away, while one counted in characters lets it through.
    const std::string name = std::string(98, 'z') + "é";  // 99 characters, 100 bytes
    view->inputField->text = name;
    view->OnClick();
    EXPECT_EQ(socialState->GetPlayerName(), name) << "stored before the request";
    EXPECT_EQ(CurrentPath(), PopupPaths::Settings) << "the name popup closed at once";
    // The answer comes from the server's own threads, so frames are stepped until the signal has
    // been counted. The counter has to exist before the click to catch it.
    ASSERT_TRUE(FramesUntil([&] { return *started == 1; }));
    EXPECT_EQ(CurrentPath(), PopupPaths::CurrentEvent);
    EXPECT_EQ(Registrations(), 1);
    // An ASSERT, because front() on an empty list in the next check would be undefined.
    ASSERT_EQ(service->GetCurrentEvents().size(), 1u);
    EXPECT_EQ(service->GetCurrentEvents().front()->playerName, name);

    // Closing the popup on top uncovers what lies below. Had the registration left Settings open,
    // a modal would still be present after this.
    dynamic_cast<AppModalHandleBase*>(manager->Current().get())->View()->GetComponent<ModalPopupCurrentEvent>()->OnClickHandlerClose();
    Frame();
    EXPECT_FALSE(manager->IsModalPresent()) << "nothing was left below it";
}

TEST_F(EntryPopups, AFailedRegistrationShowsNothing) {
    Available();
    Refuse(Endpoint::EventRegister, 401);
    auto started = Count<CurrentEventPopupModalStarted>();
    auto* view = OpenEnterName();
    view->inputField->text = "Zed";
    view->OnClick();
    // The log line marks the moment the refusal was handled. Checking for popups earlier would
    // pass merely because the answer had not come yet.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Registration failed"); }));
    Frames(3);
    EXPECT_FALSE(manager->IsModalPresent());
    EXPECT_EQ(*started, 0);
}

TEST_F(EntryPopups, TheCloseButtonAnimatesOutWithTheCloseSoundAndClosesAtOnce) {
    Available();
    auto* view = OpenEnterName();
    Clip();
    EXPECT_TRUE(AnimatedIn(std::static_pointer_cast<AppModalHandle<>>(manager->Current())));
    // Drops the sounds played so far, so that the next call returns just those of the close
    // button.
    Played();
    view->OnClickHandlerClose();
    EXPECT_EQ(Played(), std::vector<std::string>{"menu-close"});
    // Checked before another Clip, so this popup does not wait for its out animation, unlike the
    // three notices below.
    EXPECT_FALSE(manager->IsModalPresent());
    // Lets the out animation's time pass after the popup has closed, then checks that closing
    // registered nobody.
    Clip();
    EXPECT_EQ(Registrations(), 0);
}


TEST_F(EntryPopups, EachNoticeAnimatesInClosesAfterItsOutAnimationAndLeavesTheBackButtonBelow) {
    // No event rows are needed: the notices are opened directly by path, and Start is called for
    // the bindings they inject.
    Start();
    // The last argument is a null pointer that carries just the view's type. A failed ASSERT
    // leaves this lambda alone, so the remaining notices are still run.
    auto run = [&](const char* path, auto started, auto view) {
        using V = std::remove_pointer_t<decltype(view)>;
        auto h = PopupFrame::Open(manager, path, IModalMaskType::Masked, true, true, started);
        Clip();
        ASSERT_TRUE(Shown(h)) << path;
        EXPECT_TRUE(AnimatedIn(h)) << path;
        back->Press();
        EXPECT_TRUE(Shown(h)) << path << ": a plain popup does not answer the back button";
        Played();
        // The template keyword is needed because the handle's type depends on the lambda's deduced
        // parameters.
        h->View()->template GetComponent<V>()->OnClickHandlerClose();
        EXPECT_EQ(Played(), std::vector<std::string>{"menu-close"});
        EXPECT_TRUE(Shown(h)) << path << ": open while it animates out";
        // Running the clip lets the out animation reach its end, which is what closes a notice.
        Clip();
        EXPECT_FALSE(manager->IsModalPresent()) << path;
    };
    run(PopupPaths::AvailableEvents, Signal<EventAvailableEventsPopupModalStarted>(),
        static_cast<ModalPopupEventAvailableEvents*>(nullptr));
    run(PopupPaths::NoEvents, Signal<EventNoEventsPopupModalStarted>(), static_cast<ModalPopupEventNoEvents*>(nullptr));
    run(PopupPaths::EventNotConnected, Signal<EventNotConnectedPopupModalStarted>(),
        static_cast<ModalPopupEventNotConnected*>(nullptr));
}

}  // namespace
}  // namespace Zintar::testing
