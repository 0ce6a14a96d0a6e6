/*
 * Drives the scene manager through real scene files in a temporary folder and through builders in
 * code, and reads the outcome from a journal. Scenes are first added to a build list, then loaded
 * by name or index, either replacing the loaded ones or beside them. A load asked for outside a
 * frame completes inside the call, while one asked for during a frame or asynchronously is carried
 * out by later ticks. Marker components write each lifecycle step to the shared journal, so the
 * tests can check the exact order of building, destroying and notifying.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/SceneManager.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A component of described scenes: records its lifecycle as "<label>:<event>".
class Marker : public Component {
public:
    Marker(std::shared_ptr<Journal> journal, std::string label) : journal_(std::move(journal)), label_(std::move(label)) {}
    const std::string& label() const { return label_; }
    // Scene objects that must already exist, with their components, when this one is created.
    std::vector<std::string> expects;
    // Scene to load (blocking) from the creation step or the first update.
    std::string loadOnCreate;
    // Emptied when used, so the load is asked for once and not in every frame.
    std::string loadOnUpdate;
    // Set after the load call returns: true means the caller and its object were not destroyed
    // underneath it.
    bool aliveAfterOwnLoad = false;

protected:
    void Add(const std::string& event) { journal_->push_back(label_ + ":" + event); }
    // Writes the engine phase next to the event, which tells a load done inside the call (Idle)
    // from one carried out by a tick (Routines).
    void OnCreate() override {
        Add(std::string("create@") + ToString(Engine::Instance().phase()));
        for (const auto& name : expects) {
            bool found = false;
            // An object counts as present only if it has components too, so a tree whose objects
            // exist but are still bare is reported as missing.
            for (SceneObject* o : AllSceneObjects()) found = found || (o->name() == name && !o->GetAllComponents().empty());
            if (!found) Add("missing " + name);
        }
        if (!loadOnCreate.empty()) SceneManager::LoadScene(loadOnCreate);
    }
    void OnStart() override { Add("start"); }
    void OnUpdate() override {
        if (loadOnUpdate.empty()) return;
        // Moves the name out before the call, because the load may run code that comes back here
        // or may end this component's life.
        const std::string scene = std::exchange(loadOnUpdate, {});
        SceneManager::LoadScene(scene);
        aliveAfterOwnLoad = IsAlive() && sceneObject().IsAlive();
    }
    void OnDestroyed() override { Add("destroyed"); }
    void OnLevelLoaded(int level) override { Add("level" + std::to_string(level)); }

private:
    std::shared_ptr<Journal> journal_;
    std::string label_;
};

// Gives the size of the journal for a line that is absent, which Has uses as its not-found mark.
std::size_t IndexOf(const Journal& j, const std::string& line) {
    for (std::size_t i = 0; i < j.size(); ++i)
        if (j[i] == line) return i;
    return j.size();
}

bool Has(const Journal& j, const std::string& line) { return IndexOf(j, line) < j.size(); }

// Gives each test its own content folder, journal and empty build list, and registers the Marker
// type that the scene files refer to.
struct SceneTest : ::testing::Test {
    zintar::testing::TempDir content{"zintar-scenes"};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    void SetUp() override {
        SceneManager::ResetForTests();
        ComponentTypes::ResetForTests();
        Application::SetContentPath(content.path());
        std::filesystem::create_directories(content / "scenes");
        // The factory captures this copy of the pointer, so it does not depend on the fixture's
        // own member.
        auto j = journal;
        ComponentTypes::Register("Marker", [j](const ComponentSettings& settings) {
            // Stays "?" when the settings give no label, which makes such a marker stand out in
            // the journal.
            std::string label = "?";
            settings.Read("label", label);
            auto marker = std::make_shared<Marker>(j, label);
            // Read leaves the member at its default when the key is absent, so a scene file names
            // just the settings it needs.
            settings.Read("expects", marker->expects);
            settings.Read("loadOnCreate", marker->loadOnCreate);
            settings.Read("loadOnUpdate", marker->loadOnUpdate);
            return marker;
        });
    }
    // The engine goes first, so components still alive are destroyed while the scene manager and
    // the type table exist.
    void TearDown() override {
        Engine::ResetForTests();
        SceneManager::ResetForTests();
        ComponentTypes::ResetForTests();
    }

    // The name may contain a slash, as in "Levels/One", so the parent folder is created for the
    // file and not just for "scenes".
    void WriteScene(const std::string& name, const std::string& text) {
        const auto file = content / ("scenes/" + name + ".scene.json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A described scene of one root "<name>Root" carrying a Marker labelled <name>.
    int AddSimple(const std::string& name) {
        WriteScene(name, R"({"objects": [{"name": ")" + name + R"(Root", "components": [{"type": "Marker",
                       "settings": {"label": ")" + name + R"("}}]}]})");
        // Returns the build index, which is the number Marker later writes in its "level" line.
        return SceneManager::AddScene(name);
    }
    // Steps the engine a given number of times with a fixed 0.02 s, so results depend on the count
    // of frames and not on the clock.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Tick(0.02f);
    }
    // Lists loaded scenes in the manager's order, which is the order they became loaded and not
    // the order they were added or asked for.
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i).name());
        return names;
    }
};

}  // namespace

// "ctl" expects both a child and a root that comes later in the file. Had creation steps run while
// the tree was being built, the journal would hold "missing" lines.
TEST_F(SceneTest, DescribedSceneBuildsItsWholeTreeBeforeAnyCreationStep) {
    WriteScene("Menu", R"({"objects": [
        {"name": "Controller", "tag": "Controller", "layer": 5,
         "components": [{"type": "Marker", "settings": {"label": "ctl", "expects": ["Panel", "Late"]}}],
         "children": [
            {"name": "Panel", "components": [{"type": "Marker", "settings": {"label": "panel"}}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Marker", "settings": {"label": "hidden"}}]},
            {"name": "Off", "components": [{"type": "Marker", "enabled": false, "settings": {"label": "off"}}]}]},
        {"name": "Late", "components": [{"type": "Marker", "settings": {"label": "late", "expects": ["Controller"]}}]}
    ]})");
    const int index = SceneManager::AddScene("Menu");
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));

    SceneObject* controller = SceneObject::Find("Controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->tag(), "Controller");
    EXPECT_EQ(controller->layer(), 5);
    ASSERT_EQ(controller->transform().childCount(), 3);
    EXPECT_EQ(controller->transform().GetChild(0)->name(), "Panel");
    // Reached through the transform, as an inactive object and its place among its siblings must
    // survive loading. Its marker has no line in the journal below: neither the creation step nor
    // the notice reaches it.
    SceneObject& hidden = controller->transform().GetChild(1)->sceneObject();
    EXPECT_FALSE(hidden.activeSelf());
    auto* off = controller->transform().GetChild(2)->sceneObject().GetComponent<Marker>();
    // A disabled component is still created and told of the level, unlike one on an inactive
    // object.
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->enabled());

    // Outside a frame the load happens inside the call; every object existed
    // before the first creation step, and the notice follows the creations.
    EXPECT_EQ(*journal, (Journal{"ctl:create@Idle", "panel:create@Idle", "off:create@Idle", "late:create@Idle",
                                 "ctl:level" + std::to_string(index), "panel:level" + std::to_string(index),
                                 "off:level" + std::to_string(index), "late:level" + std::to_string(index)}));

    Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.name(), "Menu");
    EXPECT_EQ(active.buildIndex(), index);
    EXPECT_EQ(SceneOf(hidden), active);
    // Controller and Late are the two roots; the three children do not count.
    EXPECT_EQ(active.rootCount(), 2);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// Holds three kinds of object at once: one from the file, one made in code and one marked as
// persistent. The single load must take the first two and spare the third.
TEST_F(SceneTest, SingleLoadReplacesEverythingButPersistentObjects) {
    AddSimple("A");
    const int b = AddSimple("B");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    SceneObject* keeper = SceneObject::Create("Keeper");
    keeper->AddComponent<Marker>(journal, "keeper");
    DontDestroyOnLoad(keeper);
    // Ref turns false when its object is destroyed, so it can be tested after the load, where a
    // plain pointer could not.
    Ref<SceneObject> madeByCode = SceneObject::Create("MadeByCode");
    Ref<SceneObject> aRoot = SceneObject::Find("ARoot");
    EXPECT_EQ(SceneOf(*madeByCode), SceneManager::GetActiveScene());
    // Runs the pending start steps so that they do not mix with the lines of the second load.
    Frames(1);
    journal->clear();

    ASSERT_TRUE(SceneManager::LoadScene("B"));

    EXPECT_FALSE(aRoot);
    EXPECT_FALSE(madeByCode);
    ASSERT_TRUE(IsAlive(keeper));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(SceneOf(*keeper), SceneManager::GetPersistentScene());
    EXPECT_EQ(SceneManager::GetPersistentScene().name(), "DontDestroyOnLoad");
    // The new scene is built first, the old one destroyed, then the notice goes to all.
    const std::string level = "level" + std::to_string(b);
    EXPECT_EQ(*journal, (Journal{"B:create@Idle", "A:destroyed", "keeper:" + level, "B:" + level}));
}

// An additive load leaves the active scene and its objects alone, and an unload is merely asked
// for at first: the scene stays loaded and the operation unfinished until the next tick.
TEST_F(SceneTest, AdditiveScenesSitBesideTheActiveOneAndUnloadTheNextFrame) {
    AddSimple("Main");
    AddSimple("Hud");
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    journal->clear();
    ASSERT_TRUE(SceneManager::LoadScene("Hud", LoadSceneMode::Additive));

    EXPECT_EQ(*journal, (Journal{"Hud:create@Idle"}));  // no level-loaded notice
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "Hud"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    // The handle is kept across the unload to show that it becomes invalid instead of pointing at
    // another scene.
    Scene hud = SceneManager::GetSceneByName("Hud");
    SceneObject* hudRoot = SceneObject::Find("HudRoot");
    ASSERT_NE(hudRoot, nullptr);
    EXPECT_EQ(SceneOf(*hudRoot), hud);
    // A child takes the scene of its root.
    SceneObject* child = SceneObject::Create("Child", &hudRoot->transform());
    EXPECT_EQ(SceneOf(*child), hud);
    EXPECT_EQ(hud.GetRootGameObjects(), (std::vector<SceneObject*>{hudRoot}));

    auto op = SceneManager::UnloadSceneAsync("Hud");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(hud.isLoaded());
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(hud.IsValid());
    EXPECT_EQ(SceneObject::Find("HudRoot"), nullptr);
    EXPECT_NE(SceneObject::Find("MainRoot"), nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
    EXPECT_TRUE(Has(*journal, "Hud:destroyed"));
    EXPECT_FALSE(Has(*journal, "Main:destroyed"));
}

// An object made in code belongs to the scene that was active when it was made, so it goes with
// that scene even though others stay loaded.
TEST_F(SceneTest, UnloadingTheActiveSceneTakesItsCodeMadeObjectsAndActivatesTheNext) {
    AddSimple("Main");
    AddSimple("Hud");
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    Ref<SceneObject> spawned = SceneObject::Create("Spawned");  // belongs to the active scene
    ASSERT_TRUE(SceneManager::LoadScene("Hud", LoadSceneMode::Additive));
    ASSERT_TRUE(SceneManager::LoadScene("Hud", LoadSceneMode::Additive));  // a second copy: its own scene
    ASSERT_EQ(SceneManager::sceneCount(), 3);
    // Two copies share a name and a build entry, so scenes have to be told apart by identity.
    EXPECT_NE(SceneManager::GetSceneAt(1), SceneManager::GetSceneAt(2));
    EXPECT_EQ(SceneOf(*spawned).name(), "Main");

    ASSERT_NE(SceneManager::UnloadSceneAsync("Main"), nullptr);
    Frames(1);
    EXPECT_FALSE(spawned);
    EXPECT_EQ(SceneObject::Find("MainRoot"), nullptr);
    // With the active scene gone, the first one left takes its place, so there is an active scene
    // as long as one is loaded.
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneAt(0));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Hud", "Hud"}));
}

// Each refusal returns null and logs one error. At least one ordinary scene must remain, and the
// persistent scene can never be unloaded.
TEST_F(SceneTest, UnloadRefusesWhatCannotBeUnloaded) {
    AddSimple("Main");
    AddSimple("Hud");
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    LogCapture log;
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Main"), nullptr);  // the last scene
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Hud"), nullptr);   // not loaded
    EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetPersistentScene()), nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("Hud", LoadSceneMode::Additive));
    ASSERT_NE(SceneManager::UnloadSceneAsync("Hud"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Hud"), nullptr);   // already going
    // Hud is still listed at this point, but its pending unload already counts: taking Main as
    // well would leave nothing.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Main"), nullptr);  // would leave none
    // Five refusals, five errors; the one accepted unload adds none.
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 5u);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "'Main' cannot be unloaded: it is the last loaded scene"));
    Frames(1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
}

// Reading fills the progress up to 0.9 and activation supplies the rest. With three reading frames
// each adds 0.3, so the values go 0.3, 0.6, 0.9 and then hold while activation is forbidden.
TEST_F(SceneTest, AsyncLoadReadsToNinetyPercentThenWaitsForActivation) {
    AddSimple("A");
    const int b = AddSimple("B");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    SceneManager::SetAsyncLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_NE(op, nullptr);
    op->SetAllowSceneActivation(false);
    EXPECT_TRUE(SceneManager::isLoadingLevel());

    std::vector<float> progress;
    // Six frames are twice what reading needs, so the last three show the load waiting and not
    // merely slow.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        progress.push_back(op->progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(progress[i], 0.9f);  // exactly, and held
    EXPECT_FALSE(op->isDone());
    // B must not be built while it is held, and A must stay in use.
    EXPECT_EQ(SceneObject::Find("BRoot"), nullptr);
    EXPECT_NE(SceneObject::Find("ARoot"), nullptr);

    journal->clear();
    op->SetAllowSceneActivation(true);
    // One frame is enough, because reading has finished and activation was all that was left.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(SceneManager::isLoadingLevel());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(*journal, (Journal{"B:create@Routines", "A:destroyed", "B:level" + std::to_string(b)}));
}

namespace {
// Yields a load and records the frame in which it goes on, together with whether the new scene's
// root could be found by then.
struct Waiter : Component {
    std::vector<std::string> seen;
    // A static function with its data as parameters: these are kept in the coroutine's own frame,
    // so the operation stays alive for as long as the routine waits.
    static Routine Wait(Waiter* self, std::shared_ptr<AsyncOperation> op) {
        co_yield op;
        self->seen.push_back("resumed in frame " + std::to_string(Engine::Instance().frame()) + " with " +
                             (SceneObject::Find("BRoot") ? "B" : "no B"));
    }
};
}  // namespace

TEST_F(SceneTest, RoutineYieldingAnAsyncLoadResumesInTheFrameItCompletes) {
    AddSimple("A");
    AddSimple("B");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    SceneObject* host = SceneObject::Create("Host");
    // The single load of B destroys whatever belongs to A. Without this the host would go too, and
    // its routine would never resume.
    DontDestroyOnLoad(host);
    auto* waiter = host->AddComponent<Waiter>();
    auto op = SceneManager::LoadSceneAsync("B");  // default: two reading frames
    ASSERT_EQ(SceneManager::asyncLoadFrames(), 2);
    waiter->StartCoroutine(Waiter::Wait(waiter, op));
    const auto start = Engine::Instance().frame();
    // More frames than needed, so a late resumption would show up as a wrong frame number and not
    // as an empty list.
    Frames(5);
    // Two frames of reading and one for activation give start + 3, and the routine goes on in that
    // same frame with B already built.
    EXPECT_EQ(waiter->seen, (std::vector<std::string>{"resumed in frame " + std::to_string(start + 3) + " with B"}));
}

// B is asked for first but held, while C, asked for second, is free to finish. Waiting loads
// therefore do not form a strict queue.
TEST_F(SceneTest, HeldLoadDoesNotHoldUpLaterLoads) {
    AddSimple("A");
    AddSimple("B");
    AddSimple("C");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    auto held = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    held->SetAllowSceneActivation(false);
    auto free = SceneManager::LoadSceneAsync("C", LoadSceneMode::Additive);
    Frames(4);
    EXPECT_FALSE(held->isDone());
    EXPECT_TRUE(free->isDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "C"}));
    held->SetAllowSceneActivation(true);
    Frames(1);
    // B comes last because it was activated last, although it was requested before C. Additive
    // loads leave A active throughout.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
}

// A component that loads a scene from its own update must be able to finish that update. The load
// is therefore put off, and the old scene still stands at the end of the frame.
TEST_F(SceneTest, BlockingLoadDuringAFrameWaitsForTheNextFrameSoTheCallerSurvivesIt) {
    WriteScene("A", R"({"objects": [{"name": "Button", "components": [{"type": "Marker",
                         "settings": {"label": "button", "loadOnUpdate": "B"}}]}]})");
    SceneManager::AddScene("A");
    AddSimple("B");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    auto* button = SceneObject::Find("Button")->GetComponent<Marker>();
    // Watches the lifetime next to the plain pointer, which may be used only until the second
    // frame destroys the button.
    Ref<Marker> buttonRef = button;
    journal->clear();

    Frames(1);  // start, then the update asks for B
    EXPECT_TRUE(button->aliveAfterOwnLoad);
    EXPECT_TRUE(buttonRef);
    EXPECT_TRUE(SceneManager::isLoadingLevel());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    Frames(1);
    EXPECT_FALSE(buttonRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    // The new scene is built before the old one is destroyed here too, in the routine phase of the
    // tick.
    EXPECT_LT(IndexOf(*journal, "B:create@Routines"), IndexOf(*journal, "button:destroyed"));
}

// Boot asks for Menu while it is itself being built. The request waits until Boot is complete and
// has had its notice, then runs before the outer call returns, so no frame is needed to reach
// Menu.
TEST_F(SceneTest, LoadAskedForWhileBuildingFollowsTheCurrentLoad) {
    WriteScene("Boot", R"({"objects": [{"name": "Boot", "components": [{"type": "Marker",
                            "settings": {"label": "boot", "loadOnCreate": "Menu"}}]}]})");
    SceneManager::AddScene("Boot");
    const int menu = AddSimple("Menu");
    ASSERT_TRUE(SceneManager::LoadScene("Boot"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu"}));
    const std::string level = "level" + std::to_string(menu);
    // Boot was the first scene added, so its index is 0. Its "level0" line stands before Menu's
    // creation, which shows that the two loads do not overlap.
    EXPECT_EQ(*journal, (Journal{"boot:create@Idle", "boot:level0", "Menu:create@Idle", "boot:destroyed",
                                 "Menu:" + level}));
}

// A file is checked in full before anything is touched, so a faulty one leaves the current scene
// in place. Each row breaks a single rule and names the part of the message that must point to it.
TEST_F(SceneTest, RefusedLoadsChangeNothing) {
    AddSimple("A");
    const struct {
        const char* name;
        const char* text;  // nullptr: no file
        const char* error;
    } cases[] = {
        {"Missing", nullptr, "cannot open"},
        {"NotJson", "{ objects: ", "is not JSON"},
        {"NotObject", "[]", "must be a JSON object"},
        {"UnknownTop", R"({"objects": [], "lights": 1})", "unknown key \"lights\""},
        {"NoName", R"({"objects": [{"components": []}]})", "objects[0]: an object needs a \"name\""},
        {"BadActive", R"({"objects": [{"name": "x", "active": 1}]})", "\"active\" must be true or false"},
        {"BadLayer", R"({"objects": [{"name": "x", "layer": 40}]})", "\"layer\" must be an integer from 0 to 31"},
        {"BadChild", R"({"objects": [{"name": "x", "children": [{"name": "y", "colour": 1}]}]})",
         "objects[0].children[0]: unknown key \"colour\""},
        {"NoType", R"({"objects": [{"name": "x", "components": [{"settings": {}}]}]})", "needs a \"type\""},
        {"BadSettings", R"({"objects": [{"name": "x", "components": [{"type": "Marker", "settings": 3}]}]})",
         "\"settings\" must be an object"},
    };
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) WriteScene(c.name, c.text);
        // Adding succeeds even when the file is missing or broken, since it is not read until a
        // load is asked for.
        SceneManager::AddScene(c.name);
        // A new capture for each row, so the message of an earlier row cannot satisfy a later one.
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene(c.name));
        // The asynchronous form refuses at once with null and does not hand back an operation that
        // would fail later.
        EXPECT_EQ(SceneManager::LoadSceneAsync(c.name, LoadSceneMode::Additive), nullptr);
        EXPECT_TRUE(log.Contains(LogChannel::Error, c.error)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A"}));
        EXPECT_NE(SceneObject::Find("ARoot"), nullptr);
    }
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // An index outside the build list, too high or negative, is refused with a log entry and not
    // an exception.
    EXPECT_FALSE(SceneManager::LoadScene(99));
    EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "the scene 'Nowhere' cannot be loaded: it is not in the build list"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "build index 99"));
    // None of the refused requests may stay pending, or a later frame would still try to load it.
    EXPECT_FALSE(SceneManager::isLoadingLevel());
}

TEST_F(SceneTest, NestingDeeperThanTheLimitIsRefused) {
    std::string object = R"({"name": "leaf"})";
    // Wraps the leaf once more than the limit allows for wrappers alone: with a limit of 64 that
    // is 65 wrappers around a leaf. The bound keeps a deeply nested file from exhausting the stack
    // of a recursive reader.
    for (int i = 0; i < SceneDescription::MaxDepth + 1; ++i) object = R"({"name": "n", "children": [)" + object + "]}";
    WriteScene("Deep", R"({"objects": [)" + object + "]}");
    SceneManager::AddScene("Deep");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Deep"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "nested deeper than 64"));
}

// Names become file paths, so they are checked when added. The list covers an empty name, parent
// and current-folder steps, absolute paths, backslashes, a drive colon, an empty segment and a
// control character.
TEST_F(SceneTest, SceneNamesThatCouldLeaveTheScenesFolderAreRefused) {
    for (const char* bad : {"", "../Secret", "/etc/passwd", "Levels/../../x", "a\\b", "c:x", "a//b", "./a", "tab\tname"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SceneManager::AddScene(bad), std::invalid_argument);
        // A scene built in code reads no file, yet its name is held to the same rule.
        EXPECT_THROW(SceneManager::AddScene(bad, [] {}), std::invalid_argument);
    }
    // A refused name must leave no entry behind.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);

    // A nested name is a folder below scenes; a link out of the folder is not followed.
    WriteScene("Levels/One", R"({"objects": [{"name": "One"}]})");
    SceneManager::AddScene("Levels/One");
    EXPECT_TRUE(SceneManager::LoadScene("Levels/One"));
    zintar::testing::TempDir outside{"zintar-outside"};
    std::ofstream(outside / "Evil.scene.json") << R"({"objects": [{"name": "Evil"}]})";
    // The name itself is well formed, so it passes AddScene; the link is discovered when the load
    // resolves where the file really lies.
    std::filesystem::create_symlink(outside / "Evil.scene.json", content / "scenes/Evil.scene.json");
    SceneManager::AddScene("Evil");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Evil"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "leads outside the scenes folder"));
    EXPECT_EQ(SceneObject::Find("Evil"), nullptr);
}

// A builder is an ordinary function whose new objects end up in the scene being loaded, not in the
// one that is active. If it throws, what it had made is removed again and the scene is not listed.
TEST_F(SceneTest, BuildersMakeScenesInCodeAndAFailingOneLeavesNothingBehind) {
    AddSimple("A");
    const int built = SceneManager::AddScene("Built", [] { SceneObject::Create("FromCode"); });
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Built"), built);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(built), "Built");
    // An unknown index gives an empty name, not an exception.
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(7), "");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    ASSERT_TRUE(SceneManager::LoadScene(built, LoadSceneMode::Additive));
    EXPECT_EQ(SceneOf(*SceneObject::Find("FromCode")).name(), "Built");

    const int broken = SceneManager::AddScene("Broken", [] {
        SceneObject::Create("HalfMade");
        throw std::runtime_error("out of bricks");
    });
    LogCapture log;
    // This is a single load, which would normally replace everything; A and Built must survive
    // because building comes before destroying.
    EXPECT_FALSE(SceneManager::LoadScene(broken));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "'Broken' failed to build and is not loaded: out of bricks"));
    EXPECT_EQ(SceneObject::Find("HalfMade"), nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "Built"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");

    // Adding a name again replaces its entry in place.
    EXPECT_EQ(SceneManager::AddScene("Broken", [] { SceneObject::Create("Mended"); }), broken);
    EXPECT_TRUE(SceneManager::LoadScene("Broken"));
    EXPECT_NE(SceneObject::Find("Mended"), nullptr);
    // A, Built and Broken: replacing an entry did not add a fourth.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

// An unknown type or setting is milder than a malformed file: the load succeeds, the unknown
// component is skipped with an error and the unread setting gives a warning.
TEST_F(SceneTest, UnregisteredComponentTypeIsLoggedAndLeftOut) {
    WriteScene("S", R"({"objects": [{"name": "Obj", "components": [{"type": "Nope"},
                        {"type": "Marker", "settings": {"label": "m", "colour": "red"}}]}]})");
    SceneManager::AddScene("S");
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("S"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "the component type 'Nope' is not registered"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "Marker has no setting 'colour'"));
    SceneObject* obj = SceneObject::Find("Obj");
    ASSERT_NE(obj, nullptr);
    // The one component left is the Marker, so skipping its neighbour did not stop the rest of the
    // list.
    EXPECT_EQ(obj->GetAllComponents().size(), 1u);
}

// With no scene loaded there is still a handle to ask for, but it is invalid and its build index
// is -1. Objects made this early belong to no scene, which does not protect them from the first
// single load.
TEST_F(SceneTest, ObjectsMadeBeforeAnySceneHaveNoSceneUntilOneLoads) {
    Ref<SceneObject> early = SceneObject::Create("Early");
    EXPECT_FALSE(SceneOf(*early).IsValid());
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    AddSimple("A");
    ASSERT_TRUE(SceneManager::LoadScene("A"));
    EXPECT_FALSE(early);  // a single load takes every non-persistent object
    // One scene is loaded, so 0 is the last usable position. Unlike a failed load, a bad position
    // or frame count throws.
    EXPECT_THROW(SceneManager::GetSceneAt(1), std::out_of_range);
    EXPECT_THROW(SceneManager::SetAsyncLoadFrames(0), std::invalid_argument);
}
