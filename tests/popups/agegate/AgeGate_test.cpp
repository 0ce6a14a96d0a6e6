// The age gate on a real analytics catalogue and player state: the wheel's
// entries and selected age, its arrows and snap, and the screen's answer
// (both preferences, the birth year, the social service from 13 on).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../economy/store/StoreWorld.h"
#include "../../social/achievements/RecordingSocialService.h"
#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/vexa/IAudience.h"
#include "levelflow/loader/LevelLoader.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Engine.h"
#include "levelflow/start/StartComponentTypes.h"
#include "platform/engine/Button.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/UiPointer.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "popups/agegate/ModalUnderAgeScreenPopup.h"
#include "popups/agegate/ModalUnderAgeScrollControl.h"
#include "popups/characters/WheelTriggers.h"

namespace Zintar::testing {
namespace {

// Keeps each year in call order rather than just the last one, so comparing the whole list also
// catches a second send or a missing one. Age and audience mode are fixed answers.
class RecordingAudience final : public IAudience {
public:
    std::vector<int> birthYears;
    void SetBirthYear(int year) override { birthYears.push_back(year); }
    int GetAge() override { return 0; }
    Plugins::Vexa::VexaAudienceMode GetAudienceMode() override { return {}; }
};

// Counts calls to Init and stays inert otherwise. Listeners are dropped and get id 0, so no
// sign-in or sign-out callback can fire from here during a test.
class CountingSocial final : public ISocialService {
public:
    int inits = 0;
    void Init() override { ++inits; }
    ListenerId AddOnAuthenticate(std::function<void(bool)>) override { return 0; }
    void RemoveOnAuthenticate(ListenerId) override {}
    ListenerId AddOnSignOut(std::function<void()>) override { return 0; }
    void RemoveOnSignOut(ListenerId) override {}
    void SignOut() override {}
    void Authenticate() override {}
    void ReportProgress(const std::string&, double) override {}
    void ResetAllAchievements() override {}
    void SetPlayerScore(const std::string&, std::int64_t) override {}
    void ShowLeaderboard() override {}
    void ShowAchievements() override {}
    bool IsAuthenticated() const override { return false; }
    std::string SocialId() const override { return ""; }
};

engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    auto* child = engine::SceneObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

class AgeGate : public StoreWorld {
protected:
    // The base world comes first, since the services and the loader are built on it. Stored
    // preferences and the wheel's static slots outlive a single test object, so both are cleared
    // here: a leftover answer would hide the screen at once, and a leftover centre entry would
    // look like a chosen age.
    void SetUp() override {
        StoreWorld::SetUp();
        engine::PlayerPrefs::DeleteAll();
        ModalUnderAgeScrollControl::ResetForTests();
        Start();
        Shared<MapConfigModel, MapStateModel>();
        Shared<DeltaDNAEventsService>();

        auto* loaderObject = engine::SceneObject::Create("LevelLoader");
        // The object stays inactive while its fields are filled, so the loader already holds its
        // analytics, audience and social service when it goes active.
        loaderObject->SetActive(false);
        loader = loaderObject->AddComponent<LevelLoader>();
        loader->requiresContext = false;
        loader->autoRegisterWithContext = false;
        loader->analytics = Get<DeltaDNAEventsService>();
        loader->audience = audience;
        loader->socialService = social;
        loaderObject->SetActive(true);
    }
    // Undoes the setup from the outside in: the wheel's static slots are dropped before the
    // engine's objects go, and the base world is torn down last.
    void TearDown() override {
        ModalUnderAgeScrollControl::ResetForTests();
        engine::Engine::ResetForTests();
        StoreWorld::TearDown();
    }
    // Each tick is a sixtieth of a second, so Frames(30) is half a second and Frames(240) is four.
    // Tests on arrow steps count exact ticks.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(1.0f / 60);
    }

    // A wheel with its template, list, anchors and arrows; its first frame makes the entries.
    ModalUnderAgeScrollControl* Wheel() {
        // The anchors here carry no trigger components, so the centre slot is not filled by
        // contact; tests that need an age call SetCENTARElement themselves.
        auto* root = engine::SceneObject::Create("Wheel");
        root->SetActive(false);
        auto* wheel = root->AddComponent<ModalUnderAgeScrollControl>();
        wheel->scrollView = Child(*root, "Scroll")->AddComponent<engine::ScrollRect>();
        wheel->ParentAnch = Child(*root, "List");
        wheel->CentarAnch = Child(*root, "Centre");
        wheel->UpAnch = Child(*root, "Up");
        wheel->DownAnch = Child(*root, "Down");
        wheel->ArrowUpButton = Child(*root, "ArrowUp");
        wheel->ArrowDownButton = Child(*root, "ArrowDown");
        auto* tmpl = Child(*root, "Template");
        // A dash entry would still read 7 if the wheel copied the template without replacing its
        // text.
        Child(*tmpl, "YearNumberText")->AddComponent<engine::Text>()->text = "7";
        wheel->ItemTamplateYear = tmpl;
        // Starts the list between the arrow limits of 180 and 20100, so one arrow step, to 868 or
        // 1143, stays clear of both ends.
        auto list = wheel->ParentAnch.Get()->transform().localPosition();
        list.y = 1000;
        wheel->ParentAnch.Get()->transform().SetLocalPosition(list);
        root->SetActive(true);
        Frames(1);
        return wheel;
    }
    // The wheel as a scene lays it out: a 300-high scroll view holding the list,
    // entries of 100, and the three anchors with their triggers one entry apart.
    ModalUnderAgeScrollControl* LaidOutWheel() {
        auto rectOn = [](engine::SceneObject& o, engine::Vector2 size) {
            auto* r = o.AddComponent<engine::RectTransform>();
            r->SetSizeDelta(size);
            return r;
        };
        auto* root = engine::SceneObject::Create("Wheel");
        root->SetActive(false);
        rectOn(*root, {200, 300});
        // The scroll view and the wheel share one object, so a drag delivered to that object
        // reaches both of them.
        auto* scroll = root->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        // Without inertia the list stays where a drag or a notch leaves it, which lets the tests
        // work out positions exactly.
        scroll->inertia = false;
        // Equal to the height of an entry, so one notch of the mouse wheel moves the list by one
        // number.
        scroll->scrollSensitivity = 100;
        auto* wheel = root->AddComponent<ModalUnderAgeScrollControl>();
        wheel->scrollView = scroll;
        auto* list = Child(*root, "List");
        // The height starts at zero because the wheel works it out from its entries. With anchors
        // and pivot at the top edge, the content grows downwards and its anchored y is the
        // distance scrolled.
        auto* content = rectOn(*list, {200, 0});
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        wheel->ParentAnch = list;
        auto* tmpl = Child(*root, "Template");
        rectOn(*tmpl, {200, 100});
        auto* number = Child(*tmpl, "YearNumberText");
        rectOn(*number, {200, 100});
        number->AddComponent<engine::Text>();
        wheel->ItemTamplateYear = tmpl;
        // The trigger is 2 high against entries of 100. At rest the Up trigger covers 99 to 101,
        // well inside the entry that spans 50 to 150, so each anchor faces a single entry.
        auto anchor = [&](const char* name, float y) {
            auto* a = Child(*root, name);
            a->transform().SetLocalPosition({0, y, 0});
            a->AddComponent<engine::BoxCollider2D>(engine::Vector2{200, 2})->isTrigger = true;
            return a;
        };
        wheel->UpAnch = anchor("Up", 100);
        wheel->UpAnch.Get()->AddComponent<AnchUPTriger>();
        wheel->CentarAnch = anchor("Centre", 0);
        wheel->CentarAnch.Get()->AddComponent<AnchCenterTriger>();
        wheel->DownAnch = anchor("Down", -100);
        wheel->DownAnch.Get()->AddComponent<AnchDownTriger>();
        wheel->ArrowUpButton = Child(*root, "ArrowUp");
        wheel->ArrowDownButton = Child(*root, "ArrowDown");
        root->SetActive(true);
        // The first frame makes the entries. Tests read the centre, up and down slots straight
        // after this call, so the anchors must have met their entries by the time it returns.
        Frames(3);
        return wheel;
    }
    static engine::PointerEventData Moved(engine::Vector2 delta, engine::Vector2 scroll = {}) {
        engine::PointerEventData e;
        e.delta = delta;
        e.scrollDelta = scroll;
        return e;
    }
    // Measured in world space, so it holds whatever the list's own offset is. The result is
    // positive when the entry stands above the centre anchor.
    static float CentreOffset(ModalUnderAgeScrollControl& wheel, engine::SceneObject& entry) {
        return entry.transform().position().y - wheel.CentarAnch.Get()->transform().position().y;
    }
    // Looks the entry up by name, from item_-100 to item_100. It gives null for an index outside
    // that range, and for a wheel that has not yet run its first frame.
    static engine::SceneObject* Entry(ModalUnderAgeScrollControl& wheel, int i) {
        auto* t = wheel.ParentAnch.Get()->transform().Find("item_" + std::to_string(i));
        return t ? &t->sceneObject() : nullptr;
    }
    // Has no null checks: the entry must be a copy of the template with its YearNumberText child
    // and a Text on it.
    static std::string EntryText(engine::SceneObject& entry) {
        return entry.transform().Find("YearNumberText")->sceneObject().GetComponent<engine::Text>()->text;
    }
    // The object is active when the component is added, so the screen decides at once whether to
    // show and whether to send its start event. Preferences a test relies on must be set before
    // this call.
    ModalUnderAgeScreenPopup* Screen() {
        auto* object = engine::SceneObject::Create("AgeScreen");
        return object->AddComponent<ModalUnderAgeScreenPopup>();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->events) names.push_back(e.name);
        return names;
    }

    // Shared with the loader, so the test sees what the popup sends through it. GoogleTest builds
    // a new fixture object for each test, which starts both records empty.
    std::shared_ptr<RecordingAudience> audience = std::make_shared<RecordingAudience>();
    std::shared_ptr<CountingSocial> social = std::make_shared<CountingSocial>();
    LevelLoader* loader = nullptr;
};

// The indices run from -100 to 100, which makes 201 entries. A negative index shows itself plus
// 100, so -99 reads 1 and -87 reads 13, while a positive index shows itself. Ages 1 to 99
// therefore appear twice and 100 once, and both -100 and 0 are dashes.
TEST_F(AgeGate, TheWheelReadsDashesOneToNinetyNineDashesOneToAHundredAndDropsItsTemplate) {
    auto* wheel = Wheel();
    EXPECT_EQ(wheel->ParentAnch.Get()->transform().childCount(), 201);
    EXPECT_FALSE(engine::IsAlive(wheel->ItemTamplateYear.Get()));
    EXPECT_FLOAT_EQ(wheel->scrollView.Get()->verticalNormalizedPosition, 0.5f);
    const struct {
        int index;
        const char* text;
    } cases[] = {{-100, "--"}, {-99, "1"}, {-1, "99"}, {0, "--"}, {1, "1"}, {13, "13"}, {100, "100"}};
    for (const auto& c : cases) {
        auto* entry = Entry(*wheel, c.index);
        ASSERT_NE(entry, nullptr) << c.index;
        EXPECT_EQ(EntryText(*entry), c.text) << c.index;
        EXPECT_FLOAT_EQ(entry->transform().localScale().x, 0.75f);
    }
    EXPECT_EQ(wheel->ParentAnch.Get()->transform().GetChild(0)->name(), "item_-100") << "made in order";

    // Zero stands for "no age" in both situations, an empty centre slot and a dash, so callers
    // need a single check.
    EXPECT_EQ(wheel->SelectedYear(), 0) << "no centre entry yet";
    wheel->SetCENTARElement(Entry(*wheel, 0));
    EXPECT_EQ(wheel->SelectedYear(), 0) << "a dash entry is no age";
    wheel->SetCENTARElement(Entry(*wheel, -87));
    EXPECT_EQ(wheel->SelectedYear(), 13);
    wheel->SetCENTARElement(Entry(*wheel, 100));
    EXPECT_EQ(wheel->SelectedYear(), 100);
}

TEST_F(AgeGate, TheAnswerStoresBothKeysSendsTheBirthYearAndAllowsSocialFeaturesFromThirteen) {
    // The rows sit on both sides of the limit, 12 and 13, and use both halves of the wheel: entry
    // -88 is age 12 and entry -95 is age 5.
    const struct {
        int entry;
        int age;
        int allowed;
        int inits;
    } cases[] = {{-88, 12, 0, 0}, {13, 13, 1, 1}, {-95, 5, 0, 0}, {100, 100, 1, 1}};
    // The screen is never handed this wheel; it finds the chosen age by itself when OK is pressed,
    // so one wheel can serve all rows.
    auto* wheel = Wheel();
    for (const auto& c : cases) {
        // Without this the previous row's answer would still be stored, and the next screen would
        // hide itself without a start event.
        engine::PlayerPrefs::DeleteAll();
        audience->birthYears.clear();
        social->inits = 0;
        analytics->events.clear();
        auto* screen = Screen();
        EXPECT_EQ(EventNames(), std::vector<std::string>{"parentalGateStart"}) << c.age;
        wheel->SetCENTARElement(Entry(*wheel, c.entry));
        screen->OnClickAgeOkButton();
        // The default of -1 tells a key that was never written from a stored 0, which is a real
        // answer for players under 13.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", -1), c.allowed) << c.age;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("isAgePromptAnswered", -1), 1) << c.age;
        // Takes the year from the popup's own helper, so the expectation does not depend on when
        // the test runs. Comparing with a list of one also proves that the year was sent once.
        EXPECT_EQ(audience->birthYears, std::vector<int>{ModalUnderAgeScreenPopup::CurrentYear() - c.age}) << c.age;
        EXPECT_EQ(social->inits, c.inits) << c.age;
        ASSERT_EQ(EventNames(), (std::vector<std::string>{"parentalGateStart", "parentalGateComplete"})) << c.age;
        // The type matters as well as the number: the age must arrive as an integer parameter, not
        // as text.
        EXPECT_EQ(analytics->events.back().parameters.at("age"), AnalyticsValue(std::int64_t{c.age}));
        EXPECT_FALSE(screen->sceneObject().activeSelf());
    }
}

// Both ways of having no age are tried on the same screen. It must stay open and store nothing,
// otherwise the prompt would count as answered and would not come back.
TEST_F(AgeGate, WithoutAnAgeOnTheWheelOkDoesNothing) {
    auto* wheel = Wheel();
    auto* screen = Screen();
    screen->OnClickAgeOkButton();  // no centre entry
    wheel->SetCENTARElement(Entry(*wheel, -100));
    screen->OnClickAgeOkButton();  // a dash
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("isAgePromptAnswered"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("isSocialNetworkAllowed"));
    EXPECT_TRUE(audience->birthYears.empty());
    EXPECT_TRUE(screen->sceneObject().activeSelf());
}

TEST_F(AgeGate, AnAnsweredGateHidesAtOnceButOneKeyAloneShowsItAgain) {
    engine::PlayerPrefs::SetInt("isAgePromptAnswered", 1);
    auto* half = Screen();
    EXPECT_TRUE(half->sceneObject().activeSelf());
    EXPECT_EQ(EventNames(), std::vector<std::string>{"parentalGateStart"});
    // The stored value is 0 on purpose: what marks the gate as answered is that both keys exist,
    // so a refusal counts just as much as a permission.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
    auto* answered = Screen();
    EXPECT_FALSE(answered->sceneObject().activeSelf());
    EXPECT_EQ(EventNames().size(), 1u) << "no second start event";
}

TEST_F(AgeGate, AnArrowMovesTheListElevenFramesAndThenSnaps) {
    // The two directions differ in size: over eleven frames -132 comes to 12 a frame and 143 to 13
    // a frame. Up lowers the list's y, which brings smaller indices towards the centre.
    const struct {
        bool up;
        float moved;
    } cases[] = {{true, -132}, {false, 143}};
    for (const auto& c : cases) {
        auto* wheel = Wheel();
        auto& list = wheel->ParentAnch.Get()->transform();
        const float from = list.localPosition().y;
        c.up ? wheel->OnClickArrowUP() : wheel->OnClickArrowDOWN();
        // Stops one frame short of the full step to show that the snap stays off while the arrow
        // is still moving the list.
        Frames(10);
        EXPECT_FALSE(wheel->SnapArmed());
        Frames(1);
        EXPECT_FLOAT_EQ(list.localPosition().y - from, c.moved) << c.up;
        EXPECT_TRUE(wheel->SnapArmed()) << c.up;
        Frames(3);
        EXPECT_FLOAT_EQ(list.localPosition().y - from, c.moved) << "no centre entry: the snap holds still";
    }
}

TEST_F(AgeGate, TheArrowsShowByTheListPosition) {
    auto* wheel = Wheel();
    // The rows sit right at the limits. The up arrow needs y above 180 and the down arrow needs y
    // below 20100, so both show from 181 to 20099.
    const struct {
        float y;
        bool up, down;
    } cases[] = {{180, false, true}, {181, true, true}, {20099, true, true}, {20100, true, false}};
    for (const auto& c : cases) {
        wheel->ParentAnch.Get()->transform().SetLocalPosition({0, c.y, 0});
        // Visibility is worked out during a tick, so a changed position shows on the arrows after
        // the next frame.
        Frames(1);
        EXPECT_EQ(wheel->ArrowUpButton.Get()->activeSelf(), c.up) << c.y;
        EXPECT_EQ(wheel->ArrowDownButton.Get()->activeSelf(), c.down) << c.y;
    }
}

TEST_F(AgeGate, ADragArmsTheSnapOnceTheScrollingSlowsAndTheSnapSettlesOnTheCentre) {
    auto* wheel = Wheel();
    auto* entry = Entry(*wheel, 20);
    // Fills the slot first, so the null check after the drag begins proves that it was cleared and
    // not merely empty from the start.
    wheel->SetUPElement(Entry(*wheel, 19));
    wheel->OnBeginDrag();
    EXPECT_EQ(ModalUnderAgeScrollControl::UpElement(), nullptr);
    // The wait compares the signed velocity, not its size: 300 keeps the snap off, while -400 lets
    // it arm on the next frame.
    wheel->scrollView.Get()->velocity.y = 300;
    Frames(2);
    EXPECT_FALSE(wheel->SnapArmed()) << "still fast";
    wheel->scrollView.Get()->velocity.y = -400;  // a fling the other way counts as slow
    Frames(1);
    EXPECT_TRUE(wheel->SnapArmed());

    // Set after the snap has armed, because an armed snap without a centre entry has nothing to
    // move towards.
    wheel->SetCENTARElement(entry);
    const float centre = wheel->CentarAnch.Get()->transform().position().y;
    // Kept to show that the snap really brought the entry closer, and that it did not simply start
    // inside the 0.05 window.
    const float before = std::abs(entry->transform().position().y - centre);
    // Four seconds leave room for the approach and for the 0.3 seconds, 18 frames, that the entry
    // must stay inside the window before the snap switches off.
    Frames(240);
    EXPECT_LT(std::abs(entry->transform().position().y - centre), 0.05f);
    EXPECT_LT(std::abs(entry->transform().position().y - centre), before);
    EXPECT_FALSE(wheel->SnapArmed()) << "settled for 0.3 s inside the window";
}

TEST_F(AgeGate, TheEntriesStackInTheScrollContentAndTheWheelOpensOnTheMiddleDash) {
    auto* wheel = LaidOutWheel();
    auto* content = wheel->ParentAnch.Get()->GetComponent<engine::RectTransform>();
    // Half the 300 view is 150, less half an entry of 50, which leaves 100 above and below so that
    // the first and last entries can reach the centre. The total is 20300.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 2 * 100 + 201 * 100) << "room of half a viewport less half an entry at each end";
    const float first = Entry(*wheel, -100)->transform().position().y;
    for (int i : {-99, -1, 0, 1, 100})
        EXPECT_FLOAT_EQ(first - Entry(*wheel, i)->transform().position().y, 100.0f * (i + 100)) << i;
    ASSERT_NE(Entry(*wheel, 0)->GetComponent<engine::BoxCollider2D>(), nullptr) << "entries meet the anchors' triggers";

    // The scroll range is 20300 - 300 = 20000. Half of that is 10000, which is exactly how far
    // entry 0 lies below entry -100.
    EXPECT_NEAR(CentreOffset(*wheel, *Entry(*wheel, 0)), 0, 0.01f) << "opened at the middle";
    EXPECT_EQ(ModalUnderAgeScrollControl::CentarElement(), Entry(*wheel, 0));
    EXPECT_EQ(ModalUnderAgeScrollControl::UpElement(), Entry(*wheel, -1));
    EXPECT_EQ(ModalUnderAgeScrollControl::DownElement(), Entry(*wheel, 1));
    EXPECT_EQ(wheel->SelectedYear(), 0);
    // Reads whether the number's Text is enabled, not whether the entry is active. Entry 1 covers
    // 50 to 150 below the centre and just fits the view, while entry 2 starts at 150 and falls
    // outside.
    auto shown = [](engine::SceneObject* entry) {
        return entry->transform().Find("YearNumberText")->sceneObject().GetComponent<engine::Text>()->enabled();
    };
    EXPECT_TRUE(shown(Entry(*wheel, 1)));
    EXPECT_FALSE(shown(Entry(*wheel, 2))) << "outside the 300-high view";
    EXPECT_FALSE(shown(Entry(*wheel, -100)));
}

TEST_F(AgeGate, TheMouseWheelTurnsTheAnchorsToAnAgeAndOkAnswersIt) {
    auto* wheel = LaidOutWheel();
    auto* screen = Screen();
    // A scroll delta of -1 moves towards higher numbers, so thirteen notches of 100 take the list
    // from entry 0 to entry 13. The frame after each notch lets the anchors follow the entries one
    // by one.
    for (int notch = 0; notch < 13; ++notch) {
        wheel->scrollView.Get()->OnScroll(Moved({}, {0, -1}));
        Frames(1);
    }
    EXPECT_EQ(ModalUnderAgeScrollControl::CentarElement(), Entry(*wheel, 13));
    EXPECT_EQ(wheel->SelectedYear(), 13);
    // Entries start at a scale of 0.75 and ease from there, so half a second must pass before the
    // centre reaches 1 and its neighbour about 0.45.
    Frames(30);
    EXPECT_NEAR(Entry(*wheel, 13)->transform().localScale().x, 1, 0.001f) << "eased to full size at the centre";
    EXPECT_NEAR(Entry(*wheel, 12)->transform().localScale().x, 0.45f, 0.01f);
    screen->OnClickAgeOkButton();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isAgePromptAnswered", -1), 1);
}

TEST_F(AgeGate, ADragStoppedBetweenNumbersSnapsOntoTheEntryAtTheCentreLine) {
    auto* wheel = LaidOutWheel();
    auto* view = wheel->scrollView.Get();
    auto& object = view->sceneObject();
    // The drag reaches every handler on the scroll view's object, as the pointer delivers it.
    for (auto* h : object.GetComponents<engine::Component>())
        if (auto* begin = dynamic_cast<engine::IBeginDragHandler*>(h)) begin->OnBeginDrag(Moved({}));
    EXPECT_EQ(ModalUnderAgeScrollControl::UpElement(), nullptr) << "a begun drag clears the up and down slots";
    // Twelve entries and 30 more: entry 12 covers 1150 to 1250 on this scale, so the centre line
    // still falls inside it and the snap has 30 left to close.
    view->OnDrag(Moved({0, 1230}));
    Frames(1);
    view->OnEndDrag(Moved({}));
    Frames(1);
    EXPECT_EQ(ModalUnderAgeScrollControl::CentarElement(), Entry(*wheel, 12));
    EXPECT_TRUE(wheel->SnapArmed());
    Frames(240);
    EXPECT_FALSE(wheel->SnapArmed());
    EXPECT_LT(std::abs(CentreOffset(*wheel, *Entry(*wheel, 12))), 0.05f);
    EXPECT_EQ(wheel->SelectedYear(), 12);
    // This screen is created after the wheel has settled and still picks up age 12, so the order
    // in which wheel and screen appear does not matter.
    Screen()->OnClickAgeOkButton();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", -1), 0);
}

// An age wheel as a scene file gives it: parts by path, the rest made by its type.
nlohmann::json DescribedWheel(nlohmann::json settings, bool listRect = true) {
    // Makes one node of the description. Children default to an empty array, so leaf parts can
    // leave them out.
    auto element = [](const char* name, nlohmann::json components, nlohmann::json children = nlohmann::json::array()) {
        return nlohmann::json{{"name", name}, {"components", components}, {"children", children}};
    };
    const nlohmann::json rect = {{"type", "RectTransform"}, {"settings", {{"sizeDelta", {200, 100}}}}};
    const nlohmann::json button = {{"type", "Button"}};
    // The size of an anchor. The description gives the anchors no collider or trigger component,
    // so the wheel's type has to add them using this rectangle.
    const nlohmann::json line = {{"type", "RectTransform"}, {"settings", {{"sizeDelta", {200, 2}}}}};
    const nlohmann::json list = {{"type", "RectTransform"},
                                 {"settings", {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}},
                                               {"sizeDelta", {200, 0}}}}};
    // No scroll view is described either, since the type makes it. "Plain" has a rectangle but no
    // Button, and an empty component list for "List" leaves it without its rectangle; the refusal
    // test uses both.
    return element("Wheel",
                   {{{"type", "Canvas"}},
                    {{"type", "RectTransform"}, {"settings", {{"sizeDelta", {200, 300}}}}},
                    {{"type", "ModalUnderAgeScrollControl"}, {"settings", settings}}},
                   {element("List", listRect ? nlohmann::json::array({list}) : nlohmann::json::array()),
                    element("Template", {rect}, {element("YearNumberText", {rect, {{"type", "Text"}}})}),
                    element("Centre", {line}), element("Up", {line}), element("Down", {line}),
                    element("ArrowUp", {rect, {{"type", "Image"}}, button}), element("Plain", {rect})});
}

// Names an up arrow but no down arrow. The test that builds this wheel expects an empty log, so a
// missing down arrow is accepted.
nlohmann::json WheelSettings() {
    return {{"itemTemplate", "Template"}, {"list", "List"}, {"centreAnchor", "Centre"}, {"upAnchor", "Up"},
            {"downAnchor", "Down"}, {"arrowUpButton", "ArrowUp"}, {"scrollSensitivity", 100}};
}

TEST_F(AgeGate, ADescribedWheelScrollsItsListAndItsAnchorsAndArrowWork) {
    // The type names in the description have to be registered before Build can turn them into
    // components.
    engine::MediaComponentTypes::Register();
    StartComponentTypes::Register();
    engine::LogCapture log;
    engine::SceneDescription::Parse("Start", {{"objects", {DescribedWheel(WheelSettings())}}}).Build();
    EXPECT_TRUE(log.Entries().empty());
    auto* wheel = engine::SceneObject::Find("Wheel")->GetComponent<ModalUnderAgeScrollControl>();
    ASSERT_NE(wheel, nullptr);
    auto* view = wheel->scrollView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(&view->sceneObject(), &wheel->sceneObject()) << "the wheel hears its scroll view's drags";
    EXPECT_FALSE(view->horizontal);
    EXPECT_FLOAT_EQ(view->scrollSensitivity, 100);
    EXPECT_EQ(&view->content->sceneObject(), wheel->ParentAnch.Get());
    // The trigger size must equal the 200 by 2 rectangle from the description, which shows that
    // the collider was fitted to the anchor.
    for (auto* anchor : {wheel->UpAnch.Get(), wheel->CentarAnch.Get(), wheel->DownAnch.Get()}) {
        auto* trigger = anchor->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(trigger, nullptr) << anchor->name();
        EXPECT_TRUE(trigger->isTrigger);
        EXPECT_EQ(trigger->size(), (engine::Vector2{200, 2}));
    }
    EXPECT_NE(wheel->CentarAnch.Get()->GetComponent<AnchCenterTriger>(), nullptr);
    EXPECT_NE(wheel->UpAnch.Get()->GetComponent<AnchUPTriger>(), nullptr);
    EXPECT_NE(wheel->DownAnch.Get()->GetComponent<AnchDownTriger>(), nullptr);
    Frames(3);
    EXPECT_EQ(ModalUnderAgeScrollControl::CentarElement(), Entry(*wheel, 0));

    // The event is aimed at a number, as it would be under a real pointer, and has to climb to the
    // parent that holds the scroll view. One event of -5 at sensitivity 100 moves 500.
    EXPECT_TRUE(engine::UiPointer::Scroll(*Entry(*wheel, 0), Moved({}, {0, -5}))) << "from a number to the wheel";
    Frames(2);
    EXPECT_EQ(wheel->SelectedYear(), 5) << "five notches, five entries";
    auto& list = wheel->ParentAnch.Get()->transform();
    const float from = list.localPosition().y;
    EXPECT_TRUE(engine::UiPointer::Press(*wheel->ArrowUpButton.Get()->GetComponent<engine::Button>()));
    // Read on the very frame the step ends. 132 is not a whole number of entries, so further
    // frames would let the snap shift the list and change the distance.
    Frames(11);
    EXPECT_FLOAT_EQ(list.localPosition().y - from, -132);
}

TEST_F(AgeGate, ADescribedWheelRefusesPartsItCannotUse) {
    engine::MediaComponentTypes::Register();
    StartComponentTypes::Register();
    struct Case {
        nlohmann::json settings;
        bool listRect;
        const char* error;
    };
    // Starts from settings that work and changes one key, so each refusal has a single cause.
    auto with = [](const char* key, nlohmann::json value) {
        auto s = WheelSettings();
        s[key] = value;
        return s;
    };
    // Each text is looked for inside the logged error, so a row needs only the part that names the
    // setting and what is wrong with it.
    const Case cases[] = {
        {with("list", ""), true, "ModalUnderAgeScrollControl: \"list\" is empty"},
        {with("scrollSensitivity", 0), true, "\"scrollSensitivity\" must be above 0"},
        {WheelSettings(), false, "\"list\" at 'List' has no RectTransform"},
        {with("arrowUpButton", "Plain"), true, "\"arrowUpButton\" at 'Plain' has no Button"},
        {with("centreAnchor", "Nowhere"), true, "\"centreAnchor\" finds nothing at 'Nowhere'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        engine::LogCapture log;
        engine::SceneDescription::Parse("Start", {{"objects", {DescribedWheel(c.settings, c.listRect)}}}).Build();
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.error));
        // A refused wheel may still leave its object behind. Removing it and running a frame keeps
        // the next row from finding the old one by name.
        if (auto* o = engine::SceneObject::Find("Wheel")) engine::Destroy(o);
        Frames(1);
    }
}

}  // namespace
}  // namespace Zintar::testing
