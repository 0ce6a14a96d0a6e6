// The bundle document: what it accepts, what it refuses, and that what it writes reads back.
#include <gtest/gtest.h>

#include <string>

#include "BundleTestSupport.h"
#include "platform/bundles/AssetBundleFormat.h"

using engine::BundleDocument;
using engine::BundleFormatError;
using nlohmann::json;

namespace {

// The smallest document these tests start from: one asset whose template has just a name. It is
// built anew on each call, so a case can damage its copy without touching the next.
json Valid() {
    return json{{"bundleFormat", "zintar-asset-bundle"},
                {"formatVersion", 1},
                {"name", "popups"},
                {"assets", json::array({json{{"name", "Popups/Shop"}, {"template", json{{"name", "Shop"}}}}})}};
}

// Builds long input by repetition, for example "7, " taken 50000 times for 150000 characters.
std::string Repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// Turns the outcome of a parse into text: the message of the refusal, or "accepted". A case that
// is wrongly accepted then fails its search for the expected words. Other exception types are not
// caught here, so they fail the test.
std::string Refusal(const std::string& text) {
    try {
        BundleDocument::Parse(text);
    } catch (const BundleFormatError& e) {
        return e.what();
    }
    return "accepted";
}

}  // namespace

TEST(AssetBundleFormat, ReadsAValidDocumentWithItsAssetsInOrder) {
    json document = Valid();
    // The nested braces become JSON objects because each inner pair starts with a string. The
    // empty children list checks that a template may have no children.
    document["assets"].push_back({{"name", "Items/Hat"}, {"template", {{"name", "Hat"}, {"children", json::array()}}}});
    const BundleDocument read = BundleDocument::Parse(document.dump());
    EXPECT_EQ(read.name, "popups");
    ASSERT_EQ(read.assets.size(), 2u);
    EXPECT_EQ(read.assets[0].name, "Popups/Shop");
    EXPECT_EQ(read.assets[1].name, "Items/Hat");
    EXPECT_EQ(read.assets[1].description["name"], "Hat");
}

TEST(AssetBundleFormat, RefusesMalformedDocumentsNamingTheFault) {
    struct Case {
        const char* what;
        // Changes a fresh valid document in place, so the one fault it adds is what the message
        // has to name.
        std::function<void(json&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"not an object", [](json& d) { d = json::array(); }, "must be a JSON object"},
        {"another format", [](json& d) { d["bundleFormat"] = "zip"; }, "\"bundleFormat\" must be"},
        {"a later version", [](json& d) { d["formatVersion"] = 2; }, "\"formatVersion\" 2 is not supported"},
        {"a version as text", [](json& d) { d["formatVersion"] = "1"; }, "is not supported"},
        {"no name", [](json& d) { d.erase("name"); }, "has no \"name\""},
        {"an empty name", [](json& d) { d["name"] = ""; }, "the bundle name is empty"},
        {"an unknown key", [](json& d) { d["extra"] = 1; }, "unknown key \"extra\""},
        {"assets not a list", [](json& d) { d["assets"] = json::object(); }, "\"assets\" must be an array"},
        {"an asset that is not an object", [](json& d) { d["assets"][0] = 3; }, "assets[0] must be an object"},
        {"an asset without a template", [](json& d) { d["assets"][0].erase("template"); }, "has no \"template\""},
        {"a control character in a name",
         [](json& d) { d["assets"][0]["name"] = std::string("Pop\nups"); }, "holds a control character"},
        {"a duplicate asset name", [](json& d) { d["assets"].push_back(d["assets"][0]); }, "appears twice"},
        {"a malformed template",
         [](json& d) { d["assets"][0]["template"]["colour"] = "red"; }, "assets[0]: template 'Popups/Shop'"},
        {"a template nested too deep",
         [](json& d) {
             json deep = json::object();
             // Each turn adds an object and an array, so 80 turns give about 160 JSON levels. That
             // stays under the parser's limit of 256, and the refusal has to come from the
             // template's own, lower limit.
             for (int i = 0; i < 80; ++i) deep = json{{"children", json::array({deep})}};
             d["assets"][0]["template"] = deep;
         },
         "nested deeper than"},
    };
    for (const auto& c : cases) {
        json document = Valid();
        c.change(document);
        // Searches for a part of the message, so the wording around it can change without breaking
        // the case.
        EXPECT_NE(Refusal(document.dump()).find(c.expected), std::string::npos)
            << c.what << ": " << Refusal(document.dump());
    }
    // These two inputs are not JSON documents, so they cannot be made by changing Valid() and are
    // passed as raw text.
    EXPECT_NE(Refusal("{ not json").find("not valid JSON"), std::string::npos);
    // One byte over the limit. The size has to be tested before the parse, or this run of spaces
    // would be reported as invalid JSON instead.
    EXPECT_NE(Refusal(std::string(BundleDocument::MaxBytes + 1, ' ')).find("larger than"), std::string::npos);
}

TEST(AssetBundleFormat, WritesTextThatReadsBackAndRefusesToWriteWhatWouldNot) {
    BundleDocument document = BundleDocument::FromJson(Valid());
    document.assets.push_back({"Items/Hat", {{"name", "Hat"}}});
    // Goes through the text and back, so the writer is held to what the parser accepts.
    const BundleDocument again = BundleDocument::Parse(document.ToText());
    ASSERT_EQ(again.assets.size(), 2u);
    EXPECT_EQ(again.assets[1].name, "Items/Hat");
    EXPECT_EQ(again.assets[1].description, document.assets[1].description);

    // A second "Items/Hat" can be put into the struct freely, since the list itself checks
    // nothing. ToText() has to throw, because Parse would refuse the same text for a name that
    // appears twice.
    document.assets.push_back({"Items/Hat", {{"name", "Other"}}});
    EXPECT_THROW(document.ToText(), BundleFormatError);
}

TEST(AssetBundleFormat, RefusesHostileTextWithAShortMessageAndNoCrash) {
    // 100000 levels would exhaust the stack of a reader that recurses without a limit, so the
    // refusal has to come at a fixed depth.
    const std::string deep(100000, '[');
    const std::string closed(100000, ']');
    // Ends after a comma with the object still open; the cases that use it add the remaining keys
    // and the closing brace.
    const std::string head = R"({"bundleFormat": "zintar-asset-bundle", "name": "popups", )";
    struct Case {
        std::string name;
        std::string text;
        std::string reason;
    };
    // The nested arrays sit once where a number belongs and once inside a template, so the depth
    // limit must hold in both places. The byte FF does not occur in UTF-8; its escape ends before
    // the "u", which is not a hex digit. The last case is shallow but long, to catch a message
    // that quotes the whole value.
    const Case cases[] = {
        {"a format version of nested arrays", head + R"("assets": [], "formatVersion": )" + deep + closed + "}",
         "deeper than 256 levels"},
        {"nested template settings",
         head + R"("formatVersion": 1, "assets": [{"name": "Popups/Shop", "template": {"name": "Shop", "s": )" + deep +
             closed + "}}]}",
         "deeper than 256 levels"},
        {"a name that is not UTF-8",
         "{\"bundleFormat\": \"zintar-asset-bundle\", \"name\": \"pop\xFFups\", \"formatVersion\": 1, \"assets\": []}",
         "not UTF-8"},
        {"an unknown format version, long", head + R"("assets": [], "formatVersion": [)" + Repeated("7, ", 50000) + "7]}",
         "is not supported"},
    };
    for (const auto& c : cases) {
        const std::string refusal = Refusal(c.text);
        // Cut to 300 characters, so a message that did repeat its input would not flood the test
        // output.
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.name << ": " << refusal.substr(0, 300);
        // The inputs run from under a hundred to some 200000 characters, while the refusal must
        // stay below 400, so a message may not echo a long value in full.
        EXPECT_LT(refusal.size(), 400u) << c.name;
    }
}
