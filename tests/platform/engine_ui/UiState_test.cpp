// UI state: clicks through canvases and canvas groups, buttons, event
// triggers, toggles and toggle groups, and listeners that survive copying.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"
#include "platform/engine/UiPointer.h"

using namespace engine;
using uitest::Receiver;

namespace {

// One row of the click table: a change to the tree and the outcomes expected from it. The outcomes
// are kept apart because they can differ: with "NotInteractable" the button is reached and takes
// the click, yet its listener does not run.
struct ClickCase {
    const char* name;
    // Changes the tree Canvas > Panel > Button (a canvas group on Panel) before the click.
    void (*arrange)(SceneObject& canvas, SceneObject& panel, Button& button);
    // Has to be declared before handled, whose default copies it. A row that ends in "true, false"
    // therefore expects handled to be true as well; "ButtonDisabled" gives the extra value because
    // there the two differ.
    bool reached;
    bool clicked;
    // Some component took the click (a disabled button takes none).
    bool handled = reached;
};

// Carries no state of its own; the test body builds a new tree for each row.
class ClickRules : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickRules, DecideWhetherAClickReachesAndPressesTheButton) {
    const ClickCase& c = GetParam();
    SceneObject* canvas = uitest::MakeCanvas();
    SceneObject* panel = SceneObject::Create("Panel", &canvas->transform());
    panel->AddComponent<CanvasGroup>();
    SceneObject* buttonObject = SceneObject::Create("Button", &panel->transform());
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    // Counts real presses, so the test can tell a click that was merely taken from one that ran
    // the listeners.
    button->onClick.AddListener([&] { ++clicks; });

    // Runs once the tree and the listener are complete, so a row may switch off, change or add
    // components at any level.
    c.arrange(*canvas, *panel, *button);

    // The two calls are checked separately: Press is made even when the button is unreachable, and
    // must then return false and leave clicks at 0.
    EXPECT_EQ(UiPointer::IsReachable(*buttonObject), c.reached);
    EXPECT_EQ(UiPointer::Press(*button), c.handled);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
}

// The object must already have a CanvasGroup, since the result is dereferenced. The test body adds
// one to Panel before arrange runs, so the rows pass Panel here.
CanvasGroup& GroupOf(SceneObject& o) { return *o.GetComponent<CanvasGroup>(); }

// The lambdas in the rows capture nothing, which lets them convert to the plain function pointer
// in ClickCase. The last argument turns the row's name into the test's suffix, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRules,
    ::testing::Values(
        ClickCase{"Plain", [](SceneObject&, SceneObject&, Button&) {}, true, true},
        ClickCase{"NotInteractable", [](SceneObject&, SceneObject&, Button& b) { b.interactable = false; }, true, false},
        ClickCase{"ButtonDisabled", [](SceneObject&, SceneObject&, Button& b) { b.SetEnabled(false); }, true, false, false},
        ClickCase{"PanelInactive", [](SceneObject&, SceneObject& p, Button&) { p.SetActive(false); }, false, false},
        ClickCase{"NoCanvas",
                  [](SceneObject& c, SceneObject&, Button&) { c.GetComponent<Canvas>()->SetEnabled(false); }, false,
                  false},
        ClickCase{"GroupBlocksNothing",
                  [](SceneObject&, SceneObject& p, Button&) { GroupOf(p).blocksRaycasts = false; }, false, false},
        ClickCase{"GroupNotInteractable",
                  [](SceneObject&, SceneObject& p, Button&) { GroupOf(p).interactable = false; }, true, false},
        ClickCase{"DisabledGroupIgnored",
                  [](SceneObject&, SceneObject& p, Button&) {
                      // Either flag alone would spoil the click, as the two rows above show.
                      // Setting both proves that a disabled group is left out of the raycast check
                      // and of the interactable check.
                      GroupOf(p).blocksRaycasts = false;
                      GroupOf(p).interactable = false;
                      GroupOf(p).SetEnabled(false);
                  },
                  true, true},
        ClickCase{"OwnGroupIgnoresParents",
                  [](SceneObject&, SceneObject& p, Button& b) {
                      // Panel's group would stop the click twice over; the group added on the
                      // button itself ends the walk up the tree before Panel is looked at.
                      GroupOf(p).blocksRaycasts = false;
                      GroupOf(p).interactable = false;
                      b.sceneObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
                  },
                  true, true},
        ClickCase{"IgnoringGroupStillCountsItself",
                  [](SceneObject&, SceneObject&, Button& b) {
                      // Ignoring parents cuts off only what lies above. The group's own
                      // blocksRaycasts still counts, so the button becomes unreachable although
                      // Panel's group is left at its defaults.
                      auto* own = b.sceneObject().AddComponent<CanvasGroup>();
                      own->ignoreParentGroups = true;
                      own->blocksRaycasts = false;
                  },
                  false, false},
        ClickCase{"GroupAboveTheIgnoringOneIsSkipped",
                  [](SceneObject& c, SceneObject& p, Button&) {
                      // The blocking group sits on the canvas and the ignoring one on Panel,
                      // between it and the button. The button has no group here, so the cut-off
                      // must also work from an ancestor's group.
                      c.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                      GroupOf(p).ignoreParentGroups = true;
                  },
                  true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiClicks, AClickOnAChildIsHandledByTheNearestAncestorThatTakesClicks) {
    SceneObject* canvas = uitest::MakeCanvas();
    // A second button around the first one, so the test can tell "nearest ancestor" from "all
    // ancestors": if the click travelled on, the list would hold "button" and then "outer".
    auto* outer = SceneObject::Create("Outer", &canvas->transform())->AddComponent<Button>();
    SceneObject* buttonObject = SceneObject::Create("Button", &outer->transform());
    auto* button = buttonObject->AddComponent<Button>();
    SceneObject* label = SceneObject::Create("Label", &buttonObject->transform());
    label->AddComponent<Text>()->text = "OK";
    std::vector<std::string> clicked;
    outer->onClick.AddListener([&] { clicked.push_back("outer"); });
    button->onClick.AddListener([&] { clicked.push_back("button"); });

    // The label has only a Text, which takes no clicks, so the search moves up to Button and ends
    // there.
    EXPECT_TRUE(UiPointer::Tap(*label));
    EXPECT_EQ(clicked, std::vector<std::string>{"button"});
    EXPECT_FALSE(UiPointer::Tap(*canvas));  // nothing there takes clicks
}

TEST(UiClicks, EveryHandlerOfTheObjectGetsTheClickAndAThrowingOneIsLogged) {
    SceneObject* canvas = uitest::MakeCanvas();
    SceneObject* mask = SceneObject::Create("Mask", &canvas->transform());
    // Button and EventTrigger sit on the same object, so one tap has two handlers to serve. The
    // button's listener throws, and that must neither keep the trigger from running nor let the
    // exception out of Tap.
    auto* button = mask->AddComponent<Button>();
    auto* trigger = mask->AddComponent<EventTrigger>();
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    std::vector<int> pointers;
    EventTrigger::Entry entry;
    entry.callback.AddListener([&](const BaseEventData& data) {
        // The callback is declared with the base event type. The cast to a reference throws
        // std::bad_cast if a click brings anything but pointer data, and pointers would then stay
        // empty.
        pointers.push_back(dynamic_cast<const PointerEventData&>(data).pointerId);
    });
    trigger->triggers.push_back(std::move(entry));
    // Has to exist before the tap, because the error is logged while the tap runs.
    LogCapture log;

    PointerEventData touch;
    // A recognisable id: the 3 must arrive in the trigger's callback, which shows that the
    // caller's event data is passed through and not replaced by a default.
    touch.pointerId = 3;
    // Still true although one handler threw: the click counts as handled.
    EXPECT_TRUE(UiPointer::Tap(*mask, touch));

    EXPECT_EQ(pointers, std::vector<int>{3});
    EXPECT_TRUE(log.Contains(LogChannel::Error, "boom"));
}

TEST(UiClicks, EventTriggerRunsItsClickEntriesInOrderAndEntriesAddedMeanwhileWait) {
    SceneObject* canvas = uitest::MakeCanvas();
    SceneObject* mask = SceneObject::Create("Mask", &canvas->transform());
    auto* trigger = mask->AddComponent<EventTrigger>();
    std::vector<std::string> order;
    for (const char* tag : {"first", "second"}) {
        EventTrigger::Entry entry;
        // tag is captured by value because it changes with each turn of the loop, while order is
        // captured by reference so that all entries write to one list.
        entry.callback.AddListener([&order, tag, trigger](const BaseEventData&) {
            order.push_back(tag);
            if (std::string(tag) == "first") {
                EventTrigger::Entry late;
                late.callback.AddListener([&order](const BaseEventData&) { order.push_back("late"); });
                // Appends to the very list that the tap is working through. The running tap must
                // neither be upset by the growth nor pick up the new entry.
                trigger->triggers.push_back(std::move(late));
            }
        });
        trigger->triggers.push_back(std::move(entry));
    }

    // Afterwards the list holds first, second and late, though only the first two have run.
    UiPointer::Tap(*mask);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    order.clear();
    trigger->triggers.erase(trigger->triggers.begin());  // the first would add yet another
    UiPointer::Tap(*mask);
    // With "first" erased the list is second, late, and they run in that order, so the late entry
    // was kept and merely had to wait for the next click.
    EXPECT_EQ(order, (std::vector<std::string>{"second", "late"}));
}

TEST(UiEvents, RuntimeListenersComeAfterPersistentCallsAndCanBeRemovedById) {
    SceneObject* o = SceneObject::Create("Popup");
    auto* receiver = o->AddComponent<Receiver>();
    UIEvent<> event;
    std::vector<std::string> order;
    // The returned id is the handle for removing this one listener later.
    const auto first = event.AddListener([&] { order.push_back("first"); });
    event.AddListener([&] {
        order.push_back("second");
        // Added in the middle of Invoke, so it must not run in that same call; the order checked
        // below ends with "second".
        event.AddListener([&] { order.push_back("added during the call"); });
    });
    event.AddPersistentListener(*receiver, "Ping");

    event.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(*receiver->calls, std::vector<std::string>{"Ping"});

    EXPECT_TRUE(event.RemoveListener(first));
    // An id works once. Removing it again reports false and does not throw.
    EXPECT_FALSE(event.RemoveListener(first));
    order.clear();
    // Also clears the listener that was added during the first Invoke, so the next Invoke leaves
    // order empty.
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(receiver->calls->size(), 2u);  // the persistent call stays
    // Receiver's message table has no such name, and the binding is refused at once rather than at
    // the next Invoke. An empty callback is refused in the same way.
    EXPECT_THROW(event.AddPersistentListener(*receiver, "NoSuchMethod"), std::invalid_argument);
    EXPECT_THROW(event.AddListener(nullptr), std::invalid_argument);
}

TEST(UiEvents, PersistentCallsPassTheArgumentAndSkipADestroyedTarget) {
    SceneObject* o = SceneObject::Create("Settings");
    auto* receiver = o->AddComponent<Receiver>();
    UIEvent<bool> changed;
    changed.AddPersistentListener(*receiver, "Flag");
    changed.Invoke(true);
    EXPECT_EQ(*receiver->calls, std::vector<std::string>{"Flag(true)"});

    // Holds a share of the list, because the receiver that owns the other share is about to be
    // destroyed and can't be read afterwards.
    auto calls = receiver->calls;
    DestroyImmediate(o);
    // A call that still got through would add "Flag(false)" and make the size 2; the event has to
    // skip the dead target without failing.
    changed.Invoke(false);
    EXPECT_EQ(calls->size(), 1u);
}

TEST(UiEvents, InstantiateKeepsTemplateBindingsPointedAtTheCopyAndDropsRuntimeListeners) {
    SceneObject* canvas = uitest::MakeCanvas();
    SceneObject* popup = SceneObject::Create("Popup", &canvas->transform());
    auto* receiver = popup->AddComponent<Receiver>();
    SceneObject* closeObject = SceneObject::Create("Close", &popup->transform());
    auto* close = closeObject->AddComponent<Button>();
    close->onClick.AddPersistentListener(*receiver, "Ping");
    int runtimeCalls = 0;
    close->onClick.AddListener([&] { ++runtimeCalls; });
    // Has no parent, so it lies outside the popup that is copied. Its binding must keep its
    // target, while the one to the popup's own receiver must move to the copy.
    auto* outside = SceneObject::Create("Outside")->AddComponent<Receiver>();
    close->onClick.AddPersistentListener(*outside, "Pong");

    SceneObject* copy = Instantiate(*popup, &canvas->transform());
    auto* copiedClose = copy->transform().Find("Close")->sceneObject().GetComponent<Button>();
    auto* copiedReceiver = copy->GetComponent<Receiver>();
    ASSERT_NE(copiedClose, close);
    // A copied shared_ptr still points at the original's list. A new list for the copy lets the
    // checks tell which of the two receivers was called.
    copiedReceiver->calls = std::make_shared<std::vector<std::string>>();

    // One press on the copied button shows all three cases: Ping goes to the copied receiver, Pong
    // to the outside one, and the runtime listener stays silent.
    UiPointer::Press(*copiedClose);

    EXPECT_EQ(*copiedReceiver->calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(receiver->calls->empty());
    EXPECT_EQ(*outside->calls, std::vector<std::string>{"Pong"});  // outside the copy: the same target
    EXPECT_EQ(runtimeCalls, 0);
    // Counts runtime listeners only: it is 0 although two persistent calls have just run.
    EXPECT_EQ(copiedClose->onClick.listenerCount(), 0u);
}

// --- toggles ---

struct ToggleFixture : ::testing::Test {
    // Must stay above group, whose initializer uses it; members are initialized in the order of
    // declaration.
    SceneObject* canvas = uitest::MakeCanvas();
    ToggleGroup* group = SceneObject::Create("Group", &canvas->transform())->AddComponent<ToggleGroup>();
    // What the listeners reported, in order, as "name:on" or "name:off".
    std::vector<std::string> changes;

    // Sets the starting state silently and before the toggle joins the group, and adds the
    // listener last, so the toggle's own set-up leaves nothing in changes. Being a child of the
    // group's object is not relied on for membership; SetGroup makes it explicit.
    Toggle* Add(const std::string& name, bool on = false) {
        auto* t = SceneObject::Create(name, &group->transform())->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        // Captures a copy of name, since the parameter is gone by the time the listener runs.
        t->onValueChanged.AddListener([this, name](bool value) { changes.push_back(name + (value ? ":on" : ":off")); });
        return t;
    }
};

TEST_F(ToggleFixture, SwitchingOneOnSwitchesTheOthersOffWithTheirCallbacksFirst) {
    Toggle* a = Add("a", true);
    Toggle* b = Add("b");
    Toggle* c = Add("c");

    // With a on, this gives "a:off" and then "b:on": by the time b's listeners run, the group's
    // other toggle has already reported its change.
    b->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"a:off", "b:on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
    EXPECT_EQ(group->GetFirstActiveToggle(), b);

    changes.clear();
    b->SetIsOn(true);  // no change, no callback
    // The silent form still obeys the group: b goes off as c comes on, and neither of them reports
    // it.
    c->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(a->isOn());
    // Membership does not depend on state; toggles that are off are listed too.
    EXPECT_EQ(group->toggles(), (std::vector<Toggle*>{a, b, c}));
}

TEST_F(ToggleFixture, TheLastToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    Toggle* a = Add("a", true);
    Add("b");

    // a is the only one on, so the group keeps it on. Its listener still runs, with "on", even
    // though the state ends as it began.
    UiPointer::Tap(a->sceneObject());
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(changes, std::vector<std::string>{"a:on"});

    // The same tap now gives "a:off" and leaves the group with no toggle on.
    group->allowSwitchOff = true;
    changes.clear();
    UiPointer::Tap(a->sceneObject());
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(changes, std::vector<std::string>{"a:off"});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleFixture, SetAllTogglesOffIgnoresTheSwitchOffRuleAndCanStayQuiet) {
    Toggle* a = Add("a", true);
    // The argument says whether listeners are told; with false the toggle goes off and changes
    // stays empty.
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(changes.empty());
    // The rule itself is unchanged afterwards; the call only passes over it.
    EXPECT_FALSE(group->allowSwitchOff);

    a->SetIsOn(true);
    // Drops whatever switching on reported, so the list shows only what the next call does.
    changes.clear();
    group->SetAllTogglesOff();
    EXPECT_EQ(changes, std::vector<std::string>{"a:off"});
}

TEST_F(ToggleFixture, TheGroupMakesItsStateValidWhenItStarts) {
    Toggle* a = Add("a");
    Toggle* b = Add("b");
    // Nothing is on and the group does not allow that, so within the first tick it turns on its
    // first toggle, which reports "a:on".
    uitest::Frames(1, 0.1f);
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());

    // Two on at once (set while the group is disabled): enabling it keeps the first.
    group->SetEnabled(false);
    // The disabled group does not step in, so a stays on as well. Being silent, this adds no
    // "b:on" to changes.
    b->SetIsOnWithoutNotify(true);
    EXPECT_EQ(group->ActiveToggles().size(), 2u);
    group->SetEnabled(true);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{a});
    // The whole history of the test: "a:on" from the start of the group, then "b:off" from
    // enabling it again.
    EXPECT_EQ(changes, (std::vector<std::string>{"a:on", "b:off"}));
}

TEST_F(ToggleFixture, MembersAreTheActiveTogglesAndALeavingOnTogglePassesItOn) {
    Toggle* a = Add("a", true);
    Toggle* b = Add("b");
    Toggle* c = Add("c");

    // Deactivating the object takes its toggle out of the group's members, though the toggle still
    // exists.
    c->sceneObject().SetActive(false);
    EXPECT_EQ(group->toggles(), (std::vector<Toggle*>{a, b}));
    c->SetIsOn(true);  // not a member now: nothing else changes
    EXPECT_TRUE(a->isOn());

    // a was the one on. With c inactive, b is the only member left, and the group turns it on so
    // that one toggle stays on.
    DestroyImmediate(&a->sceneObject());
    EXPECT_TRUE(b->isOn());

    // Belongs to no group, so the group must refuse to hear from it.
    Toggle stranger;
    EXPECT_THROW(group->NotifyToggleOn(stranger), std::invalid_argument);
}

TEST_F(ToggleFixture, AClickFlipsAToggleOnlyWhileItIsInteractable) {
    // Makes "all off" a valid state for the group, so a coming on can only be due to the click.
    group->allowSwitchOff = true;
    Toggle* a = Add("a");
    a->interactable = false;
    // True although nothing changes: as with buttons, a toggle that isn't interactable still takes
    // the click.
    EXPECT_TRUE(UiPointer::Tap(a->sceneObject()));
    EXPECT_FALSE(a->isOn());
    a->interactable = true;
    UiPointer::Tap(a->sceneObject());
    EXPECT_TRUE(a->isOn());
}

TEST(Toggles, ACopiedGroupGetsTheCopiedToggles) {
    SceneObject* canvas = uitest::MakeCanvas();
    SceneObject* list = SceneObject::Create("List", &canvas->transform());
    auto* group = list->AddComponent<ToggleGroup>();
    auto* a = SceneObject::Create("a", &list->transform())->AddComponent<Toggle>();
    a->SetGroup(group);
    a->SetIsOn(true);

    // The copy must be wired to itself: the copied toggle names the copied group, and each group
    // lists only its own toggle. A reference left on the original would show up as a second member
    // there.
    SceneObject* copy = Instantiate(*list, &canvas->transform());
    auto* copiedGroup = copy->GetComponent<ToggleGroup>();
    auto* copiedToggle = copy->transform().Find("a")->sceneObject().GetComponent<Toggle>();

    EXPECT_EQ(copiedToggle->group(), copiedGroup);
    EXPECT_EQ(copiedGroup->toggles(), std::vector<Toggle*>{copiedToggle});
    EXPECT_EQ(group->toggles(), std::vector<Toggle*>{a});
}

}  // namespace
