// The generic list views, their toggle variants and the panel switcher, on a
// kernel that serves its engine asset manager, with templates registered in
// the engine's resources and frames stepped by hand.
#include <gtest/gtest.h>

#include "kernel/application/GameApplication.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"
#include "presentation/views/GenericViewList.h"
#include "presentation/views/GoToggleViewList.h"
#include "presentation/views/ToggleViewList.h"
#include "presentation/views/ViewToggle.h"

namespace {

using namespace Zintar;

// An item view that takes its entry and answers to it as its id.
class Item : public engine::CopyableComponent<Item>, public IGenericListData<std::string>, public IIdentifiable<std::string> {
public:
    std::string data;
    std::string kind;
    // Turns true only when SetData runs after OnItemAdded has set added, so it records the order
    // of the two steps for a test to read later.
    bool dataAfterAdded = false;
    bool added = false;
    void SetData(std::string d) override {
        dataAfterAdded = added;
        data = std::move(d);
    }
    // The id is the data itself, so looking up "b" finds the item that was given "b". An item
    // without data answers to the empty id.
    std::string GetId() override { return data; }
    bool Identify(std::string id) override { return id == data; }
};

// An item view that is not identifiable.
class Plain : public engine::CopyableComponent<Plain> {};

// Wraps a list type whose item view is Item and notes each added or removed object by name. Both
// overrides forward to List afterwards, so the list's own handling, including its callbacks, still
// takes place.
template <class List>
struct Recording : List {
    std::vector<std::string> calls;
    void OnItemAdded(Item* view, engine::SceneObject* go) override {
        // Set before forwarding to the list, so that Item::SetData can tell whether the added step
        // came first.
        view->added = true;
        calls.push_back("added " + go->name());
        List::OnItemAdded(view, go);
    }
    void OnItemRemoved(Item* view, engine::SceneObject* go) override {
        calls.push_back("removed " + go->name());
        List::OnItemRemoved(view, go);
    }
};

class ViewListTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameApplication::ResetForTests();
        // A kernel with nothing but itself: it serves the engine's asset manager.
        engine::Resources::AddTemplate("Framework/Zintar_Application", "Zintar_Application",
                                       [](engine::SceneObject& root) { root.AddComponent<GameApplication>(); });
        ASSERT_NE(GameApplication::CreateOrGet(), nullptr);
        // The second call finds the kernel object and makes it the instance, without a start-up.
        GameApplication::CreateOrGet();
        ASSERT_NE(GameApplication::Instance(), nullptr);
        AddItemTemplate("Items/General", "General", [](engine::SceneObject&) {});
        AddItemTemplate("Items/First", "First", [](engine::SceneObject&) {});
        // This template carries a component but no Item, so a list of Item can load it and yet
        // find no view on the copy.
        engine::Resources::AddTemplate("Items/NoView", "NoView", [](engine::SceneObject& r) { r.AddComponent<Plain>(); });
    }
    // The lists' callbacks write into the fixture: end every object while it lives.
    void TearDown() override {
        // Only root objects are destroyed directly; their children go with them. Destroying takes
        // effect with the following Frame, which must therefore run before the fixture and its
        // recorded vector are gone.
        for (auto* object : engine::AllSceneObjects())
            if (!object->transform().parent()) engine::Destroy(object);
        Frame();
        GameApplication::ResetForTests();
    }
    // Filled by the list callbacks that the tests install, which capture the fixture by pointer.
    std::vector<std::string> recorded;
    // Registers a template whose Item carries the given kind, so a copy shows which template it
    // came from. The builder lambda holds kind and more by value, because it stays registered
    // after this call returns.
    static void AddItemTemplate(const std::string& path, const std::string& kind,
                                std::function<void(engine::SceneObject&)> more) {
        engine::Resources::AddTemplate(path, kind, [kind, more](engine::SceneObject& root) {
            root.AddComponent<Item>()->kind = kind;
            more(root);
        });
    }
    // Advances the engine by one fixed step of 0.02, which keeps the tests independent of real
    // time.
    static void Frame() { engine::Engine::Instance().Tick(0.02f); }

    // A list on an inactive object, so its fields are set before its creation step.
    template <class List>
    List* MakeList(const std::string& general = "Items/General", const std::string& first = "") {
        auto* go = engine::SceneObject::Create("List");
        go->SetActive(false);
        auto* list = go->AddComponent<List>();
        // Both paths are written while the object is inactive, so the creation step finds them. An
        // empty first path leaves the general template to serve the first item too.
        list->templateData.itemTemplatePath = general;
        list->templateDataFirst.itemTemplatePath = first;
        return list;
    }
    // Runs the creation step that MakeList held back. Callbacks and placed items that this step
    // should see must be set before the call.
    template <class List>
    static void Activate(List* list) {
        list->sceneObject().SetActive(true);
    }
    // Renders each item as kind and data, such as "First:a", and a null entry as "none", so one
    // comparison covers the template, the data and the order.
    static std::vector<std::string> Kinds(const std::vector<Item*>& items) {
        std::vector<std::string> kinds;
        for (auto* i : items) kinds.push_back(i ? i->kind + ":" + i->data : "none");
        return kinds;
    }
};

// With three entries the first template gives "First:a" and the general one gives b and c. Reset
// empties the list, so the next item, d, is a first item again and becomes "First:d".
TEST_F(ViewListTest, TheFirstItemTemplateServesOnlyTheFirstItemAgainAfterReset) {
    auto* list = MakeList<GenericViewList<Item, std::string>>("Items/General", "Items/First");
    Activate(list);
    list->SetItems({"a", "b", "c"});
    EXPECT_EQ(Kinds(list->ItemList()), (std::vector<std::string>{"First:a", "General:b", "General:c"}));
    for (auto* item : list->ItemList()) EXPECT_EQ(&item->transform().parent()->sceneObject(), &list->sceneObject());
    list->Reset();
    EXPECT_TRUE(list->ItemList().empty());
    // The list keeps views and their objects in two containers, and Reset has to empty both so
    // that they stay in step.
    EXPECT_TRUE(list->itemObjectList.empty());
    list->AddItem(std::string("d"));
    EXPECT_EQ(Kinds(list->ItemList()), (std::vector<std::string>{"First:d"}));
}

// The list goes from two items to three, which separates the removals from the additions in the
// recorded calls.
TEST_F(ViewListTest, SetItemsReplacesTheItemsAndGivesDataAfterTheAddedStep) {
    auto* list = MakeList<Recording<GenericViewList<Item, std::string>>>();
    list->ItemRemovedAction = [this](Item* i) { recorded.push_back(i->data); };
    Activate(list);
    list->SetItems({"x", "y"});
    // A Ref reads as false once its object is destroyed, which a raw pointer could not show. It is
    // taken before the second SetItems removes the object.
    engine::Ref<engine::SceneObject> oldFirst(&list->ItemList()[0]->sceneObject());
    // Forgets the calls for x and y being added, so that the expectation below covers the
    // replacement alone.
    list->calls.clear();
    list->SetItems({"a", "b", "c"});
    // Two removals come first, then three additions: the old items are all gone from the list
    // before the first new one joins.
    EXPECT_EQ(list->calls, (std::vector<std::string>{"removed General(Clone)", "removed General(Clone)",
                                                     "added General(Clone)", "added General(Clone)",
                                                     "added General(Clone)"}));
    // The callback still reads the item's data, so an item has to be intact when its removal is
    // reported.
    EXPECT_EQ(recorded, (std::vector<std::string>{"y", "x"})) << "removed from the last down";
    for (auto* item : list->ItemList()) EXPECT_TRUE(item->dataAfterAdded);
    Frame();
    EXPECT_FALSE(oldFirst) << "removed objects are destroyed";
    EXPECT_EQ(list->GetItemIndexById("b"), 1);
    EXPECT_EQ(list->GetItemById("c"), list->ItemList()[2]);
    EXPECT_EQ(list->GetItemById("zz"), nullptr);
    // Removing "a" closes the gap: b moves from index 1 to 0 and c from 2 to 1.
    list->RemoveItemById("a");
    EXPECT_EQ(Kinds(list->ItemList()), (std::vector<std::string>{"General:b", "General:c"}));
    // With two items left the valid indices are 0 and 1. Both 5 and -1 are ignored without an
    // exception, unlike an invalid index given to the selecting lists' SelectItemByIndex.
    list->RemoveItemAt(5);
    list->RemoveItemAt(-1);
    EXPECT_EQ(list->ItemList().size(), 2u);
}

// Plain has no id to compare, so the search passes over the item and returns -1 even though the
// list holds one.
TEST_F(ViewListTest, ItemsWithoutTheIdInterfaceAreNeverFound) {
    auto* list = MakeList<GenericViewList<>>("Items/NoView");
    Activate(list);
    ASSERT_NE(list->AddItem(), nullptr) << "the plain form takes any component";
    EXPECT_EQ(list->GetItemIndexById("anything"), -1);
}

// Goes through a template that cannot be found, then one without the wanted view, and finally a
// usable one, to show that earlier failures do not block a later add.
TEST_F(ViewListTest, MissingTemplatesAndViewsAreLoggedAndAddNothing) {
    engine::LogCapture log;
    auto* list = MakeList<GenericViewList<Item, std::string>>("Items/Missing");
    Activate(list);
    // The missing template is already reported when the list is activated, before an item is asked
    // for.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "LoadPrefab cannot find prefab Items/Missing"));
    EXPECT_EQ(list->AddItem(std::string("a")), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "AddItemGo missing prefab"));

    // LoadTemplate replaces the template of a list that is already active. The copy is made this
    // time, as its name in the log shows, but it has no Item and is turned down.
    list->LoadTemplate("Items/NoView");
    EXPECT_EQ(list->AddItem(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "AddItem NoView(Clone) missing component"));
    EXPECT_TRUE(list->ItemList().empty());
    // A rejected copy must not stay in the object container either, or views and objects would no
    // longer share their indices.
    EXPECT_TRUE(list->itemObjectList.empty());

    list->LoadTemplate("Items/General");
    EXPECT_NE(list->AddItem(), nullptr);
}

// Placed objects take part through itemObjectList, which is filled by hand before activation;
// being a child of the list is not what this test relies on.
TEST_F(ViewListTest, ItemsPlacedInTheTemplateJoinAtCreationAndAnItemDestroyedElsewhereIsSkipped) {
    auto* list = MakeList<Recording<GenericViewList<Item, std::string>>>();
    auto* a = engine::SceneObject::Create("A", &list->transform());
    a->AddComponent<Item>()->data = "a";
    auto* b = engine::SceneObject::Create("B", &list->transform());
    b->AddComponent<Item>()->data = "b";
    list->itemObjectList = {a, b};
    Activate(list);
    // Placed items pass through the same OnItemAdded step as items made from a template, in the
    // order of itemObjectList.
    EXPECT_EQ(list->calls, (std::vector<std::string>{"added A", "added B"}));
    EXPECT_EQ(list->GetItemIndexById("b"), 1);

    engine::Destroy(a);
    Frame();
    // The entry of a destroyed item becomes null and is not erased, so b keeps index 1. Code that
    // walks ItemList has to expect null entries.
    EXPECT_EQ(list->ItemList()[0], nullptr);
    list->calls.clear();
    list->Reset();  // no crash on the gone item, only the live one is reported
    EXPECT_EQ(list->calls, (std::vector<std::string>{"removed B"}));
}

// The placed reference points into the template when it is registered. After instantiation it has
// to lead to the copy's child, or copies would work on the template's objects.
TEST_F(ViewListTest, AListInATemplateIsCopiedWithItsPlacedItemsPointingAtTheirCopies) {
    engine::Resources::AddTemplate("Popups/WithList", "Popup", [](engine::SceneObject& root) {
        auto* list = root.AddComponent<GoToggleViewList<Item, std::string>>();
        list->templateData.itemTemplatePath = "Items/General";
        auto* placed = engine::SceneObject::Create("Placed", &root.transform());
        placed->AddComponent<Item>()->data = "placed";
        list->itemObjectList = {placed};
    });
    // Nothing is activated by hand here: the copy already has its one placed item when Instantiate
    // returns.
    auto* copy = engine::Instantiate(*engine::Resources::LoadTemplate("Popups/WithList"));
    auto* list = copy->GetComponent<GoToggleViewList<Item, std::string>>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ItemList().size(), 1u);
    // The item's parent is the copied root, which proves that the list's reference moved along
    // with the copy.
    EXPECT_EQ(&list->ItemList()[0]->transform().parent()->sceneObject(), copy) << "the copy's own item";
    EXPECT_EQ(list->GetItemIndexById("placed"), 0);
    // Adding succeeds without setting a path on the copy, so the template path was copied too.
    ASSERT_NE(list->AddItem(std::string("new")), nullptr);
    // Neither the placed item nor the added one selects itself; -1 means no selection.
    EXPECT_EQ(list->SelectedIndex(), -1);
}

// Destroying the object clears the list as Reset does, so a and b are reported from the last down,
// as b and then a.
TEST_F(ViewListTest, DestroyingTheListResetsItAndDropsItsCallbacks) {
    auto* list = MakeList<GenericViewList<Item, std::string>>();
    list->ItemRemovedAction = [this](Item* i) { recorded.push_back(i->data); };
    Activate(list);
    list->SetItems({"a", "b"});
    engine::Destroy(&list->sceneObject());
    Frame();
    EXPECT_EQ(recorded, (std::vector<std::string>{"b", "a"}));
}

// GoToggle items: a button to click and two state objects.
class GoToggleListTest : public ViewListTest {
protected:
    void SetUp() override {
        ViewListTest::SetUp();
        // The base SetUp has to run first, since it resets and builds the kernel that this
        // template is used with. Each copy gets its own On and Off child, and the toggle shows one
        // of them according to its state.
        AddItemTemplate("Items/Go", "Go", [](engine::SceneObject& root) {
            root.AddComponent<engine::Button>();
            auto* toggle = root.AddComponent<GoToggle>();
            toggle->selected = engine::SceneObject::Create("On", &root.transform());
            toggle->unSelected = engine::SceneObject::Create("Off", &root.transform());
        });
    }
    static GoToggle* ToggleOf(Item* item) { return item->sceneObject().GetComponent<GoToggle>(); }
    // Invokes the button's listeners directly, so no pointer position or visible layout is needed.
    static void Click(Item* item) { item->sceneObject().GetComponent<engine::Button>()->onClick.Invoke(); }
};

// Follows one selection through silent, reported, repeated and cleared states and checks both the
// toggles and the number of reports.
TEST_F(GoToggleListTest, SelectingSwitchesThePreviousOffAndReportsOnce) {
    auto* list = MakeList<GoToggleViewList<Item, std::string>>("Items/Go");
    // Another name for the fixture's vector, which the callback on the next line writes to.
    auto& selected = recorded;
    list->ToggleSelectedEvent = [this](Item* i) { recorded.push_back(i->data); };
    Activate(list);
    list->SetItems({"a", "b", "c"});
    Frame();  // the toggles start: all off
    // A copy of the views, so the indices used below stay the same when the list later loses an
    // item.
    auto items = list->ItemList();
    EXPECT_FALSE(ToggleOf(items[0])->selected->activeSelf());
    EXPECT_TRUE(ToggleOf(items[0])->unSelected->activeSelf());

    // The flag false selects item 0 without a report, which gives the next selection a previous
    // item to switch off.
    list->SelectItemByIndex(0, false);
    EXPECT_TRUE(selected.empty());
    list->SelectItemByIndex(2, true);
    EXPECT_FALSE(ToggleOf(items[0])->IsOn());
    EXPECT_TRUE(ToggleOf(items[2])->IsOn());
    EXPECT_TRUE(ToggleOf(items[2])->selected->activeSelf());
    // Only "c" is reported: switching item 0 off makes no entry of its own.
    EXPECT_EQ(selected, (std::vector<std::string>{"c"}));
    EXPECT_EQ(list->SelectedItem(), items[2]);

    Click(items[1]);
    EXPECT_EQ(list->SelectedIndex(), 1);
    Click(items[1]);  // a click on the selected item selects it again
    EXPECT_TRUE(ToggleOf(items[1])->IsOn());
    // Two clicks on b give two entries, so a repeated click reports again even though the
    // selection does not change.
    EXPECT_EQ(selected, (std::vector<std::string>{"c", "b", "b"}));

    // Clearing switches the toggles off silently; the count stays at the three earlier reports.
    list->ResetSelected();
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_EQ(list->SelectedItem(), nullptr);
    for (auto* i : items) EXPECT_FALSE(ToggleOf(i)->IsOn());
    EXPECT_EQ(selected.size(), 3u);
    // Index 3 is one past the last of three items. Selecting it throws, whereas RemoveItemAt
    // ignores an index out of range.
    EXPECT_ANY_THROW(list->SelectItemByIndex(3, true));

    // A removed item no longer selects.
    auto* removedToggle = ToggleOf(items[0]);
    // The click follows without a Frame in between, because a removed object is destroyed by the
    // next one. The count staying at 3 shows that the list no longer listens to this toggle.
    list->RemoveItemAt(0);
    removedToggle->OnClickButton();
    EXPECT_EQ(selected.size(), 3u);
}

// Without a Button, the GoToggle adds one entry of its own to the EventTrigger on the same object,
// and that entry's callback flips it from off to on.
TEST_F(GoToggleListTest, AGoToggleOnAnEventTriggerFlipsOnAPointerClick) {
    auto* go = engine::SceneObject::Create("T");
    auto* trigger = go->AddComponent<engine::EventTrigger>();
    auto* toggle = go->AddComponent<GoToggle>();
    // Compares the argument with the known toggle, so the event must hand over its sender and not
    // merely fire.
    toggle->ToggleEvent.AddListener([this, toggle](GoToggle* t) { recorded.push_back(t == toggle ? "it" : "other"); });
    ASSERT_EQ(trigger->triggers.size(), 1u);
    trigger->triggers[0].callback.Invoke(engine::BaseEventData{});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(recorded, (std::vector<std::string>{"it"}));
}

class ToggleListTest : public ViewListTest {
protected:
    void SetUp() override {
        ViewListTest::SetUp();
        AddItemTemplate("Items/Toggle", "Toggle", [](engine::SceneObject& root) { root.AddComponent<engine::Toggle>(); });
    }
    // The ToggleGroup and both callbacks are in place before activation, and the three items come
    // after it, so the items are added with the group already present. Selections and their ends
    // go to events as "on" and "off" lines.
    ToggleViewList<Item, std::string>* Make(bool allowSwitchOff) {
        auto* list = MakeList<ToggleViewList<Item, std::string>>("Items/Toggle");
        list->sceneObject().AddComponent<engine::ToggleGroup>()->allowSwitchOff = allowSwitchOff;
        list->ToggleSelectedEvent = [this](Item* i) { events.push_back("on " + i->data); };
        list->ToggleUnSelectedEvent = [this](Item* i) { events.push_back("off " + i->data); };
        Activate(list);
        list->SetItems({"a", "b", "c"});
        return list;
    }
    static engine::Toggle* ToggleOf(Item* item) { return item->sceneObject().GetComponent<engine::Toggle>(); }
    std::vector<std::string> events;
};

// Contrasts selection through the list, where the caller chooses whether to report, with toggles
// changed directly, as a user would.
TEST_F(ToggleListTest, SelectionWithAndWithoutEvents) {
    auto* list = Make(true);
    auto items = list->ItemList();
    list->SelectItemByIndex(1, false);
    EXPECT_TRUE(ToggleOf(items[1])->isOn());
    EXPECT_TRUE(events.empty());
    // Moving from 1 to 2 switches toggle 1 off. That change must not reset the index to -1 after 2
    // was chosen.
    list->SelectItemByIndex(2, false);
    EXPECT_EQ(list->SelectedIndex(), 2);
    EXPECT_TRUE(events.empty()) << "switching the old one off does not end the new selection";

    list->SelectItemByIndex(0, true);
    EXPECT_EQ(list->SelectedItem(), items[0]);
    // Selecting through the list reports only the new item; there is no "off c" for the one it
    // replaces.
    EXPECT_EQ(events, (std::vector<std::string>{"on a"}));

    // The selected toggle switched off in a group that allows it ends the selection.
    ToggleOf(items[0])->SetIsOn(false);
    EXPECT_EQ(events, (std::vector<std::string>{"on a", "off a"}));
    EXPECT_EQ(list->SelectedIndex(), -1);

    // A user switching to another item: the old one ends, the new one starts.
    ToggleOf(items[1])->SetIsOn(true);
    ToggleOf(items[2])->SetIsOn(true);
    // When toggles change directly, the old item does report its end, and "off b" comes before "on
    // c".
    EXPECT_EQ(events, (std::vector<std::string>{"on a", "off a", "on b", "off b", "on c"}));
    EXPECT_EQ(list->SelectedIndex(), 2);

    list->ResetSelected();
    EXPECT_EQ(list->SelectedIndex(), -1);
    for (auto* i : items) EXPECT_FALSE(ToggleOf(i)->isOn());
}

// The second call finds toggle 1 on already, so no toggle changes and nothing is reported, even
// with events requested. A repeated click on a GoToggle item behaves differently and reports
// again.
TEST_F(ToggleListTest, SelectingAnItemAlreadyOnOnlyMovesTheIndex) {
    auto* list = Make(false);
    auto items = list->ItemList();
    list->SelectItemByIndex(1, true);
    events.clear();
    list->SelectItemByIndex(1, true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(list->SelectedIndex(), 1);
    EXPECT_ANY_THROW(list->SelectItemByIndex(-1, true));
}

// A missing Toggle costs the item its selection, not its place: the error is logged and the count
// goes from 3 to 4.
TEST_F(ToggleListTest, AnItemWithoutAToggleIsAddedWithoutSelection) {
    engine::LogCapture log;
    auto* list = Make(true);
    list->LoadTemplate("Items/General");
    ASSERT_NE(list->AddItem(std::string("plain")), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "ImplementToggle missing Toggle component"));
    EXPECT_EQ(list->ItemList().size(), 4u);
}

// The panels are registered while the object is inactive, because activation is what hides them
// all and leaves no active view.
TEST(ViewToggleTest, ShowsOnePanelAtATime) {
    auto* go = engine::SceneObject::Create("Panels");
    go->SetActive(false);
    auto* toggle = go->AddComponent<ViewToggle>();
    std::vector<engine::SceneObject*> panels;
    for (const char* name : {"P0", "P1", "P2"}) {
        panels.push_back(engine::SceneObject::Create(name, &go->transform()));
        toggle->views.emplace_back(panels.back());
    }
    go->SetActive(true);
    for (auto* p : panels) EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(toggle->ActiveView(), nullptr);
    toggle->OpenView(1);
    toggle->OpenView(1);  // the panel already shown stays shown
    EXPECT_TRUE(panels[1]->activeSelf());
    // A panel can be named by its object as well as by its index; either way the one shown before
    // is hidden.
    toggle->OpenView(panels[2]);
    EXPECT_FALSE(panels[1]->activeSelf());
    EXPECT_TRUE(panels[2]->activeSelf());
    EXPECT_EQ(toggle->ActiveView(), panels[2]);
    // Three panels have the indices 0 to 2, so 3 throws.
    EXPECT_ANY_THROW(toggle->OpenView(3));
}

}  // namespace
