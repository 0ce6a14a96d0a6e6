// Resource files: path checks, text assets, template descriptions and their
// component factories, and the development-build console filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Resources.h"

using namespace engine;

namespace {

// A component with one field for each kind of setting the tests read: float, int, string and bool.
// The initial values are what a lamp keeps when its description leaves a setting out.
class Lamp final : public CopyableComponent<Lamp> {
public:
    // Counts OnCreate calls, not constructed objects, so a lamp built for a template leaves it at
    // 0. It is shared by all lamps, which is why SetUp clears it.
    static inline int created = 0;
    float brightness = 1;
    int count = 0;
    std::string label;
    bool lit = false;

protected:
    void OnCreate() override { ++created; }
};

// Gives each test an empty content folder and a fresh set of registries. Templates, component
// types and the build flag are static state, so they are reset both before a test and after it;
// otherwise a template or a Lamp factory from one test would still be there in the next.
struct ResourceFilesTest : ::testing::Test {
    zintar::testing::TempDir content{"zintar-content"};

    void SetUp() override {
        Resources::ResetForTests();
        ComponentTypes::ResetForTests();
        BuildInfo::ResetForTests();
        Application::SetContentPath(content.path());
        Lamp::created = 0;
        // The factory makes a lamp and lets each Read copy one named setting into its field. A
        // value of the wrong kind or out of range costs the whole component, while a setting that
        // no Read asks for is only warned about; the test on refused settings relies on both.
        ComponentTypes::Register("Lamp", [](const ComponentSettings& s) {
            auto lamp = std::make_shared<Lamp>();
            s.Read("brightness", lamp->brightness);
            s.Read("count", lamp->count);
            s.Read("label", lamp->label);
            s.Read("lit", lamp->lit);
            return lamp;
        });
    }
    void TearDown() override {
        Resources::ResetForTests();
        ComponentTypes::ResetForTests();
        BuildInfo::ResetForTests();
    }
    // The relative name includes the extension, such as "Config/logger.txt", while the load
    // functions take the path without it. Parent folders are created as needed, and the temporary
    // stream closes at once, so a load on the next line sees the full text.
    void Write(const std::string& relative, const std::string& text) {
        auto file = content.path() / "resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

TEST_F(ResourceFilesTest, RefusesPathsThatCouldLeaveTheResourcesFolder) {
    struct Case {
        const char* path;
        bool valid;
    };
    // Dots are fine within a name, as in "a.b/c", but a part that is "." or "..", or that is
    // empty, is refused. So are a leading slash, a drive letter, a backslash and a line break.
    const Case cases[] = {
        {"Config/logger", true},   {"Framework/Zintar_Application", true}, {"a.b/c", true},
        {"", false},               {"/etc/passwd", false},                 {"../secret", false},
        {"Config/../../x", false}, {"./Config", false},                    {"Config//logger", false},
        {"Config/", false},        {"C:/x", false},                        {"Config\\logger", false},
        {"bad\nname", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ResourceFiles::IsValidPath(c.path), c.valid) << c.path;

    // The file exists, and "../resources/inside" would lead back to it. A null result therefore
    // comes from the path check and not from a missing file.
    Write("inside.json", "{}");
    LogCapture log;
    EXPECT_EQ(ResourceFiles::LoadText("../resources/inside"), nullptr);
    EXPECT_EQ(ResourceFiles::LoadTemplate("/abs"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "refused the path '../resources/inside'"));
}

TEST_F(ResourceFilesTest, ASymbolicLinkOutOfTheFolderIsRefused) {
    zintar::testing::TempDir outside{"zintar-outside"};
    std::ofstream(outside.path() / "secret.json") << "{\"key\": 1}";
    std::filesystem::create_directories(content.path() / "resources");
    std::filesystem::create_symlink(outside.path(), content.path() / "resources" / "Link");
    LogCapture log;
    // "Link/secret" has nothing wrong in its text, and the target file exists, so only following
    // the link to its real place can reveal that it leaves the folder.
    EXPECT_EQ(ResourceFiles::LoadText("Link/secret"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "leads outside the resources folder"));
}

TEST_F(ResourceFilesTest, TextAssetsPreferJsonOverTxtAndAreReadAtEachLoad) {
    EXPECT_EQ(ResourceFiles::LoadText("Config/logger"), nullptr);
    Write("Config/logger.txt", "plain");
    auto text = ResourceFiles::LoadText("Config/logger");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "plain");
    EXPECT_EQ(text->path(), "Config/logger");
    // Both files now exist and the path was loaded a moment ago as "plain". Getting the JSON text
    // shows that .json wins and that no earlier result is reused.
    Write("Config/logger.json", "{\"Default\": \"Warning\"}");
    EXPECT_EQ(ResourceFiles::LoadText("Config/logger")->text(), "{\"Default\": \"Warning\"}");
}

TEST_F(ResourceFilesTest, ADescribedTemplateIsBuiltDormantWithItsSettingsAndCopiesComeAlive) {
    Write("Kernel.template.json", R"({
        "name": "Kernel",
        "components": [ { "type": "Lamp", "settings": { "brightness": 2.5, "count": 3, "label": "a", "lit": true } } ],
        "children": [ { "name": "Child", "active": false, "components": [ { "type": "Lamp", "enabled": false } ] } ]
    })");
    SceneObject* kernel = ResourceFiles::LoadTemplate("Kernel");
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(ResourceFiles::LoadTemplate("Kernel"), kernel) << "later loads give the same template";
    EXPECT_FALSE(kernel->activeInHierarchy());
    EXPECT_EQ(Lamp::created, 0) << "nothing of a template runs";
    // This gives the lamp of the template itself, not of a copy, so its fields show what the
    // factory read from the settings.
    Lamp* lamp = ResourceFiles::Load<Lamp>("Kernel");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FLOAT_EQ(lamp->brightness, 2.5f);
    EXPECT_EQ(lamp->count, 3);
    EXPECT_EQ(lamp->label, "a");
    EXPECT_TRUE(lamp->lit);

    // The description holds two lamps, yet only the root's runs OnCreate in the copy. The child's
    // "active" and its lamp's "enabled" are separate switches, and both must still be off after
    // copying.
    SceneObject* copy = Instantiate(*kernel);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(Lamp::created, 1) << "the inactive child's lamp waits for its activation";
    ASSERT_EQ(copy->transform().childCount(), 1);
    SceneObject& child = copy->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(child.name(), "Child");
    EXPECT_FALSE(child.activeSelf());
    EXPECT_FALSE(child.GetComponent<Lamp>()->enabled());
}

TEST_F(ResourceFilesTest, ATemplateRegisteredInCodeComesBeforeItsFile) {
    Write("Popup.template.json", R"({ "components": [ { "type": "Lamp" } ] })");
    // The builder adds nothing, so the name alone tells which source was used: the file gives no
    // name, and "FromCode" can only come from this call.
    Resources::AddTemplate("Popup", "FromCode", [](SceneObject&) {});
    EXPECT_EQ(ResourceFiles::LoadTemplate("Popup")->name(), "FromCode");
}

TEST_F(ResourceFilesTest, MalformedDescriptionsLoadNothingAndSayWhere) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An unknown key beside "type" spoils the whole template, in contrast to an unknown name
    // inside "settings". The last case checks that the message gives the place, with children
    // counted from 0.
    const Case cases[] = {
        {"not json", "cannot be loaded"},
        {"[]", "must be a JSON object"},
        {R"({"components": [ {"settings": {}} ]})", "needs a \"type\""},
        {R"({"components": [ {"type": "Lamp", "colour": 1} ]})", "unknown key \"colour\""},
        {R"({"children": [ {"active": "yes"} ]})", "root.children[0]"},
    };
    for (const auto& c : cases) {
        // All rounds use the path "Broken", so the reset keeps one round from meeting what another
        // left there. Component types stay registered, which lets the "colour" case fail for its
        // key and not for an unknown Lamp.
        Resources::ResetForTests();
        Write("Broken.template.json", c.text);
        LogCapture log;
        EXPECT_EQ(ResourceFiles::LoadTemplate("Broken"), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(LogChannel::Error, c.expected)) << c.text;
    }
}

TEST_F(ResourceFilesTest, UnknownTypesAndRefusedSettingsLeaveOnlyThatComponentOut) {
    Write("Mixed.template.json", R"({ "components": [
        { "type": "Ghost" },
        { "type": "Lamp", "settings": { "count": "three" } },
        { "type": "Lamp", "settings": { "count": 4294967296 } },
        { "type": "Lamp", "settings": { "count": 7, "colour": "red" } } ] })");
    LogCapture log;
    SceneObject* mixed = ResourceFiles::LoadTemplate("Mixed");
    ASSERT_NE(mixed, nullptr);
    // Of the four components only the last remains: its unknown "colour" brings a warning, but its
    // count of 7 is still taken.
    auto lamps = mixed->GetComponents<Lamp>();
    ASSERT_EQ(lamps.size(), 1u);
    EXPECT_EQ(lamps[0]->count, 7);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "the component type 'Ghost' is not registered"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "the setting 'count' of Lamp cannot take \"three\""));
    // 4294967296 is 2 to the power 32, which would become 0 if cut down to a 32-bit int. It must
    // be refused, not stored as 0.
    EXPECT_TRUE(log.Contains(LogChannel::Error, "cannot take 4294967296"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "Lamp has no setting 'colour'"));
}

TEST_F(ResourceFilesTest, ReleaseConsoleDropsPlainMessagesOnly) {
    EXPECT_TRUE(BuildInfo::isDebugBuild()) << "the editor variant is always a development build";
    // This overrides the flag for the whole program; the reset in TearDown undoes it.
    BuildInfo::SetDebugBuild(false);
    EXPECT_FALSE(BuildInfo::isDebugBuild());
    LogCapture log;
    // The capture has to exist before this line, because the filter wraps whichever sink is in
    // place now. Messages then pass through the filter first, and the capture sees only what it
    // lets by.
    Debug::SetSink(std::make_shared<ReleaseConsoleFilter>(Debug::GetSink()));
    Debug::Log("plain");
    Debug::LogWarning("warned");
    Debug::LogError("failed");
    EXPECT_FALSE(log.Contains("plain"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "warned"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "failed"));
    // With no sink to pass messages on to, the filter refuses to be built at all, so the mistake
    // shows at set-up and not at the first message.
    EXPECT_THROW(ReleaseConsoleFilter(nullptr), std::invalid_argument);
}

}  // namespace
