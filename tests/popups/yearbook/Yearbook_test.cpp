// The yearbook over real patron, watcher and map-state rows on the map scene
// (an image holder lending each character's two pictures): the opening's
// timing, the lists in unlock order without the hidden rows, the locked and
// unlocked looks, the large container, the tab switches that give the
// pictures back and rebuild every row, the vertical clamp and the closing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "../frame/PopupReports.h"
#include "contracts/map/MapImagesHolder.h"
#include "data/records/AllCharactersProperty.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "popups/yearbook/ModalAllCharactersPopUp.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// A patron or watcher row; `visible` absent when empty, pictures named <id>On and <id>Off.
json CharacterRow(const std::string& id, int level, const std::string& visible, int pictureType = 0) {
    json properties = json::array({Property("unlockAfterLevel", std::to_string(level)),
                                   Property("yearbooknameunlocked", id + " known"),
                                   Property("yearbooknamelocked", "???"),
                                   Property("unlockdescription", id + " story"),
                                   Property("lockdescription", "after level " + std::to_string(level))});
    // Leaving the property out is a third state besides "true" and "false": such a character is
    // listed, but its row stays empty.
    if (!visible.empty()) properties.push_back(Property("visible", visible));
    return {{"id", id},
            {"assets", json::array({{{"id", "prefabPath"}, {"assetType", 1}, {"value", "Yearbook/Entry"}},
                                    {{"id", "unlockImage"}, {"assetType", pictureType}, {"value", id + "On"}},
                                    {{"id", "lockImage"}, {"assetType", 0}, {"value", id + "Off"}}})},
            {"properties", properties}};
}

// A test inserts its rows, loads a scene with MapScene and then calls Open, in that order. The
// models are created and initialised once, inside the first Open, and the popup expects the
// pictures to be in a loaded scene by the time its rows are built.
struct Yearbook : WithReports<LevelPopupWorldOn<GeneralServicesTest>> {
    ModalAllCharactersPopUp* view = nullptr;
    engine::SceneObject* object = nullptr;
    engine::SceneObject* panel = nullptr;
    MapImagesHolder* images = nullptr;
    std::shared_ptr<PatronConfigModel> patrons;
    std::shared_ptr<WatcherConfigModel> watchers;
    engine::LogCapture log;

    // Naming GeneralServicesTest here runs that SetUp directly; a SetUp added to one of the
    // templates in between would be skipped.
    void SetUp() override {
        GeneralServicesTest::SetUp();
        // Both tables are emptied so that the lists hold just the rows a test inserts. A test that
        // sets no teachers gets an empty teachers list.
        for (const char* table : {"patron_config", "watcher_config"}) Sql(Local(), std::string("DELETE FROM ") + table);
        // The entry prefab that CharacterRow names in prefabPath. IconImgHolder takes the "On"
        // picture and UnlockImgHolder the "Off" one, in spite of its name, which is why the
        // children are called Unlocked and Locked. The button sits on the same object as the
        // property component, so a test can click a row through its entry.
        engine::Resources::AddTemplate("Yearbook/Entry", "Entry", [](engine::SceneObject& root) {
            auto* entry = root.AddComponent<AllCharactersProperty>();
            entry->IconImgHolder = engine::SceneObject::Create("Unlocked", &root.transform());
            entry->UnlockImgHolder = engine::SceneObject::Create("Locked", &root.transform());
            root.AddComponent<engine::Button>();
        });
    }
    void Students(const json& rows) { Rows("patron_config", rows); }
    void Teachers(const json& rows) { Rows("watcher_config", rows); }

    // The map scene (or another) with the pictures of these characters in its image holder.
    void MapScene(std::vector<std::string> ids, const std::string& scene = "Map") {
        // The ids are captured by copy because the lambda is kept by the scene manager and run
        // when the scene is loaded.
        engine::SceneManager::AddScene(scene, [ids] {
            auto* o = engine::SceneObject::Create("MapImagesHolder");
            auto* holder = o->AddComponent<MapImagesHolder>();
            holder->returnPoint = engine::SceneObject::Create("ReturnPoint", &o->transform());
            // Two images per character, for example AnnaOn and AnnaOff. The names must match the
            // asset values written by CharacterRow.
            for (const auto& id : ids)
                for (const char* look : {"On", "Off"})
                    holder->shopImages.emplace_back(
                        engine::SceneObject::Create(id + look, &o->transform())->AddComponent<engine::Image>());
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        Frame();
        // Looked up again on each call, since loading another scene brings a new holder and the
        // old pointer must not be used after that.
        images = engine::SceneObject::Find("MapImagesHolder")->GetComponent<MapImagesHolder>();
    }

    engine::SceneObject* Part(const char* name) { return engine::SceneObject::Create(name, &object->transform()); }

    // The models bound once, then a new popup joined and started; the opening
    // then runs on the frames the test steps.
    void Open() {
        // A test may open the popup twice. The second time the models and bindings of the first
        // are kept, and just the popup object is built anew.
        if (!patrons) Bind();
        Build();
    }
    // Everything the view is to have injected is bound here, before Build adds the view to the
    // context. The two signals are fetched without using the result; Build dispatches the first
    // and the closing test the second.
    void Bind() {
        Start();
        Wire({});
        patrons = std::make_shared<PatronConfigModel>(db, configsSignal);
        patrons->Init();
        watchers = std::make_shared<WatcherConfigModel>(db, configsSignal);
        watchers->Init();
        auto& b = context.injectionBinder();
        b.Bind<PatronConfigModel>().ToValue(patrons);
        b.Bind<WatcherConfigModel>().ToValue(watchers);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<ItemServices>().ToValue(itemServices);
        Signal<ModalYearBookStarted>();
        Signal<ModalYearBookOutFinished>();
    }
    void Build() {
        object = engine::SceneObject::Create("AllCharactersPopUp");
        // The object stays inactive while components are added and fields filled, and is activated
        // after AddView, so that code run on activation finds a complete view.
        object->SetActive(false);
        object->AddComponent<AppModalView>();
        view = object->AddComponent<ModalAllCharactersPopUp>();
        view->itemContainer = Part("Container");
        view->titleContainer = Part("Title")->AddComponent<engine::Text>();
        view->desriptionContainer = Part("Description")->AddComponent<engine::Text>();
        view->patronButton = Part("Students")->AddComponent<engine::Button>();
        view->watcherButton = Part("Teachers")->AddComponent<engine::Button>();
        view->patronTitleEnable = Part("StudentsOn");
        view->patronTitleDisable = Part("StudentsOff");
        view->watcherTitleEnable = Part("TeachersOn");
        view->watcherTitleDisable = Part("TeachersOff");
        view->scrollView = Part("Scroll")->AddComponent<engine::ScrollRect>();
        panel = Part("Panel");
        view->listOfItemsObj = panel;
        // The template row is itself a child of the panel and serves as the first row. That is why
        // the row names run item, item1, item2 and why "item" is left after closing.
        view->itemTamplate = engine::SceneObject::Create("item", &panel->transform());
        // The graph has both triggers but no transition, so nothing consumes a trigger once it is
        // set and Trigger can still read it after the frame.
        json graph = {{"parameters", json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                                  {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
                      {"defaultState", "Idle"},
                      {"states", json::array({{{"name", "Idle"}}})}};
        view->anim = object->AddComponent<engine::Animator>(engine::AnimatorController::FromJson("Yearbook", graph));
        context.AddView(*view);
        object->SetActive(true);
        // The modal is opened and given one frame before the started signal goes out. The frame
        // counts in the tests begin at this dispatch.
        view->ModalView()->Open();
        Frame();
        Signal<ModalYearBookStarted>()->Dispatch();
    }
    // Through the opening: sorting, "AnimationIn", the rows 0.3 s later and the first character.
    void OpenFully() {
        Open();
        // Two frames lead to "AnimationIn", 20 cover the 0.3 s wait and 3 more bring up the first
        // character. The first test shows that 15 frames are too few for the wait, so the middle
        // number cannot be cut much.
        Frames(2 + 20 + 3);
    }

    bool Trigger(const char* name) const { return view->anim.Get()->GetBool(name); }
    std::vector<std::string> RowNames() const { return ChildNames(panel); }
    // Names come in child order, so a comparison checks the order of the rows as well as their
    // number.
    static std::vector<std::string> ChildNames(engine::SceneObject* parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent->transform().childCount(); ++i)
            names.push_back(parent->transform().GetChild(i)->sceneObject().name());
        return names;
    }
    // The entry is expected as child 0 of its row. A row without children gives null, which Looks
    // reports as "-" so that the later rows keep their index.
    AllCharactersProperty* EntryOf(int row) const {
        auto& r = panel->transform().GetChild(row)->sceneObject();
        return r.transform().childCount() ? r.transform().GetChild(0)->sceneObject().GetComponent<AllCharactersProperty>()
                                          : nullptr;
    }
    // Which picture each row shows: "<picture>" of the shown holder, "-" for an empty row.
    std::vector<std::string> Looks() const {
        std::vector<std::string> looks;
        for (int i = 0; i < panel->transform().childCount(); ++i) {
            auto* e = EntryOf(i);
            if (!e) {
                looks.push_back("-");
                continue;
            }
            auto* shown = e->IconImgHolder->activeSelf() ? e->IconImgHolder.Get() : e->UnlockImgHolder.Get();
            looks.push_back(shown->transform().childCount() ? shown->transform().GetChild(0)->name() : "<none>");
        }
        return looks;
    }
    // One item per report of a tab being entered, oldest first, so a repeated visit appears again.
    std::vector<std::string> Entered() const {
        std::vector<std::string> tabs;
        for (const auto& e : recorder->Of("yearbook")) tabs.push_back(e.at("yearbookName"));
        return tabs;
    }
};

TEST_F(Yearbook, StudentsShowInUnlockOrderWithoutHiddenRowsAndAnEmptyRowWithoutVisible) {
    // The rows are inserted out of order. By level the result is Anna 1, Nora 2, Ben 3, Cat 5.
    // Hidden has level 0 and would come first if it were not dropped, and the mixed case of
    // "False" and "True" shows that letter case does not matter.
    Students(json::array({CharacterRow("Cat", 5, "true"), CharacterRow("Anna", 1, "true"),
                          CharacterRow("Hidden", 0, "False"), CharacterRow("Nora", 2, ""),
                          CharacterRow("Ben", 3, "True")}));
    // Nora's pictures are present too, so her empty row comes from the missing property and not
    // from a missing picture.
    MapScene({"Anna", "Ben", "Cat", "Hidden", "Nora"});
    Open();
    EXPECT_FALSE(Trigger("AnimationIn"));
    Frame();
    EXPECT_TRUE(view->openYearBook) << "the lists are sorted on the first frame";
    ASSERT_EQ(view->allStudents.size(), 4u);
    EXPECT_EQ(view->allStudents[0].id, "Anna");
    EXPECT_FALSE(Trigger("AnimationIn"));
    Frame();
    EXPECT_TRUE(Trigger("AnimationIn"));
    // 15 frames end before the 0.3 s are over, and the 8 that follow carry the count to 23, past
    // it. The pair brackets the delay without fixing the exact frame.
    Frames(15);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"item"})) << "rows wait 0.3 s of game time";
    Frames(8);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"item", "item1", "item2", "item3"}));
    EXPECT_EQ(Looks(), (std::vector<std::string>{"AnnaOff", "-", "BenOff", "CatOff"}))
        << "a row without \"visible\" keeps its place, empty";
    EXPECT_EQ(Entered(), (std::vector<std::string>{"Students"}));
    Frames(3);
    EXPECT_EQ(view->titleContainer->text, "???") << "the first character, locked";
    EXPECT_EQ(view->desriptionContainer->text, "after level 1");
    ASSERT_EQ(view->itemContainer->transform().childCount(), 1);
    EXPECT_NE(view->itemContainer->transform().GetChild(0)->sceneObject().GetComponent<AllCharactersProperty>(), nullptr)
        << "a copy of the row's entry";
    // The test never placed the panel, so this x was set by the opening.
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, -500);
}

TEST_F(Yearbook, AFinishedPinAnimationOfTheLevelShowsTheUnlockedPictureNameAndDescription) {
    Students(json::array({CharacterRow("Anna", 1, "true"), CharacterRow("Ben", 3, "true")}));
    MapScene({"Anna", "Ben"});
    Open();
    // The level is added after Open has returned and before the opening is stepped, so the look
    // has to be read from the map state while the rows are built. Level 1 unlocks Anna; Ben needs
    // 3 and stays locked.
    mapState->AddLevelWithFinishedPinAnimation(1);
    Frames(2 + 20 + 3);
    EXPECT_EQ(Looks(), (std::vector<std::string>{"AnnaOn", "BenOff"}));
    EXPECT_EQ(view->titleContainer->text, "Anna known");
    EXPECT_EQ(view->desriptionContainer->text, "Anna story");

    EntryOf(1)->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(view->titleContainer->text, "???");
    EXPECT_EQ(view->desriptionContainer->text, "after level 3");
    ASSERT_EQ(view->itemContainer->transform().childCount(), 1) << "the old copy is gone";
    auto* copy = view->itemContainer->transform().GetChild(0)->sceneObject().GetComponent<AllCharactersProperty>();
    ASSERT_NE(copy, nullptr);
    // The copy must carry the text values of the clicked entry as well as its looks, with the
    // level kept as text.
    EXPECT_EQ(copy->yearbooknamelocked, "???");
    EXPECT_EQ(copy->unlockAfterLevel, "3");
}

TEST_F(Yearbook, SwitchingTabsGivesThePicturesBackResetsTheScrollAndRebuildsEveryRow) {
    Students(json::array({CharacterRow("Anna", 1, "true"), CharacterRow("Ben", 3, "true")}));
    // By level this gives Hall 4 and Dean 9, the reverse of the insertion order, and drops Old
    // although its level is the lowest.
    Teachers(json::array({CharacterRow("Dean", 9, "true"), CharacterRow("Hall", 4, "true"), CharacterRow("Old", 2, "false")}));
    MapScene({"Anna", "Ben", "Dean", "Hall", "Old"});
    OpenFully();
    // Moved off zero so that the reset can be seen.
    view->scrollView->horizontalNormalizedPosition = 0.7f;

    view->OnClickTabTeachers();
    EXPECT_FLOAT_EQ(view->scrollView->horizontalNormalizedPosition, 0);
    EXPECT_NE(images->transform().Find("AnnaOff"), nullptr) << "given back at once";
    EXPECT_NE(images->transform().Find("BenOff"), nullptr);
    // Both tabs have two visible characters, so these names fit the old rows as well as the new
    // ones. The looks one frame later prove the rebuild.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"item", "item1"}));
    Frame();
    EXPECT_EQ(Looks(), (std::vector<std::string>{"HallOff", "DeanOff"}));
    EXPECT_FALSE(view->watcherButton->interactable);
    EXPECT_TRUE(view->patronButton->interactable);
    // The title objects follow whether a tab can be tapped: the selected tab shows its "Disable"
    // title and the other one its "Enable" title.
    EXPECT_TRUE(view->watcherTitleDisable->activeSelf() && view->patronTitleEnable->activeSelf());
    EXPECT_FLOAT_EQ(view->magicHairStyleSlideTopLimit, 1500);

    view->OnClickTabStudents();
    Frames(3);
    EXPECT_EQ(Looks(), (std::vector<std::string>{"AnnaOff", "BenOff"}));
    EXPECT_EQ(view->titleContainer->text, "???");
    EXPECT_FALSE(view->patronButton->interactable);
    // The upper limit depends on the tab: 1500 for teachers and 1250 for students. The clamp test
    // below meets the same 1250.
    EXPECT_FLOAT_EQ(view->magicHairStyleSlideTopLimit, 1250);
    EXPECT_EQ(Entered(), (std::vector<std::string>{"Students", "Teachers", "Students"}));
}

TEST_F(Yearbook, ThePanelIsHeldBetweenItsLimitsOnceTheRowsAreShown) {
    Students(json::array({CharacterRow("Anna", 1, "true")}));
    MapScene({"Anna"});
    OpenFully();
    // The clamp is a step run on each frame, registered by the time the rows are shown. Closing
    // has to remove it again.
    ASSERT_EQ(view->UpdaterSteps(), (std::vector<std::string>{"FakeElastic"}));
    // Position set, then position expected: 2000 is cut to 1250, 100 is raised to 630, and 900
    // lies between the two and stays. The z value is checked to show that the clamp writes y
    // without flattening the rest.
    const std::pair<float, float> cases[] = {{2000, 1250}, {100, 630}, {900, 900}};
    for (const auto& [y, held] : cases) {
        panel->transform().SetLocalPosition({-500, y, 3});
        Frame();
        EXPECT_FLOAT_EQ(panel->transform().localPosition().y, held) << y;
        EXPECT_FLOAT_EQ(panel->transform().localPosition().z, 3);
    }
}

TEST_F(Yearbook, ClosingClearsTheRowsAtOnceAndTheOutAnimationClosesTheView) {
    Students(json::array({CharacterRow("Anna", 1, "true"), CharacterRow("Ben", 3, "true")}));
    MapScene({"Anna", "Ben"});
    OpenFully();
    view->OnClickClose();
    // No frame has passed since the tap, so the rows and pictures are dealt with inside the click
    // handler, before the out animation is even triggered.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"item"}));
    EXPECT_EQ(panel->transform().GetChild(0)->childCount(), 0) << "the template row loses its entry";
    EXPECT_NE(images->transform().Find("AnnaOff"), nullptr) << "the pictures are given back";
    Frame();
    EXPECT_FALSE(Trigger("AnimationOut"));
    Frame();
    EXPECT_TRUE(Trigger("AnimationOut")) << "at the second frame end after the tap";
    EXPECT_TRUE(view->ModalView()->IsOpen());
    // The test's animator plays no animation that could report its end, so the signal is sent by
    // hand. Until then the modal stays open.
    Signal<ModalYearBookOutFinished>()->Dispatch();
    EXPECT_FALSE(view->ModalView()->IsOpen());
    EXPECT_TRUE(view->UpdaterSteps().empty());
}

TEST_F(Yearbook, EscapeClosesAtOnceWithTheCloseSoundAndClearsTheRows) {
    Students(json::array({CharacterRow("Anna", 1, "true"), CharacterRow("Ben", 3, "true")}));
    MapScene({"Anna", "Ben"});
    OpenFully();
    // Read and thrown away, so that the reading after the key press holds the close sound alone.
    Taps();
    engine::Input::PressKey(engine::KeyCode::Escape);
    // A single frame is enough here. Unlike the close button, this path waits neither for
    // "AnimationOut" nor for the finished signal.
    Frame();
    EXPECT_FALSE(view->ModalView()->IsOpen());
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"item"}));
    EXPECT_NE(images->transform().Find("BenOff"), nullptr);
}

TEST_F(Yearbook, OnlyAnOpeningInTheCorridorFindsTheImageHolderAtTheStart) {
    Students(json::array({CharacterRow("Anna", 1, "true")}));
    for (const char* scene : {"Map", "Corridor"}) {
        SCOPED_TRACE(scene);
        MapScene({"Anna"}, scene);
        Open();
        // Checked before the opening is stepped. In the Map scene the reference is still empty at
        // this point, yet the rows built later do get their pictures.
        EXPECT_EQ(itemServices->mapImagesHolder.Get() != nullptr, std::string(scene) == "Corridor");
        Frames(2 + 20 + 3);
        EXPECT_EQ(Looks(), (std::vector<std::string>{"AnnaOff"})) << "either way the rows find their pictures";
        // The popup is destroyed and a frame passes, so that the next round builds its own without
        // the old one still running.
        engine::Destroy(object);
        Frame();
    }
}

TEST_F(Yearbook, WrongAssetTypesAreLoggedAndARowWithoutItsPrefabHasNoEntry) {
    json noPrefab = CharacterRow("Ben", 3, "true");
    // Index 0 is prefabPath in the array built by CharacterRow. Ben keeps both pictures, so the
    // missing entry is due to the prefab alone.
    noPrefab["assets"].erase(0);
    Students(json::array({CharacterRow("Anna", 1, "true", 1), noPrefab}));
    MapScene({"Anna", "Ben"});
    OpenFully();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Error no Image"));
    // Anna's wrong type is on the unlocked picture; she is locked, so the valid "Off" picture is
    // still shown.
    EXPECT_EQ(Looks(), (std::vector<std::string>{"AnnaOff", "-"}));
}

}  // namespace
}  // namespace Zintar::testing
